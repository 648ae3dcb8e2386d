/*
 * Builds a white page with a Close button and takes it off the screen again when the button is
 * tapped. loadView creates the button, which viewDidLoad then connects to dismissProfile, so the
 * two have to run in that order.
 */
#include "account/MarketProfileViewController.h"

#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "MarketProfileViewController", MarketProfileViewController);

void MarketProfileViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    btnClose = std::make_shared<ui::Button>(
        foundation::Rect{8, foundation::Device::current().safeAreaInsets.top, 70, 44});
    btnClose->setTitle("Close");
    btnClose->setTitleColor(graphics::Color::black());
    root->addSubview(btnClose);
    setView(root);
}

void MarketProfileViewController::viewDidLoad() {
    // Held weakly, as the screen owns the button that stores this handler.
    std::weak_ptr<MarketProfileViewController> weak =
        std::static_pointer_cast<MarketProfileViewController>(shared_from_this());
    btnClose->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->dismissProfile();
    });
}

void MarketProfileViewController::dismissProfile() {
    // Dismissing through the navigation controller removes the wrapper together with the page; the
    // page dismisses itself only when it was presented without one.
    if (auto* navigation = navigationController()) navigation->dismiss(true);
    else dismiss(true);
}

}  // namespace velta
