/*
 * Turns the signed-in account into a keyed archive and back, and fills an account from a server
 * answer. A User travels from fromAnswer to storeUser, which archives it in the user defaults
 * through encodeWithCoder; storedUser rebuilds it from there through initWithCoder. The stored
 * archive is the shared state: updateName and updateEmail read it, change one field and store the
 * whole record again.
 */
#include "model/User.h"

#include "platform/foundation/ArchivedDefaults.h"
#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

// The variable exists for its initialiser, which ties the name "User" to the type during static
// initialisation, before any archive is read in main.
[[maybe_unused]] const bool userRegistered = [] {
    foundation::ArchiveClassRegistry::registerClass<User>(User::kClassName);
    return true;
}();

// The JSON number 42 becomes "42" and a string is taken as it is; a boolean, null, array or object
// counts as absent.
std::optional<std::string> answerText(const foundation::Json& result, const char* key) {
    auto it = result.find(key);
    if (it == result.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    if (it->is_number_unsigned()) return std::to_string(it->get<uint64_t>());
    return std::nullopt;
}

}  // namespace

// These keys are the stored format and must match initWithCoder exactly. They differ from the keys
// of the server answer: "userId" here, "userID" in fromAnswer.
void User::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeString("userId", userId);
    coder.encodeString("name", name);
    coder.encodeString("email", email);
    coder.encodeString("phone", phone);
    coder.encodeString("referralCode", referralCode);
    coder.encodeString("referID", referID);
    coder.encodeString("profilePicture", profilePicture);
}

void User::initWithCoder(foundation::KeyedUnarchiver& coder) {
    userId = coder.decodeString("userId");
    name = coder.decodeString("name");
    email = coder.decodeString("email");
    phone = coder.decodeString("phone");
    referralCode = coder.decodeString("referralCode");
    referID = coder.decodeString("referID");
    profilePicture = coder.decodeString("profilePicture");
}

std::shared_ptr<User> User::fromAnswer(const foundation::Json& result) {
    auto user = std::make_shared<User>();
    // An answer that is not an object gives an empty record, not nullptr, so a non-null result
    // does not show that an account was found.
    if (!result.is_object()) return user;
    user->userId = answerText(result, "userID");
    user->name = answerText(result, "userName");
    user->email = answerText(result, "userEmail");
    user->phone = answerText(result, "userPhone");
    user->referralCode = answerText(result, "userCode");
    user->referID = answerText(result, "userReferral");
    user->profilePicture = answerText(result, "userProfilePhoto");
    return user;
}

std::shared_ptr<User> User::storedUser() {
    auto data = foundation::UserDefaults::standard().dataForKey(kDefaultsKey);
    if (!data) return nullptr;
    // Copied by range, so zero bytes inside the archive are kept.
    std::string bytes(data->begin(), data->end());
    return foundation::KeyedUnarchiver::unarchivedObjectOfClass<User>(bytes);
}

bool User::storeUser(const std::shared_ptr<User>& user) {
    auto& defaults = foundation::UserDefaults::standard();
    if (!user) {
        bool removed = defaults.removeObjectForKey(kDefaultsKey);
        // synchronize() stands first because && would skip it if the removal had reported false.
        return defaults.synchronize() && removed;
    }
    return foundation::storeArchivedDefault(kDefaultsKey, foundation::ArchiveValue(user));
}

// Works on a fresh copy from the defaults, so this object keeps its old name even after the stored
// one has changed.
void User::updateName(std::string_view newName) const {
    auto stored = storedUser();
    if (!stored) return;
    stored->name = std::string(newName);
    storeUser(stored);
}

void User::updateEmail(std::string_view newEmail) const {
    auto stored = storedUser();
    if (!stored) return;
    stored->email = std::string(newEmail);
    storeUser(stored);
}

}  // namespace velta
