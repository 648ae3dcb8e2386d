// An account made, signed out of and signed in to in the real program
// against the real local back end, as a person would: the sign-up form
// typed with a picked and cropped photo, Logout from settings, then the
// sign-in screen from settings' "Get Start". The defaults file then holds
// the account and nowhere (defaults, the program's log, the back end's
// table) holds the password.

#include <fstream>
#include <iterator>

#include "model/User.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/storage/Database.h"
#include "platform/storage/Statement.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;

// Unusual enough that finding it in a log or file can only mean the password itself was written
// there.
constexpr const char* kWalkPassword = "Walk-Secret-8842";

// Reads without newline translation, so the search sees the bytes as stored. A file that does not
// open gives an empty string.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AccountWalkTest : public walktest::WalkFixture {
protected:
    // Opens the preferences file that the given run left behind and unarchives the account in it.
    // Null means no account is stored, as when nobody is signed in.
    std::shared_ptr<velta::User> storedUser(int run) const {
        foundation::UserDefaults defaults(preferences(run));
        auto data = defaults.dataForKey(velta::User::kDefaultsKey);
        if (!data) return nullptr;
        return foundation::KeyedUnarchiver::unarchivedObjectOfClass<velta::User>(std::string(data->begin(), data->end()));
    }
    // Every text in the back end's users table.
    static std::vector<std::string> tableTexts(const fs::path& file) {
        std::vector<std::string> out;
        auto db = storage::Database::open(file, storage::Database::OpenMode::ReadOnly);
        // The order of the columns matters to the caller, which finds password_hash at index 3. If
        // the file or the query fails the list stays empty, and the caller's size check catches
        // that.
        auto st = db ? db->prepare("SELECT name, email, phone, password_hash, code FROM users") : nullptr;
        while (st && st->step() == storage::Statement::Step::Row)
            for (int c = 0; c < st->columnCount(); ++c) out.push_back(st->columnText(c));
        return out;
    }
};

TEST_F(AccountWalkTest, SignUpWithAPhotoSignOutAndSignInAgain) {
    // Started before the walk because its origin goes into the settings, and kept until the end of
    // the test because its log and records are read after the program has exited.
    testsupport::BackendProcess backend;
    fs::create_directories(pictures());
    auto photo = pictures() / "wide.jpg";
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(400, 300, graphics::Color::rgba(0.9, 0.4, 0.1)),
                                                photo, 0.9));
    // Sends the program to this local back end for the walk.
    const std::string settings = foundation::Json{{"backEnd", backend.origin()}}.dump();
    const std::string pw = kWalkPassword;
    // Commands run in order, one to a line. Each wait-for holds the script until the named screen
    // is up, since sign-up and sign-in first need an answer from another process. Seeing "Walker"
    // in settings shows that sign-up signed the person in before Logout is tapped.
    auto run = walk({}, walktest::kStartUp +
                            "push User/SignUpViewController\n"
                            "wait-for User/SignUpViewController\n"
                            "tap \"Add Photo\"\nwait 2\n"
                            "pick " + photo.string() + "\n"
                            "wait 2\ntap \"Done\"\nwait 1\n"
                            "wait-for User/SignUpViewController\n"
                            "tap \"Name\"\ntype \"Walker\"\n"
                            "tap \"Email\"\ntype \"walker@example.com\"\n"
                            "tap \"Phone\"\ntype \"5550100\"\n"
                            "tap \"Password\"\ntype \"" + pw + "\"\n"
                            "tap \"Sign Up\"\n"
                            "wait-for Home/HomeSelectionViewController\n"
                            "tap \"Settings\"\n"
                            "wait-for Settings/SettingsViewController\nwait 1\n"
                            "expect \"Walker\"\n"
                            "tap \"Logout\"\nwait 1\ntap \"Logout\"\nwait 2\n"
                            "tap \"Get Start\"\n"
                            "wait-for User/SigninViewController\n"
                            "tap \"Email\"\ntype \"walker@example.com\"\n"
                            "tap \"Password\"\ntype \"" + pw + "\"\n"
                            "tap \"Sign In\"\n"
                            "wait-for Home/HomeSelectionViewController\nwait 1\n",
                    settings);
    // Both logs are printed on failure, as a step can fail on either side.
    ASSERT_EQ(run.status, 0) << run.errors << backend.log();

    auto forms = backend.recorded("Signup");
    ASSERT_EQ(forms.size(), 1u);
    ASSERT_EQ(forms[0]["parts"].size(), 9u) << forms[0].dump();
    // The photo is the last of the nine parts. A part without a file name gives "" here, so a
    // plain text field in its place fails.
    EXPECT_EQ(forms[0]["parts"][8].value("filename", ""), "userProfilePhoto.jpg");

    // Logout came before the last sign-in, whose form has only an address and a password, so the
    // name and picture below had to come from the back end.
    auto user = storedUser(runs_);
    ASSERT_NE(user, nullptr) << "signed in again";
    EXPECT_EQ(user->email, "walker@example.com");
    EXPECT_EQ(user->name, "Walker");
    EXPECT_FALSE(user->profilePicture.value_or("").empty());

    // The same preferences file was just read for the account, so this search is not over a
    // missing file.
    EXPECT_EQ(fileBytes(preferences(runs_)).find(kWalkPassword), std::string::npos);
    EXPECT_EQ(run.errors.find(kWalkPassword), std::string::npos) << "the program's log";
    EXPECT_EQ(backend.log().find(kWalkPassword), std::string::npos) << "the back end's log";
    auto texts = tableTexts(backend.accountsFile());
    // Five columns are selected, so five texts mean exactly one row: signing in again made no
    // second account.
    ASSERT_EQ(texts.size(), 5u) << "one account";
    EXPECT_EQ(texts[3].rfind("$argon2id$", 0), 0u);
    for (const auto& text : texts) EXPECT_EQ(text.find(kWalkPassword), std::string::npos);
}

}  // namespace
