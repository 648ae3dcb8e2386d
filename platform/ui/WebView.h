#pragma once
// Where a web page shows. No web engine ships here: loading a request
// shows the page's address and a short line saying where it went, and
// hands the address to the system layer (sys::Application::openURL, which
// opens it in the desktop's browser when there is one), once per load.
//
// Only a well-formed http or https address (a host after "://", no blanks
// or control characters) is handed on. Anything else, or an address the
// system could not open, leaves the view blank: no address, no text, and
// url() empty. Every request is recorded in order, opened or not.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

class WebView : public View {
public:
    enum class State { Blank, Loading, Loaded };

    explicit WebView(foundation::Rect frame = {});
    const char* className() const override { return "WebView"; }

    // Starts a load of `url` (a plain request); a later load supersedes it.
    void loadRequest(const std::string& url);
    // Loads the last requested address again.
    void reload();

    // The address shown; empty while blank.
    const std::string& url() const { return shown_; }
    State state() const { return state_; }
    bool isLoading() const { return state_ == State::Loading; }
    // Every address asked for, in order.
    const std::vector<std::string>& requests() const { return requests_; }
    // The address label and the status line (for tests and layout).
    const LabelPtr& addressLabel() const { return address_; }
    const LabelPtr& statusLabel() const { return status_; }

    // Told when a load ends: true when the page was opened.
    std::function<void(WebView&, bool opened)> onLoadFinished;

    // Whether `url` is an address this view hands on.
    static bool isWebAddress(const std::string& url);

protected:
    void layoutSubviews() override;

private:
    void show(State state, const std::string& url);
    void finished(unsigned load, bool opened);

    LabelPtr address_, status_;
    std::vector<std::string> requests_;
    std::string shown_;
    State state_ = State::Blank;
    unsigned loads_ = 0;
};

using WebViewPtr = std::shared_ptr<WebView>;

}  // namespace ui
