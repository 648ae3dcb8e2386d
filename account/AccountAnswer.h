#pragma once
// How the account screens read the back end's answers to "login",
// "Signup", "updateProfile" and "forgotpassword", and how an accepted
// account is kept.
//
// - A flag ("Status", or "status" for "forgotpassword") counts as true
//   for true, 1 and "1"; anything else, or no flag, is a refusal.
// - An accepted answer must carry its account as a "Result" object; one
//   that does not is taken as a refusal (it would sign in a blank record).
// - A refusal shows "message" when it is non-empty text, else kRefusalText.
// - Keeping an account stores it as "nsudAppUser" (AppDelegate::setAppUser)
//   and, after sign-in or sign-up, its name as "CustomWatermarkText" when
//   that key is absent (an existing value, even empty, stays).
//
// - An account that cannot be stored on this device is not signed in: the
//   screen says so (kNotKeptText) and stays.
//
//   if (auto user = AccountAnswer::accountOf(json)) {
//       if (AccountAnswer::keepOrSay(user, true)) returnToRoot();
//   } else {
//       ui::Toast::show(AccountAnswer::message(json));
//   }

#include <memory>
#include <optional>
#include <string>

#include "model/User.h"
#include "platform/foundation/Json.h"

namespace velta {

class AccountAnswer {
public:
    static constexpr const char* kRefusalText = "Something went wrong. Please try again.";
    static constexpr const char* kWatermarkKey = "CustomWatermarkText";
    static constexpr const char* kNotKeptText = "Your account could not be saved on this device. Please try again.";

    // true, 1 or "1".
    static bool isTrue(const foundation::Json& flag);
    // The answer is an object whose `key` is true.
    static bool accepted(const std::optional<foundation::Json>& answer, const char* key = "Status");
    // The account of an accepted answer; nothing for a refusal.
    static std::shared_ptr<User> accountOf(const std::optional<foundation::Json>& answer);
    // The text to show for the answer: its "message", or kRefusalText.
    static std::string message(const std::optional<foundation::Json>& answer);
    // The answer's "message" when it is non-empty text.
    static std::optional<std::string> givenMessage(const std::optional<foundation::Json>& answer);
    // Stores `user` as the signed-in account; `firstSignIn` also fills the
    // watermark text when it is absent. False when it was not stored.
    static bool keep(const std::shared_ptr<User>& user, bool firstSignIn);
    // keep, and when it fails the toast kNotKeptText.
    static bool keepOrSay(const std::shared_ptr<User>& user, bool firstSignIn);
};

}  // namespace velta
