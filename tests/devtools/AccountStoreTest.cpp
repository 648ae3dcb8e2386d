// The local back end's users table: accounts made and signed in to with
// salted hashes only, unique addresses without regard to case, refusals in
// words the app can show, profile changes, photos by served name, and
// everything still there when the file is opened again.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "devtools/backend/AccountStore.h"
#include "platform/storage/Database.h"
#include "platform/storage/Statement.h"
#include "tests/support/TempDir.h"

namespace {

using backend::Account;
using backend::AccountStore;
using backend::NewAccount;
using backend::Refusal;

// Eleven characters, above the minimum of eight, with a capital first letter that the sign-in test
// lowers to show that case counts.
constexpr const char* kPassword = "Tr0ub4dor&3";

class AccountStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        store_ = AccountStore::open(file(), &error);
        ASSERT_NE(store_, nullptr) << error;
    }
    // The accounts folder does not exist in a fresh temporary folder, so open has to create it as
    // well as the file.
    std::filesystem::path file() const { return dir_ / "accounts" / "accounts.sqlite"; }
    // For accounts that must be accepted. A refusal fails the test with its message and gives back
    // a default Account, so the caller goes on instead of throwing. The braces at the calls fill
    // name, email, phone, password and referral, in that order.
    Account made(const NewAccount& fields, const std::optional<std::string>& photo = std::nullopt) {
        auto outcome = store_->create(fields, photo);
        if (auto* refused = std::get_if<Refusal>(&outcome)) ADD_FAILURE() << refused->message;
        return std::get_if<Account>(&outcome) ? std::get<Account>(outcome) : Account{};
    }

    // Declared before store_, so it is destroyed after it: the database closes before its folder
    // is removed.
    testsupport::TempDir dir_;
    std::shared_ptr<AccountStore> store_;
};

TEST_F(AccountStoreTest, AnAccountIsKeptWithAHashAndSignsInOnlyWithItsPassword) {
    Account a = made({"Asha", "asha@example.com", "5550100", kPassword, "FRIEND1"});
    EXPECT_GT(a.id, 0);
    EXPECT_EQ(a.referral, "FRIEND1");
    EXPECT_EQ(a.code.size(), 8u);
    EXPECT_EQ(a.photoTag, "");

    auto hash = store_->passwordHash("asha@example.com");
    ASSERT_TRUE(hash);
    // rfind with position 0 can only match at the very start, which makes this a prefix test.
    EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u) << *hash;
    EXPECT_EQ(hash->find(kPassword), std::string::npos);

    auto in = store_->signIn("ASHA@Example.com", kPassword);
    ASSERT_TRUE(in) << "addresses match without regard to case";
    EXPECT_EQ(in->id, a.id);
    EXPECT_EQ(in->name, "Asha");
    // Differs from the real password only in its first letter's case; addresses ignore case,
    // passwords do not.
    EXPECT_FALSE(store_->signIn("asha@example.com", "tr0ub4dor&3"));
    EXPECT_FALSE(store_->signIn("asha@example.com", ""));
    EXPECT_FALSE(store_->signIn("nobody@example.com", kPassword));
}

TEST_F(AccountStoreTest, TwoAccountsWithOnePasswordGetDifferentSalts) {
    made({"A", "a@example.com", "", kPassword, ""});
    Account b = made({"B", "b@example.com", "", kPassword, ""});
    // The password is the same, so only a salt of its own for each account can make the two hashes
    // differ.
    EXPECT_NE(*store_->passwordHash("a@example.com"), *store_->passwordHash("b@example.com"));
    // The first account in a fresh file has id 1, so this reads A's code.
    EXPECT_NE(store_->find(1)->code, b.code) << "each account gets its own code";
}

TEST_F(AccountStoreTest, NoColumnOfTheFileHoldsThePassword) {
    made({"Asha", "asha@example.com", "5550100", kPassword, ""}, std::string("\xFF\xD8\xFF photo"));
    // Drops the only owner, closing the store's connection before the file is opened directly.
    store_.reset();
    auto db = storage::Database::open(file(), storage::Database::OpenMode::ReadOnly);
    ASSERT_NE(db, nullptr);
    auto st = db->prepare("SELECT * FROM users");
    ASSERT_NE(st, nullptr);
    int rows = 0;
    while (st->step() == storage::Statement::Step::Row) {
        ++rows;
        for (int c = 0; c < st->columnCount(); ++c) {
            // Read as raw bytes, since the photo column is not text and could hide a match if
            // converted.
            auto bytes = st->columnBlob(c);
            std::string text(bytes.begin(), bytes.end());
            EXPECT_EQ(text.find(kPassword), std::string::npos) << st->columnName(c);
        }
    }
    // Without this the search would also pass on an empty table.
    EXPECT_EQ(rows, 1);
}

struct RefusedCase {
    NewAccount fields;
    const char* message;
};

TEST_F(AccountStoreTest, MalformedOrTakenAccountsAreRefusedWithAReason) {
    made({"Asha", "asha@example.com", "", kPassword, ""});
    const RefusedCase cases[] = {
        {{"", "new@example.com", "", kPassword, ""}, "Please enter your name."},
        {{"New", "", "", kPassword, ""}, "Invalid Email."},
        {{"New", "new@", "", kPassword, ""}, "Invalid Email."},
        {{"New", "new example@mail.com", "", kPassword, ""}, "Invalid Email."},
        {{"New", "new@example.com", "", "seven77", ""}, "Invalid Password. Minimum 8 character required."},
        {{"New", "Asha@Example.COM", "", kPassword, ""}, "This email is already registered."},
        {{std::string(400, 'n'), "new@example.com", "", kPassword, ""}, "A field is too long."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.email + " / " + c.fields.name.substr(0, 10));
        auto outcome = store_->create(c.fields, std::nullopt);
        // Stops the test here, because std::get on the other alternative would throw.
        ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
        EXPECT_EQ(std::get<Refusal>(outcome).message, c.message);
    }
    // Three of the cases used this address with another field at fault, so finding it would mean a
    // refused account was stored.
    EXPECT_FALSE(store_->findByEmail("new@example.com"));
}

TEST_F(AccountStoreTest, ProfileChangesKeepThePhotoUnlessANewOneComes) {
    // The space after \xFF ends the escape; without it the f of "first" would be read as one more
    // hex digit.
    const std::string first = "\xFF\xD8\xFF first", second = "\xFF\xD8\xFF second";
    Account a = made({"Asha", "asha@example.com", "1", kPassword, ""}, first);
    ASSERT_FALSE(a.photoTag.empty());

    // No photo given means keep the stored one, not remove it: the tag and the bytes checked below
    // stay the same.
    auto renamed = store_->updateProfile(a.id, "Asha Rao", "2", std::nullopt);
    ASSERT_TRUE(std::holds_alternative<Account>(renamed));
    EXPECT_EQ(std::get<Account>(renamed).name, "Asha Rao");
    EXPECT_EQ(std::get<Account>(renamed).phone, "2");
    EXPECT_EQ(std::get<Account>(renamed).email, "asha@example.com");
    EXPECT_EQ(std::get<Account>(renamed).photoTag, a.photoTag);
    EXPECT_EQ(store_->photo(a.id), first);

    auto rephotographed = store_->updateProfile(a.id, "Asha Rao", "2", second);
    ASSERT_TRUE(std::holds_alternative<Account>(rephotographed));
    EXPECT_NE(std::get<Account>(rephotographed).photoTag, a.photoTag) << "the address changes with the photo";
    EXPECT_EQ(store_->photo(a.id), second);
    EXPECT_TRUE(store_->signIn("asha@example.com", kPassword)) << "the password is untouched";

    // An empty name and an id that no account has are both refused, and the name read back below
    // shows that neither changed the row.
    EXPECT_TRUE(std::holds_alternative<Refusal>(store_->updateProfile(a.id, "", "3", std::nullopt)));
    EXPECT_TRUE(std::holds_alternative<Refusal>(store_->updateProfile(a.id + 100, "X", "3", std::nullopt)));
    EXPECT_EQ(store_->find(a.id)->name, "Asha Rao");
}

// An update the file takes but whose account is gone when it is read back
// (another connection's trigger removes it) is refused, not answered with
// an account that does not exist.
TEST_F(AccountStoreTest, AnAccountGoneAfterItsUpdateIsRefused) {
    Account a = made({"Asha", "asha@example.com", "1", kPassword, ""});
    {
        auto other = storage::Database::open(file(), storage::Database::OpenMode::ReadWrite);
        ASSERT_NE(other, nullptr);
        // The trigger is kept in the file, so it also fires for the update made by store_ and
        // deletes the row within that same statement.
        ASSERT_TRUE(other->exec("CREATE TRIGGER vanish AFTER UPDATE ON users BEGIN"
                                " DELETE FROM users WHERE id = NEW.id; END"));
    }
    auto outcome = store_->updateProfile(a.id, "Asha Rao", "2", std::nullopt);
    ASSERT_TRUE(std::holds_alternative<Refusal>(outcome));
    EXPECT_EQ(std::get<Refusal>(outcome).message, "The profile could not be saved.");
    EXPECT_FALSE(store_->find(a.id));
}

// The file holds password hashes and photos: its owner alone reads it,
// whether it is new or an earlier run left it open to others.
TEST_F(AccountStoreTest, TheAccountsFileIsPrivateToItsOwner) {
    made({"Asha", "asha@example.com", "", kPassword, ""});
    // The mask keeps the permission bits and drops the file type; 0600 is read and write for the
    // owner only.
    auto mode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(file().c_str(), &st), 0);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(), 0600u);
    store_.reset();
    std::filesystem::permissions(file(), std::filesystem::perms(0644));
    // The returned store is closed again at once; what counts is that opening an existing file
    // narrows 0644 back to 0600.
    ASSERT_NE(AccountStore::open(file()), nullptr);
    EXPECT_EQ(mode(), 0600u);
}

TEST_F(AccountStoreTest, PhotosAreFoundOnlyByTheirServedName) {
    Account a = made({"Asha", "asha@example.com", "", kPassword, ""}, std::string("\xFF\xD8\xFF bytes"));
    Account b = made({"Ben", "ben@example.com", "", kPassword, ""});
    EXPECT_EQ(store_->photoNamed(AccountStore::photoName(a.id)), std::string("\xFF\xD8\xFF bytes"));
    // Ben has an account but no photo. The others are near misses: a leading 0, another extension,
    // a path, no number, trailing text, and a 20-digit number too large for a 64-bit id. Only the
    // exact served name may match, so nothing that merely parses to a valid id is accepted.
    const std::string missing[] = {AccountStore::photoName(b.id), "0" + AccountStore::photoName(a.id),
                                   std::to_string(a.id) + ".png", "../" + AccountStore::photoName(a.id), ".jpg",
                                   "1 OR 1=1.jpg", "99999999999999999999.jpg"};
    for (const auto& name : missing) EXPECT_FALSE(store_->photoNamed(name)) << name;
}

TEST_F(AccountStoreTest, AccountsOutliveTheConnection) {
    Account a = made({"Asha", "asha@example.com", "", kPassword, ""});
    store_.reset();
    auto reopened = AccountStore::open(file());
    ASSERT_NE(reopened, nullptr);
    auto in = reopened->signIn("asha@example.com", kPassword);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->id, a.id);
    // The code is made once at sign-up and read back from the file, not drawn anew at each open.
    EXPECT_EQ(in->code, a.code);
}

}  // namespace
