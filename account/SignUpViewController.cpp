/*
 * Lays out the sign-up form with the helpers of ProfileFormScreen and sends it. The form builder
 * receives the addresses of the text field members, which the later steps read directly, so
 * loadView has to run before anything else here. A submit goes through Submit, which checks the
 * fields, to signup, which hands the values to sendForm.
 */
#include "account/SignUpViewController.h"

#include "app/AppPictures.h"
#include "app/SettingsActions.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("User", "SignUpViewController", SignUpViewController);

namespace {

const graphics::Color kPhotoBorder = graphics::Color::rgba(181 / 255.0, 181 / 255.0, 181 / 255.0);

}  // namespace

void SignUpViewController::loadView() {
    double y = 0;
    auto page = makeFormPage("Create Your Account", kPhotoBorder,
                             {{&tfName, "Name"},
                              {&tfEmail, "Email"},
                              {&tfPhone, "Phone"},
                              {&tfPassword, "Password", true},
                              {&tfReferalCode, "Referral Code"}},
                             y);
    imgProfilePicture->setImage(AppPictures::named("UserThumb", foundation::Device::current().scale));
    // Both buttons are placed from y as it stands after the form is built: with y at 400, submit
    // starts at 410 and the policy button at 470.
    addSubmitButton(*page, y + 10, "Sign Up");
    btnPrivacyPolicy = std::make_shared<ui::Button>(foundation::Rect{24, y + 70, page->bounds().width() - 48, 36});
    btnPrivacyPolicy->setTitle("Privacy Policy");
    btnPrivacyPolicy->setTitleColor(graphics::Color::black());
    page->addSubview(btnPrivacyPolicy);
    setView(page);
}

void SignUpViewController::viewDidLoad() {
    std::weak_ptr<SignUpViewController> weak = std::static_pointer_cast<SignUpViewController>(shared_from_this());
    // The handlers hold the controller weakly, because it owns the buttons that keep them and a
    // strong pointer would form a cycle.
    wireForm([weak] {
        if (auto s = weak.lock()) s->Submit();
    });
    btnPrivacyPolicy->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->privacyPolicy();
    });
}

void SignUpViewController::Submit() {
    // An empty name only moves the focus to its field.
    if (tfName->text().empty()) {
        tfName->becomeFirstResponder();
        return;
    }
    // The password is checked only once the e-mail has passed, so one problem is handled at a
    // time. Phone and referral code are not checked here and may be sent empty.
    if (!checkEmail(*tfEmail) || !checkPassword(*tfPassword)) return;
    signup();
}

// Does no checks of its own and sends the fields as they stand, so user input should come through
// Submit.
void SignUpViewController::signup() {
    sendForm("Signup",
             {{"userName", tfName->text()},
              {"userEmail", tfEmail->text()},
              {"userPhone", tfPhone->text()},
              {"userPassword", tfPassword->text()},
              {"timeZone", kTimeZone},
              {"app_version", kAppVersion},
              {"deviceType", kDeviceType},
              {"refral_code", tfReferalCode->text()}},
             kRequestName);
}

void SignUpViewController::privacyPolicy() { SettingsActions::openPrivacyPolicy(this); }

// Return leads from name to e-mail to password; in any other field, and in the password field, it
// closes the keyboard. The result is false where the focus moved on.
bool SignUpViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == tfName.get()) {
        tfEmail->becomeFirstResponder();
        return false;
    }
    if (&field == tfEmail.get()) {
        tfPassword->becomeFirstResponder();
        return false;
    }
    ui::Keyboard::endEditing(*view());
    return true;
}

}  // namespace velta
