#include "app/HomePlaceholderViewController.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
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
    setView(root);
}

void HomePlaceholderViewController::viewWillAppear(bool) {
    auto& defaults = foundation::UserDefaults::standard();
    if (!defaults.boolForKey("isFirstTime")) {
        defaults.setBool("isFirstTime", true);
        defaults.synchronize();
    }
}

}  // namespace velta
