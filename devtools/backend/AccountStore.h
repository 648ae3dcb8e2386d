#pragma once
// The back end's accounts: one SQLite table of users, so a person can
// create an account and sign in on this machine. Passwords are kept only
// as salted hashes (libsodium's crypto_pwhash_str, Argon2id with its
// interactive limits); nothing stores or logs the password itself. E-mail
// addresses are unique without regard to case. Each account gets a code of
// its own for inviting others ("userCode") and may name the code of the
// account that invited it ("userReferral"); a profile photo is kept as
// JPEG bytes with the account. The file is readable and writable by its
// owner only (0600), whatever the umask.
//
//   std::string error;
//   auto store = AccountStore::open(path, &error);
//   auto created = store->create({"Asha", "asha@example.com", "555", "secret12", ""}, jpeg);
//   auto account = store->signIn("asha@example.com", "secret12");  // nothing for a wrong password
//
// Safe to use from several threads (the connection serialises the calls).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace storage {
class Database;
class Statement;
}

namespace backend {

struct Account {
    int64_t id = 0;
    std::string name, email, phone;
    std::string code;      // this account's own invitation code
    std::string referral;  // the code of the account that invited this one ("" when none)
    std::string photoTag;  // changes with the photo; "" when there is none
};

struct NewAccount {
    std::string name, email, phone, password, referral;
};

// Why a change was refused, in words the app shows to the person.
struct Refusal {
    std::string message;
};

template <typename T>
using Outcome = std::variant<T, Refusal>;

class AccountStore {
public:
    static constexpr size_t kMinimumPasswordLength = 8;

    // Opens (creating when missing) the database at `path` and its table;
    // nothing when it cannot, with the reason in `error`.
    static std::shared_ptr<AccountStore> open(const std::filesystem::path& path, std::string* error = nullptr);

    // A new account; refused when a field is missing or malformed or the
    // e-mail address is taken.
    Outcome<Account> create(const NewAccount& fields, const std::optional<std::string>& photo);
    // The account whose e-mail and password match; nothing otherwise (an
    // unknown address and a wrong password look the same).
    std::optional<Account> signIn(std::string_view email, std::string_view password);
    // Replaces the name and phone of account `id`, and its photo when one is
    // given; refused for an unknown id or an empty name.
    Outcome<Account> updateProfile(int64_t id, std::string_view name, std::string_view phone,
                                   const std::optional<std::string>& photo);
    std::optional<Account> find(int64_t id);
    std::optional<Account> findByEmail(std::string_view email);
    // The photo bytes of account `id`; nothing when it has none.
    std::optional<std::string> photo(int64_t id);
    // The file name a photo is served under ("<id>.jpg"), and the photo of
    // such a name (nothing for any other name).
    static std::string photoName(int64_t id) { return std::to_string(id) + ".jpg"; }
    std::optional<std::string> photoNamed(std::string_view name);
    // The stored hash of an account's password (for checks that the store
    // keeps no password).
    std::optional<std::string> passwordHash(std::string_view email);

    explicit AccountStore(std::shared_ptr<storage::Database> db) : db_(std::move(db)) {}

private:
    std::optional<Account> findWhere(const char* condition, const std::function<void(storage::Statement&)>& bind);
    std::string freshCode();

    std::shared_ptr<storage::Database> db_;
};

}  // namespace backend
