/*
 * Keeps user accounts in one SQLite table, with passwords stored as libsodium hashes and profile
 * photos as blobs beside a short tag. Opening restricts the file to its owner, then makes the
 * table. Creating and updating check their fields first, then hold the database lock while they
 * look for the account, write the row and read it back, so the caller gets what was stored.
 * Sign-in compares hashes before it loads an account. Account lookups share one query builder,
 * while password hashes and photos have queries of their own and are not carried in an Account.
 */
#include "devtools/backend/AccountStore.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/storage/Database.h"
#include "platform/storage/Statement.h"

namespace backend {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS users("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"
    " email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " phone TEXT NOT NULL DEFAULT '',"
    " password_hash TEXT NOT NULL,"
    " code TEXT NOT NULL UNIQUE,"
    " referral TEXT NOT NULL DEFAULT '',"
    " photo BLOB,"
    " photo_tag TEXT NOT NULL DEFAULT '')";
// readAccount reads these by position, counting from 0, so a change in the order must be made in
// both places.
constexpr const char* kColumns = "id, name, email, phone, code, referral, photo_tag";
// I, O, 0 and 1 are left out as easily confused. The 32 characters that remain give 32^8, about
// 1.1 trillion, codes of eight.
constexpr std::string_view kCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t kCodeLength = 8;
constexpr size_t kMaxFieldBytes = 320;

// sodium_init gives 0 on the first start and 1 if the library was already started; only a negative
// result is a failure. The outcome is kept, so a failed start is not tried again.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Something before and after one "@", a dot in the part after it, and no
// blanks or control characters.
bool plausibleEmail(std::string_view email) {
    auto at = email.find('@');
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
    auto domain = email.substr(at + 1);
    auto dot = domain.find('.');
    if (dot == 0 || dot == std::string_view::npos || domain.back() == '.') return false;
    // The casts matter: isspace and iscntrl are undefined for negative values, which a plain char
    // can hold for bytes above 127.
    return std::none_of(email.begin(), email.end(),
                        [](char c) { return std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)); });
}

// The result holds its own random salt and cost settings, so it is all that verification needs.
// Hashing one password twice gives two different strings; they can't be compared for equality.
std::optional<std::string> hashPassword(std::string_view password) {
    if (!sodiumReady()) return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(out);
}

// A short tag of the photo's bytes, so its address changes with it.
std::string photoTag(const std::optional<std::string>& photo) {
    // An empty tag stands for no photo, and accountJson then sends no photo address.
    if (!photo) return "";
    unsigned char digest[crypto_generichash_BYTES_MIN];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(photo->data()), photo->size(),
                       nullptr, 0);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        // High half first: 0xA7 becomes "a7".
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

bool passwordMatches(const std::string& hash, std::string_view password) {
    return sodiumReady() && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

Account readAccount(const storage::Statement& st) {
    Account a;
    a.id = st.columnInt64(0);
    a.name = st.columnText(1);
    a.email = st.columnText(2);
    a.phone = st.columnText(3);
    a.code = st.columnText(4);
    a.referral = st.columnText(5);
    a.photoTag = st.columnText(6);
    return a;
}

// The checks run in this order, so input with several problems is refused for the first one only.
// Lengths are in bytes, and a non-ASCII letter in UTF-8 counts as two or more.
std::optional<Refusal> checkNewAccount(const NewAccount& f) {
    for (const std::string* field : {&f.name, &f.email, &f.phone, &f.referral})
        if (field->size() > kMaxFieldBytes) return Refusal{"A field is too long."};
    if (f.name.empty()) return Refusal{"Please enter your name."};
    if (!plausibleEmail(f.email)) return Refusal{"Invalid Email."};
    if (f.password.size() < AccountStore::kMinimumPasswordLength)
        return Refusal{"Invalid Password. Minimum 8 character required."};
    return std::nullopt;
}

// The accounts file is readable by its owner only: it is made that way
// before SQLite first opens it (SQLite gives its journal the file's
// permissions), and a file an earlier run left open to others is closed.
std::optional<std::string> keepPrivate(const std::filesystem::path& path) {
    // The 0600 applies only when this call creates the file, which is why fchmod follows for one
    // that was already there. O_NOFOLLOW makes the open fail if the path's last part is a symbolic
    // link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return "cannot open " + path.string() + ": " + std::strerror(errno);
    const bool closed = ::fchmod(fd, 0600) == 0;
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (!closed) return "cannot make " + path.string() + " private: " + std::strerror(error);
    return std::nullopt;
}

}  // namespace

// Returns null on failure and puts the reason in *error, if the caller gave one.
std::shared_ptr<AccountStore> AccountStore::open(const std::filesystem::path& path, std::string* error) {
    auto fail = [error](const std::string& why) -> std::shared_ptr<AccountStore> {
        if (error) *error = why;
        return nullptr;
    };
    if (!sodiumReady()) return fail("libsodium cannot start");
    std::error_code ec;
    // The result in ec is not examined: if the folder could not be made, keepPrivate fails to open
    // the file and reports that.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (auto why = keepPrivate(path)) return fail(*why);
    storage::SqlStatus status;
    auto db = storage::Database::open(path, storage::Database::OpenMode::ReadWriteCreate, &status);
    if (!db) return fail("cannot open " + path.string() + ": " + status.message);
    if (auto made = db->exec(kSchema); !made) return fail("cannot make the users table: " + made.message);
    return std::make_shared<AccountStore>(std::move(db));
}

Outcome<Account> AccountStore::create(const NewAccount& fields, const std::optional<std::string>& photo) {
    if (auto refused = checkNewAccount(fields)) return *refused;
    // Hashing is slow on purpose, so it is done before the lock is taken.
    auto hash = hashPassword(fields.password);
    if (!hash) return Refusal{"The account could not be made."};
    // Held to the end, so the email check, the insert and lastInsertRowId all belong to the same
    // account.
    auto lock = db_->lock();
    // The UNIQUE column would refuse a duplicate too, but only with the general message.
    if (findByEmail(fields.email)) return Refusal{"This email is already registered."};
    auto st = db_->prepare(
        "INSERT INTO users(name, email, phone, password_hash, code, referral, photo, photo_tag)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    if (!st) return Refusal{"The account could not be made."};
    st->bindText(1, fields.name);
    st->bindText(2, fields.email);
    st->bindText(3, fields.phone);
    st->bindText(4, *hash);
    st->bindText(5, freshCode());
    st->bindText(6, fields.referral);
    if (photo) st->bindBlob(7, std::string_view(*photo));
    else st->bindNull(7);
    st->bindText(8, photoTag(photo));
    if (!st->run()) return Refusal{"The account could not be made."};
    auto made = find(db_->lastInsertRowId());
    if (!made) return Refusal{"The account could not be made."};
    return *made;
}

std::optional<Account> AccountStore::signIn(std::string_view email, std::string_view password) {
    auto hash = passwordHash(email);
    // An unknown address still costs a hash check, so the answer's timing
    // does not tell which addresses have accounts.
    static const std::string decoy = hashPassword("not a password of anyone").value_or("");
    // The order counts: with !hash first, an unknown address would skip the costly check. It is
    // still needed after it, since the decoy's own password would match for an unknown address.
    if (!passwordMatches(hash ? *hash : decoy, password) || !hash) return std::nullopt;
    return findByEmail(email);
}

Outcome<Account> AccountStore::updateProfile(int64_t id, std::string_view name, std::string_view phone,
                                             const std::optional<std::string>& photo) {
    if (name.empty()) return Refusal{"Please enter your name."};
    if (name.size() > kMaxFieldBytes || phone.size() > kMaxFieldBytes) return Refusal{"A field is too long."};
    auto lock = db_->lock();
    // An UPDATE that matches no row still succeeds in SQLite, so a missing account has to be found
    // out first.
    if (!find(id)) return Refusal{"No such account."};
    // Without a new photo the stored one and its tag stay as they are.
    auto st = db_->prepare(photo ? "UPDATE users SET name = ?, phone = ?, photo = ?, photo_tag = ? WHERE id = ?"
                                 : "UPDATE users SET name = ?, phone = ? WHERE id = ?");
    if (!st) return Refusal{"The profile could not be saved."};
    int index = 1;
    st->bindText(index++, name);
    st->bindText(index++, phone);
    if (photo) {
        st->bindBlob(index++, std::string_view(*photo));
        st->bindText(index++, photoTag(photo));
    }
    // The id comes last in both statements: parameter 5 with a photo, 3 without.
    st->bindInt64(index, id);
    if (!st->run()) return Refusal{"The profile could not be saved."};
    auto updated = find(id);
    if (!updated) return Refusal{"The profile could not be saved."};
    return *updated;
}

std::optional<Account> AccountStore::find(int64_t id) {
    return findWhere("id = ?", [id](storage::Statement& st) { st.bindInt64(1, id); });
}

std::optional<Account> AccountStore::findByEmail(std::string_view email) {
    return findWhere("email = ?", [email](storage::Statement& st) { st.bindText(1, email); });
}

// An unknown id, an account without a photo and a failed query all give nothing.
std::optional<std::string> AccountStore::photo(int64_t id) {
    auto st = db_->prepare("SELECT photo FROM users WHERE id = ? AND photo IS NOT NULL");
    if (!st) return std::nullopt;
    st->bindInt64(1, id);
    if (st->step() != storage::Statement::Step::Row) return std::nullopt;
    auto bytes = st->columnBlob(0);
    return std::string(bytes.begin(), bytes.end());
}

std::optional<std::string> AccountStore::photoNamed(std::string_view name) {
    constexpr std::string_view kSuffix = ".jpg";
    // At most 19 characters less the 4 of ".jpg" leaves 15 digits, which fit the 64-bit number
    // stoll returns. A bare ".jpg" is refused here, so digits has a first character to test.
    if (name.size() <= kSuffix.size() || name.size() > 19 || !name.ends_with(kSuffix)) return std::nullopt;
    auto digits = name.substr(0, name.size() - kSuffix.size());
    // Refusing a leading zero gives each photo a single name: "7.jpg" is read as id 7, "07.jpg" is
    // not.
    if (digits.front() == '0' || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return photo(std::stoll(std::string(digits)));
}

std::optional<std::string> AccountStore::passwordHash(std::string_view email) {
    auto st = db_->prepare("SELECT password_hash FROM users WHERE email = ?");
    if (!st) return std::nullopt;
    st->bindText(1, email);
    if (st->step() != storage::Statement::Step::Row) return std::nullopt;
    return st->columnText(0);
}

// The condition becomes part of the SQL text, so it must be a fixed string with placeholders;
// values go in through bind, which numbers them from 1. Only the first row is read, which is
// enough for the unique id and email.
std::optional<Account> AccountStore::findWhere(const char* condition,
                                               const std::function<void(storage::Statement&)>& bind) {
    auto st = db_->prepare(std::string("SELECT ") + kColumns + " FROM users WHERE " + condition);
    if (!st) return std::nullopt;
    bind(*st);
    if (st->step() != storage::Statement::Step::Row) return std::nullopt;
    return readAccount(*st);
}

// Draws codes until one has no row. create calls this under its lock, before the insert that uses
// the code.
std::string AccountStore::freshCode() {
    for (;;) {
        std::string code;
        for (size_t i = 0; i < kCodeLength; ++i)
            code += kCodeLetters[randombytes_uniform(static_cast<uint32_t>(kCodeLetters.size()))];
        auto st = db_->prepare("SELECT 1 FROM users WHERE code = ?");
        // If the lookup cannot be prepared the code goes back unchecked; the UNIQUE column then
        // makes the insert fail on a duplicate.
        if (!st) return code;
        st->bindText(1, code);
        if (st->step() != storage::Statement::Step::Row) return code;
    }
}

}  // namespace backend
