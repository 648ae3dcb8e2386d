#pragma once
// A web page screen. There is no browser engine here: on first appearing
// it asks the system layer to open the address (sys::Application, which
// records it and hands well-formed http(s) addresses to the desktop's
// browser) and shows the address with a Done button that closes it.

#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {

class WebViewController : public ViewController {
public:
    explicit WebViewController(std::string url, std::string pageTitle = "");
    const char* className() const override { return "WebViewController"; }

    const std::string& url() const { return url_; }
    // Whether the system opened the address (nothing until it answered).
    std::optional<bool> opened() const { return opened_; }

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void close();
    std::string url_;
    std::optional<bool> opened_;
    bool asked_ = false;
};

}  // namespace ui
