#pragma once
// One web page under a title, with a back button. The caller sets url and
// strTitle and pushes it; every time the screen is about to show, the page
// is loaded again. A page that cannot be loaded says so under the title
// (kLoadFailedText and the address) instead of leaving an empty page; the
// back button always leaves the screen (not the page's history).

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace velta {

class WebViewController : public ui::ViewController {
public:
    static constexpr const char* kLoadFailedText = "This page could not be loaded.";
    const char* className() const override { return "WebViewController"; }

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& strTitle() const { return strTitle_; }
    void setStrTitle(std::string title) { strTitle_ = std::move(title); }

    // Outlets.
    std::shared_ptr<ui::WebView> web;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack;
    // Shown while the last load failed: kLoadFailedText, a blank line and
    // the address.
    std::shared_ptr<ui::Label> lblFailure;

    void back();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showLoadResult(bool opened);

    std::string url_;
    std::string strTitle_;
};

}  // namespace velta
