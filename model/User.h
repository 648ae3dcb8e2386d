#pragma once
// The signed-in account. The user is signed in exactly while its keyed
// archive is stored in the user defaults under "nsudAppUser"; the record
// holds no password.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Json.h"

namespace velta {

class User : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "User";
    static constexpr const char* kDefaultsKey = "nsudAppUser";

    std::optional<std::string> userId;        // sent as "userID" by the profile update
    std::optional<std::string> name;
    std::optional<std::string> email;
    std::optional<std::string> phone;
    std::optional<std::string> referralCode;  // the user's own invitation code
    std::optional<std::string> referID;       // the code of the user who invited this one
    std::optional<std::string> profilePicture;  // address of the picture

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;

    // A record filled from the "Result" object of a sign-in, sign-up or
    // profile answer ("userID", "userName", "userEmail", "userPhone",
    // "userCode", "userReferral", "userProfilePhoto"). Numbers are read as
    // their decimal text; other kinds and absent keys leave a field nil.
    static std::shared_ptr<User> fromAnswer(const foundation::Json& result);

    // The stored account, read afresh from "nsudAppUser" on every call;
    // nothing when signed out or when the stored data cannot be read.
    static std::shared_ptr<User> storedUser();
    // Archives the record under "nsudAppUser" and synchronises the
    // defaults; nullptr removes the key. False when the defaults file was
    // not written: the defaults then still answer the earlier account.
    static bool storeUser(const std::shared_ptr<User>& user);

    // Change the stored account's name or e-mail and store it again; nothing
    // happens while signed out. They act on the stored record, not on this one.
    void updateName(std::string_view newName) const;
    void updateEmail(std::string_view newEmail) const;
};

}  // namespace velta
