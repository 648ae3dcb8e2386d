/*
 * Turns a back end's JSON answer into either an account to sign in or a text to show, and stores
 * the account on the device. accountOf goes through accepted and isTrue before it reads the
 * record, and keepOrSay adds a toast to keep. The reading half holds no state; keep alone writes,
 * to the app delegate and the user defaults.
 */
#include "account/AccountAnswer.h"

#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Toast.h"

namespace velta {

bool AccountAnswer::isTrue(const foundation::Json& flag) {
    // The comparison is exact: 2, 0.5 and the text "true" all count as false, and so does null.
    if (flag.is_boolean()) return flag.get<bool>();
    if (flag.is_number_integer()) return flag.get<long long>() == 1;
    if (flag.is_number_float()) return flag.get<double>() == 1.0;
    return flag.is_string() && flag.get<std::string>() == "1";
}

bool AccountAnswer::accepted(const std::optional<foundation::Json>& answer, const char* key) {
    if (!answer || !answer->is_object()) return false;
    auto flag = answer->find(key);
    return flag != answer->end() && isTrue(*flag);
}

std::shared_ptr<User> AccountAnswer::accountOf(const std::optional<foundation::Json>& answer) {
    if (!accepted(answer)) return nullptr;
    auto result = answer->find("Result");
    if (result == answer->end() || !result->is_object()) return nullptr;
    return User::fromAnswer(*result);
}

std::optional<std::string> AccountAnswer::givenMessage(const std::optional<foundation::Json>& answer) {
    if (answer && answer->is_object()) {
        auto text = answer->find("message");
        if (text != answer->end() && text->is_string() && !text->get<std::string>().empty())
            return text->get<std::string>();
    }
    return std::nullopt;
}

std::string AccountAnswer::message(const std::optional<foundation::Json>& answer) {
    return givenMessage(answer).value_or(kRefusalText);
}

bool AccountAnswer::keep(const std::shared_ptr<User>& user, bool firstSignIn) {
    // The account is stored before the watermark is looked at, so a failed store leaves the
    // watermark as it was.
    if (!user || !AppDelegate::shared()->setAppUser(user)) return false;
    if (!firstSignIn) return true;
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.hasObjectForKey(kWatermarkKey)) return true;
    // An account without a name writes empty text, which still creates the key.
    defaults.setString(kWatermarkKey, user->name.value_or(""));
    defaults.synchronize();
    return true;
}

bool AccountAnswer::keepOrSay(const std::shared_ptr<User>& user, bool firstSignIn) {
    if (keep(user, firstSignIn)) return true;
    ui::Toast::show(kNotKeptText);
    return false;
}

}  // namespace velta
