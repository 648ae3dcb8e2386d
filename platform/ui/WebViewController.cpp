#include "platform/ui/WebViewController.h"

#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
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
    double top = foundation::Device::current().safeAreaInsets.top;
    auto bar = std::make_shared<View>(Rect{0, 0, screen.width(), top + 44});
    bar->setBackgroundColor(Color::white(0.97));
    bar->setAutoresizingMask(FlexibleWidth);
    auto done = std::make_shared<Button>(Rect{screen.width() - 76, top, 68, 44});
    done->setTitle("Done");
    done->setTitleColor(Color::rgba(0, 122.0 / 255, 1));
    done->setTitleFont(graphics::Font::boldSystemFont(17));
    done->setAutoresizingMask(FlexibleLeftMargin);
    std::weak_ptr<ViewController> weak = weak_from_this();
    done->addTarget(TouchUpInside, [weak](Control&, ControlEvent) {
        if (auto self = std::static_pointer_cast<WebViewController>(weak.lock())) self->close();
    });
    auto heading = std::make_shared<Label>(Rect{84, top, screen.width() - 168, 44});
    heading->setText(title());
    heading->setFont(graphics::Font::boldSystemFont(17));
    heading->setTextAlignment(graphics::TextAlignment::Center);
    auto address = std::make_shared<Label>(Rect{16, top + 60, screen.width() - 32, 80});
    address->setNumberOfLines(3);
    address->setLineBreakMode(LineBreakMode::TruncatingMiddle);
    address->setTextColor(Color::white(0.4));
    address->setText(url_);
    address->setAccessibilityValue(url_);
    bar->addSubview(heading);
    bar->addSubview(done);
    root->addSubview(bar);
    root->addSubview(address);
    setView(root);
}

void WebViewController::viewDidAppear(bool) {
    if (asked_) return;
    asked_ = true;
    std::weak_ptr<ViewController> weak = weak_from_this();
    sys::Application::shared().openURL(url_, [weak](bool success) {
        if (auto self = std::static_pointer_cast<WebViewController>(weak.lock())) self->opened_ = success;
    });
}

void WebViewController::close() {
    if (presentingViewController()) dismiss(true);
    else if (auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace ui
