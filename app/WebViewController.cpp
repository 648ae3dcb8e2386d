/*
 * Shows a titled web page and a message in its place when loading fails. loadView builds and
 * places the views, viewDidLoad fills them and connects the handlers, and viewWillAppear starts
 * the load. The web view reports back through onLoadFinished, which ends in showLoadResult. The
 * title is read once, in viewDidLoad, so it must be set before then, while the address is read at
 * each appearance.
 */
#include "app/WebViewController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Settings", "WebViewController", WebViewController);

namespace {
constexpr double kWebBarHeight = 44;
constexpr double kWebTitleHeight = 48;
}  // namespace

void WebViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->setBackgroundColor(graphics::Color::whiteColor());

    btnBack = std::make_shared<ui::Button>(foundation::Rect{8, top, 80, kWebBarHeight});
    btnBack->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    root->addSubview(btnBack);

    lblTitle = std::make_shared<ui::Label>(foundation::Rect{20, top + kWebBarHeight, size.width - 40, kWebTitleHeight});
    lblTitle->setAutoresizingMask(ui::FlexibleWidth);
    root->addSubview(lblTitle);

    // The bar, the title and a gap of 8 come off the top: with an inset of 47 the page starts at
    // 147.
    double webTop = top + kWebBarHeight + kWebTitleHeight + 8;
    web = std::make_shared<ui::WebView>(foundation::Rect{0, webTop, size.width, size.height - webTop});
    web->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(web);

    lblFailure = std::make_shared<ui::Label>(foundation::Rect{20, webTop + 24, size.width - 40, 120});
    lblFailure->setAutoresizingMask(ui::FlexibleWidth);
    lblFailure->setNumberOfLines(0);
    lblFailure->setTextAlignment(graphics::TextAlignment::Center);
    lblFailure->setHidden(true);
    root->addSubview(lblFailure);
    setView(root);
}

void WebViewController::viewDidLoad() {
    btnBack->setTitle("Back");
    btnBack->setTitleColor(graphics::Color::black());
    btnBack->setTitleFont(graphics::Font("CircularStd-Book", 17));
    // The handlers hold the controller weakly because it owns the button and the web view that
    // keep them; a strong pointer would form a cycle. shared_from_this needs the controller to be
    // owned by a shared_ptr.
    std::weak_ptr<WebViewController> weak = std::static_pointer_cast<WebViewController>(shared_from_this());
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->back();
    });
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    lblTitle->setTextColor(graphics::Color::black());
    lblTitle->setText(strTitle_);
    lblFailure->setFont(graphics::Font("CircularStd-Book", 15));
    lblFailure->setTextColor(graphics::Color::white(0.35));
    web->onLoadFinished = [weak](ui::WebView&, bool opened) {
        if (auto self = weak.lock()) self->showLoadResult(opened);
    };
}

void WebViewController::showLoadResult(bool opened) {
    // Uses the address as it is now, so the message names a changed url_ if it was set during the
    // load.
    lblFailure->setText(opened ? "" : std::string(kLoadFailedText) + "\n\n" + url_);
    lblFailure->setHidden(opened);
}

void WebViewController::viewWillAppear(bool) {
    // Hides the message of an earlier failure while the new load runs.
    lblFailure->setHidden(true);
    web->loadRequest(url_);
}

void WebViewController::back() {
    // Does nothing when the screen is not inside a navigation controller.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace velta
