#pragma once
// A web page screen: a title bar with a Done button that closes it, over a
// web view (see WebView) that loads the address when the screen first
// appears.

#include <optional>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace ui {

class WebViewController : public ViewController {
public:
    explicit WebViewController(std::string url, std::string pageTitle = "");
    const char* className() const override { return "WebViewController"; }

    const std::string& url() const { return url_; }
    // Whether the system opened the address (nothing until it answered).
    std::optional<bool> opened() const { return opened_; }
    // The page (after the view loaded).
    const WebViewPtr& webView() const { return web_; }

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void close();
    std::string url_;
    WebViewPtr web_;
    std::optional<bool> opened_;
    bool asked_ = false;
};

}  // namespace ui
