/*
 * Builds a screen with a title bar over a web view and opens one address in it. loadView() creates
 * the views and wires their callbacks, viewDidAppear() starts the load, and the web view's
 * callback stores the outcome in opened_. The Done button leads to close(), which leaves the way
 * the screen was entered.
 */
#include "platform/ui/WebViewController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;
using graphics::Color;

WebViewController::WebViewController(std::string url, std::string pageTitle) : url_(std::move(url)) {
    setTitle(std::move(pageTitle));
}

void WebViewController::loadView() {
    Rect screen{{0, 0}, Window::defaultScreenSize()};
    auto root = std::make_shared<View>(screen);
    root->setBackgroundColor(Color::whiteColor());
    // The bar reaches up under the safe area: with a top inset of 20 it is 64 high and its
    // controls start at 20.
    double top = foundation::Device::current().safeAreaInsets.top;
    auto bar = std::make_shared<View>(Rect{0, 0, screen.width(), top + 44});
    bar->setBackgroundColor(Color::white(0.97));
    bar->setAutoresizingMask(FlexibleWidth);
    auto done = std::make_shared<Button>(Rect{screen.width() - 76, top, 68, 44});
    done->setTitle("Done");
    done->setTitleColor(Color::rgba(0, 122.0 / 255, 1));
    done->setTitleFont(graphics::Font::boldSystemFont(17));
    done->setAutoresizingMask(FlexibleLeftMargin);
    // Both callbacks are stored in views this controller holds, so a strong reference would make a
    // cycle that is never freed.
    std::weak_ptr<ViewController> weak = weak_from_this();
    done->addTarget(TouchUpInside, [weak](Control&, ControlEvent) {
        if (auto self = std::static_pointer_cast<WebViewController>(weak.lock())) self->close();
    });
    auto heading = std::make_shared<Label>(Rect{84, top, screen.width() - 168, 44});
    heading->setText(title());
    heading->setFont(graphics::Font::boldSystemFont(17));
    heading->setTextAlignment(graphics::TextAlignment::Center);
    web_ = std::make_shared<WebView>(Rect{0, top + 44, screen.width(), screen.height() - top - 44});
    web_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    web_->onLoadFinished = [weak](WebView&, bool opened) {
        if (auto self = std::static_pointer_cast<WebViewController>(weak.lock())) self->opened_ = opened;
    };
    bar->addSubview(heading);
    bar->addSubview(done);
    root->addSubview(web_);
    root->addSubview(bar);
    setView(root);
}

void WebViewController::viewDidAppear(bool) {
    // Appearing again must not open the address a second time.
    if (asked_) return;
    asked_ = true;
    web_->loadRequest(url_);
}

void WebViewController::close() {
    // Being presented wins over being in a navigation stack; with neither, nothing happens.
    if (presentingViewController()) dismiss(true);
    else if (auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace ui
