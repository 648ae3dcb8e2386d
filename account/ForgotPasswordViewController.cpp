/*
 * Asks for an e-mail address, sends it and acts on the answer. The tap on the submit button
 * reaches submitClicked through wireCommon, which checks the address, goes busy and sends; the
 * reply comes to answered, which shows a text, perhaps leaves the screen, and ends the busy state.
 */
#include "account/ForgotPasswordViewController.h"

#include "account/AccountAnswer.h"
#include "model/BackEndRequest.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

VELTA_REGISTER_SCREEN("User", "ForgotPasswordViewController", ForgotPasswordViewController);

void ForgotPasswordViewController::loadView() {
    auto page = makePage("Reset Password");
    tfEmail = addField(*page, 170, "Email");
    addSubmitButton(*page, 240, "Submit");
    setView(page);
}

void ForgotPasswordViewController::viewDidLoad() {
    std::weak_ptr<ForgotPasswordViewController> weak =
        std::static_pointer_cast<ForgotPasswordViewController>(shared_from_this());
    wireCommon([weak] {
        if (auto s = weak.lock()) s->submitClicked();
    });
}

void ForgotPasswordViewController::submitClicked() {
    // Checked before going busy, since a refused address sends nothing and so no answer would come
    // to bring the button back.
    if (!checkEmail(*tfEmail)) return;
    setBusy(true);
    std::weak_ptr<ForgotPasswordViewController> weak =
        std::static_pointer_cast<ForgotPasswordViewController>(shared_from_this());
    BackEndRequest::send("forgotpassword", {{"userEmail", tfEmail->text()}},
                         [weak](const net::HttpResponse& response, const std::optional<foundation::Json>& answer) {
                             // If the screen is gone by the time the answer comes, the answer is
                             // dropped without a toast.
                             if (auto s = weak.lock()) s->answered(response, answer);
                         });
}

void ForgotPasswordViewController::answered(const net::HttpResponse& response,
                                            const std::optional<foundation::Json>& answer) {
    // On a failed request the body is not looked at; the text comes from the response itself.
    if (!response.ok()) {
        ui::Toast::show(response.errorText);
    } else {
        if (AccountAnswer::accepted(answer, "status")) {
            // Going home is the answer: a message is shown when one came,
            // never the refusal text.
            returnToRoot();
            if (auto text = AccountAnswer::givenMessage(answer)) ui::Toast::show(*text);
        } else {
            ui::Toast::show(AccountAnswer::message(answer));
        }
    }
    // Reached from each branch above, including the one that pops the screen; skipping it would
    // leave the button hidden and touches off. The caller's locked pointer keeps the screen alive
    // until here.
    setBusy(false);
}

bool ForgotPasswordViewController::textFieldShouldReturn(ui::TextField&) {
    // Return closes the keyboard but does not submit.
    ui::Keyboard::endEditing(*view());
    return true;
}

}  // namespace velta
