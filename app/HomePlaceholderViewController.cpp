/*
 * Builds a plain white screen in code and registers it with the screen factory. Its one button
 * leads to openStore, which reuses the store list held by AppDelegate and creates it only when
 * that pointer is empty. viewWillAppear works apart from this and keeps the first-run flag in the
 * user defaults.
 */
#include "app/HomePlaceholderViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/StoreSectionChoosing.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Home", "HomeSelectionViewController", HomePlaceholderViewController);

void HomePlaceholderViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    auto name = std::make_shared<ui::Label>(foundation::Rect{20, size.height / 2 - 30, size.width - 40, 60});
    name->setText(foundation::Bundle::displayName());
    name->setFont(graphics::Font("CircularStd-Black", 40));
    name->setTextColor(graphics::Color::white(0.15));
    name->setTextAlignment(graphics::TextAlignment::Center);
    name->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
    root->addSubview(name);

    auto store = std::make_shared<ui::Button>(foundation::Rect{(size.width - 160) / 2, size.height / 2 + 50, 160, 44});
    store->setTitle("STORE");
    store->setTitleFont(graphics::Font("CircularStd-Bold", 16));
    store->setTitleColor(graphics::Color::whiteColor());
    store->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
    store->setCornerRadius(22);
    store->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin | ui::FlexibleTopMargin |
                               ui::FlexibleBottomMargin);
    // The screen owns its view and so the button, so a strong capture here would keep the screen
    // alive through its own button. With the weak pointer, a tap that arrives after the screen is
    // gone does nothing.
    std::weak_ptr<HomePlaceholderViewController> weak =
        std::static_pointer_cast<HomePlaceholderViewController>(shared_from_this());
    store->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->openStore();
    });
    root->addSubview(store);
    setView(root);
}

void HomePlaceholderViewController::openStore() {
    auto app = AppDelegate::shared();
    if (!app->storeListViewController)
        app->storeListViewController = ui::ScreenFactory::instantiate("Store", "StoreListViewController");
    // Both can be null: the list when the factory gave nothing, the navigation controller when
    // this screen is not inside one. A list that could not be made leaves the shared pointer
    // empty, so the next tap tries again.
    auto* navigation = navigationController();
    auto list = app->storeListViewController;
    if (!list || !navigation) return;
    // A list no editor pointed anywhere yet opens on the sticker packs.
    if (auto choosing = std::dynamic_pointer_cast<StoreSectionChoosing>(list)) choosing->chooseStickerSectionIfUnset();
    // The list is shared, so it may already be on this stack, and the same controller must not be
    // pushed twice. The section choice above has been applied by then either way.
    const auto& stack = navigation->viewControllers();
    if (std::find(stack.begin(), stack.end(), app->storeListViewController) != stack.end()) return;
    navigation->pushViewController(list, true);
}

void HomePlaceholderViewController::viewWillAppear(bool) {
    auto& defaults = foundation::UserDefaults::standard();
    // True means this screen has appeared before. An absent key reads as false, so the first
    // appearance writes and later ones skip the write.
    if (!defaults.boolForKey("isFirstTime")) {
        defaults.setBool("isFirstTime", true);
        defaults.synchronize();
    }
}

}  // namespace velta
