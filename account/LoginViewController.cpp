/*
 * Lays out three text fields with a login and a back button, and on login moves the keyboard to
 * the first required field still empty. The fields themselves hold all the state, read afresh at
 * each tap.
 */
#include "account/LoginViewController.h"

#include "kit/PageBar.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("User", "LoginViewController", LoginViewController);

void LoginViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = makeWhitePage();
    btnBack = addTextBackButton(*root, {8, 50, 70, 44});
    double y = 160;
    // The loop goes over pointers to the members so that it can fill them in place. The fields
    // land at 160, 220 and 280, which leaves y at 340 and puts the login button at 360.
    for (auto* field : {&tfName, &tfPhone, &tfEmail}) {
        *field = std::make_shared<ui::TextField>(foundation::Rect{24, y, size.width - 48, 44});
        root->addSubview(*field);
        y += 60;
    }
    tfName->setPlaceholder("Name");
    tfPhone->setPlaceholder("Phone");
    tfEmail->setPlaceholder("Email");
    btnLogin = std::make_shared<ui::Button>(foundation::Rect{24, y + 20, size.width - 48, 50});
    btnLogin->setTitle("Login");
    root->addSubview(btnLogin);
    btnLogin->setTitleColor(graphics::Color::black());
    setView(root);
}

void LoginViewController::viewDidLoad() {
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
    btnLogin->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->loginWithPhone();
    });
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->dismiss();
    });
}

void LoginViewController::loginWithPhone() {
    // Only emptiness is tested, name before phone, so a single blank passes. The e-mail field is
    // not looked at.
    if (tfName->text().empty()) {
        tfName->becomeFirstResponder();
    } else if (tfPhone->text().empty()) {
        tfPhone->becomeFirstResponder();
    } else {
        ui::Keyboard::endEditing(*view());
    }
}

// Having the same name, this hides the base class's dismiss that takes a bool. It pops the screen,
// and does nothing outside a navigation stack.
void LoginViewController::dismiss() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace velta
