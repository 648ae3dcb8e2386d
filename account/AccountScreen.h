#pragma once
// What the sign-in, sign-up, profile-editing and forgotten-password screens
// share: a back control, text fields with the screen as their delegate,
// a tap outside any field or button closing the keyboard, the submit
// button `btn` hidden (and the screen deaf to touches) while a request
// runs, and the checks of an e-mail address and a password.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class AccountScreen : public ui::ViewController, public ui::TextFieldDelegate, public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kInvalidEmail = "Invalid Email.";
    static constexpr const char* kInvalidPassword = "Invalid Password.\n\n Minimum 8 character required.";

    std::shared_ptr<ui::Button> btn, btnBack;

    // The back control: pops the screen, animated.
    void dismiss();

    // A tap on a field or a button is theirs, not the keyboard closer's.
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

protected:
    // The white page with the back control and `title` at the top.
    std::shared_ptr<ui::View> makePage(const std::string& title);
    // A field at `y` labelled (and accessible) by `placeholder`.
    std::shared_ptr<ui::TextField> addField(ui::View& page, double y, const std::string& placeholder,
                                            bool secure = false);
    // The submit button `btn` at `y`, titled `title`.
    void addSubmitButton(ui::View& page, double y, const std::string& title);
    // Wires the back control and the keyboard closer; `submit` runs on `btn`.
    void wireCommon(std::function<void()> submit);

    // Focus `email` (and a toast when malformed) unless it holds an address.
    static bool checkEmail(ui::TextField& email);
    // Focus `password` (and a toast when short) unless it is long enough.
    static bool checkPassword(ui::TextField& password);

    // While a request runs: `btn` hidden, the screen deaf to touches; after
    // it, both back and the progress indicator gone.
    void setBusy(bool busy);
    // Back to the root of the navigation stack, animated.
    void returnToRoot();
};

}  // namespace velta
