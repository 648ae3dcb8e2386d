/*
 * Builds a header with a title and a close button, and embeds a grid in the area below it. The
 * category is read while the view loads, once for the grid and once for the title, so it must be
 * set before then; a later setCategory changes neither. The grid does the loading and opening
 * itself, and this screen only pops itself.
 */
#include "templates/catalogue/TemplatePushViewController.h"

#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Template", "TemplatePushViewController", TemplatePushViewController);

using foundation::Rect;
using foundation::Size;

void TemplatePushViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());

    btnClose = std::make_shared<ui::Button>(Rect{8, top + 6, 44, 44});
    btnClose->setTitle("\u2039");
    btnClose->setTitleFont(graphics::Font("CircularStd-Bold", 34));
    btnClose->setTitleColor(graphics::Color::black());
    btnClose->setAccessibilityValue("TemplateCategoryClose");
    root->addSubview(btnClose);

    lblTitle = std::make_shared<ui::Label>();
    // The 60 margin on both sides keeps the title centred and clear of the button, which ends at x
    // = 52.
    lblTitle->setFrameRule([top](Size s) { return Rect{60, top + 6, s.width - 120, 44}; });
    lblTitle->setFont(graphics::Font("CircularStd-Black", 20));
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(graphics::Color::black());
    root->addSubview(lblTitle);

    auto container = std::make_shared<ui::View>();
    fillBelow(*root, container, top + kHeaderHeight);
    setView(root);

    // The embedding: the grid lists this screen's category.
    grid = std::make_shared<TemplatePushCointenerViewController>();
    // Set before embedding, so the grid already has its category when it first comes on screen.
    grid->setCategorySelected(category);
    embed(grid, container.get());
}

void TemplatePushViewController::viewDidLoad() {
    std::weak_ptr<TemplatePushViewController> weak =
        std::static_pointer_cast<TemplatePushViewController>(shared_from_this());
    lblTitle->setText(category ? category->name : "");
    // The controller owns the button, so a strong capture here would form a cycle and neither
    // would be freed.
    btnClose->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->dismissClicked();
    });
}

void TemplatePushViewController::viewWillAppear(bool) {
    if (ui::ProgressHUD::isVisible()) ui::ProgressHUD::dismiss();
}

void TemplatePushViewController::dismissClicked() {
    // Does nothing when the screen is not in a navigation stack.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace velta
