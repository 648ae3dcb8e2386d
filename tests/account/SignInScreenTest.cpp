// The sign-in and forgotten-password screens against a recording server:
// what the request carries, how every kind of answer is read (the flag as
// true, 1 or "1"; a refusal without a message gets the fixed text), the
// field checks that keep a request from being sent, an account the device
// cannot store, and that the password reaches neither a log line nor the
// defaults file.

#include "tests/account/SignInTest.h"
#include "tests/support/BlockedDefaults.h"
#include "tests/support/TestHttpServer.h"

namespace velta::accounttest {
namespace {

using foundation::Json;
using Answer = testsupport::TestHttpServer::Answer;

// Runs the sign-in and forgotten-password screens against a local HTTP server that records
// requests and gives scripted answers. A test sets the answer first, fills in the fields, submits
// and waits, then compares the request, the stored account, the toast and the screen on top.
// Tables of cases reuse one server within a test, so they clear the toast, and the account where
// it matters, before each round. The password is a distinctive text so that searching the log and
// the defaults file for it means something.
constexpr const char* kPassword = "Sesame-Open-7391";
// The account as the server words it. userID is a number here but is kept as the text "42";
// userReferral ends up in referID and userCode in referralCode.
const Json kAccount = {{"userID", 42},           {"userName", "Asha"},       {"userEmail", "asha@example.com"},
                       {"userPhone", "5550100"}, {"userReferral", "FRIEND1"}, {"userProfilePhoto", "https://cdn.example/a.jpg"},
                       {"userCode", "ASHA2026"}};

class SignInScreenTest : public SignInTest {
protected:
    // The base set-up runs first; the back end is then pointed at this test's own server, with
    // "/post" as the prefix that answerWith() repeats.
    void SetUp() override {
        SignInTest::SetUp();
        useBackEnd(server_.url("/post"));
    }
    // The status is 200 even for refusals, so the body alone decides the outcome. Body and type
    // are captured by value because the handler runs after this call has returned.
    void answerWith(const std::string& endpoint, std::string body, std::string type = "application/json") {
        server_.onPost("/post/velta/api/" + endpoint,
                       [body, type](const auto&) { return Answer{200, type, body}; });
    }
    // Opens the screen and fills both fields but submits nothing. The result is null if the screen
    // can't be opened, so callers check it first.
    std::shared_ptr<SigninViewController> typedSignIn(const std::string& email, const std::string& password) {
        auto screen = open<SigninViewController>("SigninViewController");
        if (!screen) return nullptr;
        screen->tfEmail->setText(email);
        screen->tfPassword->setText(password);
        return screen;
    }

    // A member, so each test gets a new server whose request count starts at 0.
    testsupport::TestHttpServer server_;
};

TEST_F(SignInScreenTest, SignInSendsOnlyTheTwoFieldsAndStoresTheAccountButNeverThePassword) {
    answerWith("login", Json{{"Status", true}, {"message", "ok"}, {"Result", kAccount}}.dump());
    auto screen = typedSignIn("asha@example.com", kPassword);
    ASSERT_NE(screen, nullptr);
    // The request and the account are read only after this wait has succeeded; before that there
    // may be nothing to compare.
    ASSERT_TRUE(submitAndWait(*screen));

    auto request = server_.lastRequest();
    EXPECT_EQ(request.path, "/post/velta/api/login");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("accept"), "application/json");
    EXPECT_EQ(request.header("content-length"), std::to_string(request.body.size()));
    // Whole objects are compared, so an additional field in the request fails as surely as a
    // missing one.
    EXPECT_EQ(foundation::parseJson(request.body), (Json{{"userEmail", "asha@example.com"}, {"userPassword", kPassword}}));

    auto user = AppDelegate::shared()->appUser();
    ASSERT_NE(user, nullptr) << "signed in";
    EXPECT_EQ(user->userId, "42");
    EXPECT_EQ(user->name, "Asha");
    EXPECT_EQ(user->referralCode, "ASHA2026");
    EXPECT_EQ(user->referID, "FRIEND1");
    EXPECT_EQ(user->profilePicture, "https://cdn.example/a.jpg");
    // Nothing was stored under this key before, so signing in fills it with the account's name.
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("CustomWatermarkText"), "Asha");
    EXPECT_TRUE(atRoot()) << "back on the first screen";

    // Finding the address first shows that the file really was written; otherwise the missing
    // password below would prove nothing.
    EXPECT_NE(defaultsFileBytes().find("asha@example.com"), std::string::npos) << "the account was written";
    EXPECT_EQ(defaultsFileBytes().find(kPassword), std::string::npos);
    EXPECT_EQ(log_.find(kPassword), std::string::npos);
}

TEST_F(SignInScreenTest, AnExistingWatermarkTextStaysEvenWhenEmpty) {
    // Present but empty is different from absent: the name Asha may fill the key only when nothing
    // at all is stored there.
    foundation::UserDefaults::standard().setString("CustomWatermarkText", "");
    answerWith("login", Json{{"Status", 1}, {"Result", kAccount}}.dump());
    auto screen = typedSignIn("asha@example.com", kPassword);
    ASSERT_TRUE(screen && submitAndWait(*screen));
    ASSERT_NE(AppDelegate::shared()->appUser(), nullptr);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("CustomWatermarkText"), "");
}

// An accepted account the device cannot store (the defaults file cannot
// be written) is not signed in: the screen says so and stays, and no
// account or watermark text is left to be written later.
TEST_F(SignInScreenTest, AnAccountThatCannotBeStoredSaysSoAndStays) {
    answerWith("login", Json{{"Status", true}, {"Result", kAccount}}.dump());
    auto screen = typedSignIn("asha@example.com", kPassword);
    ASSERT_NE(screen, nullptr);
    {
        // Writing is blocked for this block only, after the screen is open and filled in, so
        // storing the account is the step that fails.
        testsupport::BlockedDefaults blocked;
        ASSERT_TRUE(submitAndWait(*screen));
        EXPECT_EQ(ui::Toast::text(), AccountAnswer::kNotKeptText);
        EXPECT_FALSE(atRoot()) << "the sign-in screen stays";
        EXPECT_EQ(AppDelegate::shared()->appUser(), nullptr);
        // The watermark text must not be set on its own when the account was refused storage.
        EXPECT_FALSE(foundation::UserDefaults::standard().hasObjectForKey("CustomWatermarkText"));
    }
    // Looks again with writing possible and the shared defaults reset, so an account that had
    // merely been waiting in memory can't go unnoticed.
    foundation::UserDefaults::resetStandard();
    EXPECT_EQ(AppDelegate::shared()->appUser(), nullptr);
}

// One server answer and its outcome. signedIn sets the expectation for both the stored account and
// the return to the first screen.
struct AnswerCase {
    const char* name;
    std::string body;
    bool signedIn;
    const char* toast;  // nullptr: none expected
};

TEST_F(SignInScreenTest, TheFlagCountsForTrueOneAndTextOneAndRefusalsShowAMessage) {
    // Declared before the table because the cases keep pointers into this string.
    const std::string fixed = AccountAnswer::kRefusalText;
    // An accepting flag is necessary but not enough: "text 0" carries an account and is refused,
    // while a true flag without an account is refused too. Only true, 1 and "1" accept, so 2 and
    // "true" count as refusals.
    const AnswerCase cases[] = {
        {"true", Json{{"Status", true}, {"Result", kAccount}}.dump(), true, nullptr},
        {"1", Json{{"Status", 1}, {"Result", kAccount}}.dump(), true, nullptr},
        {"text 1", Json{{"Status", "1"}, {"Result", kAccount}}.dump(), true, nullptr},
        {"false with message", Json{{"Status", false}, {"message", "Wrong password"}}.dump(), false, "Wrong password"},
        {"text 0", Json{{"Status", "0"}, {"message", "No account"}, {"Result", kAccount}}.dump(), false, "No account"},
        {"text true", Json{{"Status", "true"}, {"Result", kAccount}}.dump(), false, fixed.c_str()},
        {"2", Json{{"Status", 2}, {"Result", kAccount}}.dump(), false, fixed.c_str()},
        {"no flag", Json{{"Result", kAccount}}.dump(), false, fixed.c_str()},
        {"refusal without message", Json{{"Status", false}}.dump(), false, fixed.c_str()},
        {"empty message", Json{{"Status", 0}, {"message", ""}}.dump(), false, fixed.c_str()},
        {"accepted without an account", Json{{"Status", true}}.dump(), false, fixed.c_str()},
        {"not JSON", "<html>busy</html>", false, fixed.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An account or toast left by the previous case would otherwise satisfy this one's checks.
        AppDelegate::shared()->setAppUser(nullptr);
        ui::Toast::dismiss();
        // The one body that starts with '<' is sent as HTML. Bodies must not be empty, as front()
        // needs a first character.
        answerWith("login", c.body, c.body.front() == '<' ? "text/html" : "application/json");
        auto screen = typedSignIn("asha@example.com", kPassword);
        ASSERT_TRUE(screen && submitAndWait(*screen));
        EXPECT_EQ(AppDelegate::shared()->appUser() != nullptr, c.signedIn);
        EXPECT_EQ(atRoot(), c.signedIn);
        // With a null toast the text isn't checked at all; it does not assert that no toast is
        // shown.
        if (c.toast) {
            EXPECT_EQ(ui::Toast::text(), c.toast);
        }
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled()) << "controls restored";
        if (!c.signedIn) {
            EXPECT_EQ(screen->tfEmail->text(), "asha@example.com") << "typed values stay";
            EXPECT_EQ(screen->tfPassword->text(), kPassword);
        }
    }
}

TEST_F(SignInScreenTest, AFailedConnectionShowsItsReasonAndChangesNothing) {
    {
        // Started only to obtain an address with a port, then destroyed at the end of the block so
        // that connecting to it fails.
        testsupport::TestHttpServer closed;
        useBackEnd(closed.url("/post"));
    }  // nothing listens there any more
    auto screen = typedSignIn("asha@example.com", kPassword);
    ASSERT_TRUE(screen && submitAndWait(*screen));
    EXPECT_TRUE(ui::Toast::isVisible());
    // The wording of a connection failure depends on the system, so only its presence is checked.
    EXPECT_FALSE(ui::Toast::text().empty());
    EXPECT_EQ(AppDelegate::shared()->appUser(), nullptr);
    EXPECT_TRUE(onTop(screen));
}

// Exactly one field must hold the focus: emailFocused false means that the password field has it.
struct CheckCase {
    const char* email;
    const char* password;
    const char* toast;  // "" for none
    bool emailFocused;
};

TEST_F(SignInScreenTest, FieldChecksFocusTheFirstBadFieldAndSendNothing) {
    // Empty fields take the focus without a toast; malformed ones also show a text. The trailing
    // space makes the address invalid, so input isn't trimmed, and "seven77" is one character
    // short of the accepted eight.
    const CheckCase cases[] = {
        {"", "", "", true},
        {"", "longenough", "", true},
        {"asha@example.com ", "longenough", AccountScreen::kInvalidEmail, true},
        {"asha@", "longenough", AccountScreen::kInvalidEmail, true},
        {"asha@example.com", "", "", false},
        {"asha@example.com", "seven77", AccountScreen::kInvalidPassword, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " / " + c.password);
        ui::Toast::dismiss();
        auto screen = typedSignIn(c.email, c.password);
        ASSERT_NE(screen, nullptr);
        // Tapped directly and given half a second, since there is no request whose end could be
        // waited for.
        driver_->tap(screen->btn);
        driver_->advance(0.5);
        EXPECT_FALSE(screen->btn->isHidden()) << "no request started";
        // A toast that isn't visible is read as "", which matches the cases that expect none.
        EXPECT_EQ(ui::Toast::isVisible() ? ui::Toast::text() : std::string(), c.toast);
        EXPECT_EQ(screen->tfEmail->isFirstResponder(), c.emailFocused);
        EXPECT_EQ(screen->tfPassword->isFirstResponder(), !c.emailFocused);
    }
    // Counted once after the loop, so a request from any of the cases would show.
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(SignInScreenTest, AnEightCharacterPasswordIsSent) {
    // The answer is a refusal because only the request matters here; no account needs to be
    // stored.
    answerWith("login", Json{{"Status", 0}, {"message", "nope"}}.dump());
    auto screen = typedSignIn("asha@example.com", "eight888");
    ASSERT_TRUE(screen && submitAndWait(*screen));
    // A body that isn't JSON becomes an empty value, so the comparison fails instead of reading an
    // absent optional.
    EXPECT_EQ(foundation::parseJson(server_.lastRequest().body).value_or(Json())["userPassword"], "eight888");
}

TEST_F(SignInScreenTest, ReturnKeyMovesFromEmailToPasswordThenCloses) {
    auto screen = typedSignIn("asha@example.com", "");
    ASSERT_NE(screen, nullptr);
    screen->tfEmail->becomeFirstResponder();
    // The delegate method is called directly. It returns false for the email field, where focus
    // moves on, and true for the password field, where editing ends.
    EXPECT_FALSE(screen->textFieldShouldReturn(*screen->tfEmail));
    EXPECT_TRUE(screen->tfPassword->isFirstResponder());
    EXPECT_TRUE(screen->textFieldShouldReturn(*screen->tfPassword));
    EXPECT_FALSE(screen->tfPassword->isFirstResponder());
}

// leaves tells whether the first screen must be back on top; an empty toast means that none may be
// visible.
struct ForgotCase {
    const char* name;
    Json answer;
    bool leaves;
    std::string toast;
};

TEST_F(SignInScreenTest, ForgottenPasswordShowsTheMessageAndLeavesOnlyOnLowerCaseStatus) {
    // This endpoint's flag is the lower-case "status", unlike "Status" for signing in. The third
    // case sends a true flag under the capital spelling and must count as refused, though its
    // message is still shown.
    const ForgotCase cases[] = {
        {"accepted", {{"status", true}, {"message", "Mail sent"}}, true, "Mail sent"},
        {"accepted as text, without a message: home, and no error", {{"status", "1"}}, true, ""},
        {"capital Status", {{"Status", true}, {"message", "Try again"}}, false, "Try again"},
        {"refused", {{"status", 0}, {"message", "Unknown address"}}, false, "Unknown address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Toast::dismiss();
        answerWith("forgotpassword", c.answer.dump());
        auto screen = open<ForgotPasswordViewController>("ForgotPasswordViewController");
        ASSERT_NE(screen, nullptr);
        screen->tfEmail->setText("asha@example.com");
        ASSERT_TRUE(submitAndWait(*screen));
        // The address is the only field sent.
        EXPECT_EQ(foundation::parseJson(server_.lastRequest().body), (Json{{"userEmail", "asha@example.com"}}));
        EXPECT_EQ(atRoot(), c.leaves);
        // Checked both ways, so the accepted answer without a message must not bring up the fixed
        // refusal text.
        EXPECT_EQ(ui::Toast::isVisible(), !c.toast.empty());
        if (!c.toast.empty()) {
            EXPECT_EQ(ui::Toast::text(), c.toast);
        }
        // After a refusal the address stays in the field for another try.
        if (!c.leaves) {
            EXPECT_EQ(screen->tfEmail->text(), "asha@example.com");
        }
    }
}

TEST_F(SignInScreenTest, ForgottenPasswordChecksTheAddressFirst) {
    auto screen = open<ForgotPasswordViewController>("ForgotPasswordViewController");
    ASSERT_NE(screen, nullptr);
    screen->tfEmail->setText("not-an-address");
    // Nothing is scripted for the endpoint, because the check must stop the tap before a request
    // is made.
    driver_->tap(screen->btn);
    driver_->advance(0.5);
    EXPECT_EQ(ui::Toast::text(), AccountScreen::kInvalidEmail);
    EXPECT_TRUE(screen->tfEmail->isFirstResponder());
    // Together with the focus above, this shows that the address was rejected on the device.
    EXPECT_EQ(server_.requestCount(), 0u);
}

}  // namespace
}  // namespace velta::accounttest
