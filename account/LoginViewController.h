#pragma once
// A phone-login screen ("User", "LoginViewController") that only checks
// that a name and a phone number were typed: an empty name, then an empty
// phone, takes the keyboard; with both filled the keyboard closes and
// nothing is sent.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace velta {

class LoginViewController : public ui::ViewController {
public:
    const char* className() const override { return "LoginViewController"; }

    std::shared_ptr<ui::TextField> tfName, tfPhone, tfEmail;
    std::shared_ptr<ui::Button> btnLogin, btnBack;

    void loginWithPhone();
    void dismiss();

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
