#pragma once
// The sign-in screen ("User", "SigninViewController"): an e-mail address
// and a password sent as the JSON "login" request (only those two fields).
// An accepted answer becomes the stored account ("nsudAppUser"), its name
// the watermark text when none is stored yet, and the stack returns to its
// root; a refusal shows its message (or a fixed text) and keeps the typed
// values. The password goes into the request only: it is never stored and
// never logged.

#include <memory>
#include <optional>

#include "account/AccountScreen.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpResponse.h"

namespace velta {

class SigninViewController : public AccountScreen {
public:
    const char* className() const override { return "SigninViewController"; }

    std::shared_ptr<ui::TextField> tfEmail, tfPassword;
    std::shared_ptr<ui::Button> btnForgotPassword, btnCreateAccount, btnPrivacyPolicy;

    // The sign-in button: checks the fields, then sends the request.
    void signin();
    void privacyPolicy();
    bool textFieldShouldReturn(ui::TextField& field) override;

    // The answer to the request, on the main queue.
    void loginAnswered(const net::HttpResponse& response, const std::optional<foundation::Json>& answer);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void push(const char* identifier);
};

}  // namespace velta
