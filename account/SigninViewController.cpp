/*
 * Shows the sign-in form and carries the typed values through to a stored account. loadView
 * creates the fields and buttons that viewDidLoad then wires, so it has to run first. A submit
 * goes to signin, which checks both fields, marks the screen busy and sends the request.
 * loginAnswered takes the reply, shows a message or leaves the screen, and then ends the busy
 * state. The two account links push other "User" screens by identifier.
 */
#include "account/SigninViewController.h"

#include "account/AccountAnswer.h"
#include "app/SettingsActions.h"
#include "model/BackEndRequest.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

VELTA_REGISTER_SCREEN("User", "SigninViewController", SigninViewController);

void SigninViewController::loadView() {
    auto page = makePage("Welcome Back");
    tfEmail = addField(*page, 170, "Email");
    tfPassword = addField(*page, 230, "Password", true);
    addSubmitButton(*page, 300, "Sign In");
    const double width = page->bounds().width();
    btnForgotPassword = std::make_shared<ui::Button>(foundation::Rect{24, 365, width - 48, 36});
    btnForgotPassword->setTitle("Forgot Password?");
    btnCreateAccount = std::make_shared<ui::Button>(foundation::Rect{24, 405, width - 48, 36});
    btnCreateAccount->setTitle("Create Account");
    // Counted from the page's bottom edge, unlike the fields and links above it: on a page 844
    // points high the button starts at 764.
    btnPrivacyPolicy = std::make_shared<ui::Button>(foundation::Rect{24, page->bounds().height() - 80, width - 48, 36});
    btnPrivacyPolicy->setTitle("Privacy Policy");
    for (const auto& link : {btnForgotPassword, btnCreateAccount, btnPrivacyPolicy}) {
        link->setTitleColor(graphics::Color::black());
        page->addSubview(link);
    }
    setView(page);
}

void SigninViewController::viewDidLoad() {
    // The screen owns its buttons and they keep these handlers, so a strong pointer here would be
    // a cycle that keeps the screen alive.
    std::weak_ptr<SigninViewController> weak = std::static_pointer_cast<SigninViewController>(shared_from_this());
    auto on = [weak](void (SigninViewController::*action)()) {
        return [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto s = weak.lock()) ((*s).*action)();
        };
    };
    wireCommon([weak] {
        if (auto s = weak.lock()) s->signin();
    });
    btnPrivacyPolicy->addTarget(ui::TouchUpInside, on(&SigninViewController::privacyPolicy));
    btnForgotPassword->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->push("ForgotPasswordViewController");
    });
    btnCreateAccount->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->push("SignUpViewController");
    });
}

void SigninViewController::signin() {
    // The password is looked at only after the e-mail passed. Both failures return before the busy
    // state is set, so there is nothing to undo.
    if (!checkEmail(*tfEmail) || !checkPassword(*tfPassword)) return;
    setBusy(true);
    std::weak_ptr<SigninViewController> weak = std::static_pointer_cast<SigninViewController>(shared_from_this());
    foundation::Json fields = {{"userEmail", tfEmail->text()}, {"userPassword", tfPassword->text()}};
    BackEndRequest::send("login", fields,
                         [weak](const net::HttpResponse& response, const std::optional<foundation::Json>& answer) {
                             // A reply that arrives after the screen is gone is dropped, and its
                             // account is not kept.
                             if (auto s = weak.lock()) s->loginAnswered(response, answer);
                         });
}

void SigninViewController::loginAnswered(const net::HttpResponse& response,
                                         const std::optional<foundation::Json>& answer) {
    if (!response.ok()) {
        ui::Toast::show(response.errorText);
    } else if (auto user = AccountAnswer::accountOf(answer)) {
        // The stack is left only when the account was kept; otherwise the form stays open for
        // another try.
        if (AccountAnswer::keepOrSay(user, true)) returnToRoot();
    } else {
        ui::Toast::show(AccountAnswer::message(answer));
    }
    setBusy(false);
}

void SigninViewController::privacyPolicy() { SettingsActions::openPrivacyPolicy(this); }

// Return in the e-mail field moves on to the password. In another field it only closes the
// keyboard and does not submit.
bool SigninViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == tfEmail.get()) {
        tfPassword->becomeFirstResponder();
        return false;
    }
    ui::Keyboard::endEditing(*view());
    return true;
}

void SigninViewController::push(const char* identifier) {
    auto next = ui::ScreenFactory::instantiate("User", identifier);
    if (auto* navigation = navigationController(); navigation && next) navigation->pushViewController(next, true);
}

}  // namespace velta
