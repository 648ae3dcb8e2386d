/*
 * Shows an address and a status line where a page would be, and passes the address to the system
 * to open. loadRequest() records and numbers the request and checks it with isWebAddress(); show()
 * sets state, texts and visibility together; finished() ends the load when the system answers. The
 * load number ties an answer to its request, so an answer to a superseded load changes nothing and
 * is not reported.
 */
#include "platform/ui/WebView.h"

#include <algorithm>

#include "platform/system/Application.h"

namespace ui {

using foundation::Rect;
using graphics::Color;

WebView::WebView(Rect frame) : View(frame), address_(std::make_shared<Label>()), status_(std::make_shared<Label>()) {
    setBackgroundColor(Color::whiteColor());
    setClipsToBounds(true);
    address_->setNumberOfLines(3);
    address_->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    address_->setTextColor(Color::white(0.3));
    address_->setFont(graphics::Font::systemFont(15));
    status_->setNumberOfLines(2);
    status_->setTextColor(Color::white(0.55));
    status_->setFont(graphics::Font::systemFont(13));
    addSubview(address_);
    addSubview(status_);
}

bool WebView::isWebAddress(const std::string& url) {
    std::string scheme = sys::Application::schemeOf(url);
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(scheme.size(), 3, "://") != 0) return false;
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; })) return false;
    // A host: something before the path, query or fragment (and after any user part).
    size_t hostStart = scheme.size() + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // The last '@' ends the user part, so "a@b@host" leaves "host".
    size_t at = authority.rfind('@');
    std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

void WebView::loadRequest(const std::string& url) {
    requests_.push_back(url);
    // Counted before the address is checked, so a refused address also supersedes a load still
    // waiting for its answer.
    unsigned load = ++loads_;
    if (!isWebAddress(url)) {
        show(State::Blank, "");
        if (onLoadFinished) onLoadFinished(*this, false);
        return;
    }
    show(State::Loading, url);
    // The answer may come after the view is gone, so the callback must not keep it alive or use a
    // plain pointer.
    std::weak_ptr<View> weak = weak_from_this();
    sys::Application::shared().openURL(url, [weak, load](bool opened) {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->finished(load, opened);
    });
}

void WebView::reload() {
    // Copied because loadRequest() appends to requests_, which may move its elements and leave a
    // reference to the last one dangling.
    if (!requests_.empty()) loadRequest(std::string(requests_.back()));
}

void WebView::finished(unsigned load, bool opened) {
    if (load != loads_) return;  // a later load took over
    show(opened ? State::Loaded : State::Blank, opened ? shown_ : "");
    if (onLoadFinished) onLoadFinished(*this, opened);
}

void WebView::show(State state, const std::string& url) {
    state_ = state;
    shown_ = url;
    address_->setText(url);
    address_->setAccessibilityValue(url);
    status_->setText(state == State::Loading  ? "Opening in your browser…"
                     : state == State::Loaded ? "Opened in your browser."
                                              : "");
    address_->setHidden(state == State::Blank);
    status_->setHidden(state == State::Blank);
    setNeedsLayout();
}

void WebView::layoutSubviews() {
    Rect b = bounds();
    double width = std::max(0.0, b.width() - 32);
    double h = address_->sizeThatFits({width, 0}).height;
    address_->setFrame({16, 16, width, h});
    status_->setFrame({16, 16 + h + 8, width, status_->sizeThatFits({width, 0}).height});
}

}  // namespace ui
