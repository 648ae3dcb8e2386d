#pragma once
// The forgotten-password screen ("User", "ForgotPasswordViewController"):
// the account's e-mail address sent as the JSON "forgotpassword" request.
// Its answer's "message" is shown either way; an answer whose lower-case
// "status" is true also returns the stack to its root. What the back end
// then does (a reset mail) is its own affair.

#include <memory>
#include <optional>

#include "account/AccountScreen.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpResponse.h"

namespace velta {

class ForgotPasswordViewController : public AccountScreen {
public:
    const char* className() const override { return "ForgotPasswordViewController"; }

    std::shared_ptr<ui::TextField> tfEmail;

    void submitClicked();
    bool textFieldShouldReturn(ui::TextField& field) override;
    // The answer to the request, on the main queue.
    void answered(const net::HttpResponse& response, const std::optional<foundation::Json>& answer);

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
