// Sign-up and profile editing against the real local back end: the form's
// parts in order, the photo part only after a finished crop (and square),
// the account table holding a hash and never the password, and profile
// edits that send the stored id and replace the stored account.

#include <algorithm>

#include "platform/graphics/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Database.h"
#include "platform/storage/Statement.h"
#include "tests/account/SignInTest.h"
#include "tests/support/BlockedDefaults.h"
#include "tests/support/BackendProcess.h"

namespace velta::accounttest {
namespace {

using foundation::Json;

// The tests drive screens through their fields and submit button, then look at either end of the
// exchange: the form the back end recorded and the account `AppDelegate` holds afterwards. `SetUp`
// points the settings at `backend_` before a screen is opened, `typedSignUp` fills a form, and
// `submitAndWait` returns once the button shows again. Only then is it time to read recorded
// forms, the toast or the stored user. The shared password is searched for later in the table, the
// log and the defaults, so it has to be a text nothing else would contain.
constexpr const char* kNewPassword = "Correct-Horse-42";

// The part names of a recorded form, "name" or "name=filename".
std::vector<std::string> partNames(const Json& recorded) {
    std::vector<std::string> out;
    for (const auto& part : recorded.value("parts", Json::array())) {
        std::string name = part.value("name", "");
        if (part.contains("filename")) name += "=" + part.value("filename", "");
        out.push_back(name);
    }
    return out;
}

class SignUpProfileTest : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        useBackEnd(backend_.origin());
    }

    std::shared_ptr<SignUpViewController> typedSignUp(const std::string& name, const std::string& email) {
        auto screen = open<SignUpViewController>("SignUpViewController");
        if (!screen) return nullptr;
        screen->tfName->setText(name);
        screen->tfEmail->setText(email);
        screen->tfPhone->setText("5550100");
        screen->tfPassword->setText(kNewPassword);
        screen->tfReferalCode->setText("");
        return screen;
    }
    // The file behind an address the back end gave, fetched as the app would.
    graphics::ImagePtr fetchPicture(const std::string& address) {
        std::optional<net::HttpResponse> got;
        // The callback fills a local by reference, so the loop is run here until it has been
        // called. With no answer in time, or an answer that is not ok, the result is null.
        net::HttpClient::shared().get(address, 30, "photo", [&](const net::HttpResponse& r) { got = r; });
        EXPECT_TRUE(loop().runUntil([&] { return got.has_value(); }, 60));
        if (!got || !got->ok()) return nullptr;
        auto decoded = graphics::ImageCodec::decode(
            reinterpret_cast<const uint8_t*>(got->body.data()), got->body.size());
        return decoded.image;
    }
    // Every column of every row of the users table, as text.
    std::vector<std::string> tableTexts() const {
        auto db = storage::Database::open(backend_.accountsFile(), storage::Database::OpenMode::ReadOnly);
        EXPECT_NE(db, nullptr);
        std::vector<std::string> texts;
        if (!db) return texts;
        // The column order counts: values are appended row by row, so the first row takes indexes
        // 0 to 5 and its `password_hash` is `texts[3]`.
        auto st = db->prepare("SELECT name, email, phone, password_hash, code, referral FROM users");
        // A statement that could not be prepared gives an empty list. The caller therefore asserts
        // that the list is not empty before searching it: a search over nothing would find no
        // password and pass.
        while (st && st->step() == storage::Statement::Step::Row)
            for (int c = 0; c < st->columnCount(); ++c) texts.push_back(st->columnText(c));
        return texts;
    }

    testsupport::BackendProcess backend_;
};

TEST_F(SignUpProfileTest, SignUpWithACroppedPhotoSendsTheFieldsInOrderThenASquarePhoto) {
    auto photo = libraryPhoto("wide.jpg", 400, 300);
    auto screen = typedSignUp("Asha", "asha@example.com");
    ASSERT_NE(screen, nullptr);
    auto crop = pickAndCrop(*screen, photo);
    ASSERT_NE(crop, nullptr);
    // These settings together keep the crop square: the ratio is locked and cannot be reset, and
    // neither rotation nor another ratio is offered.
    EXPECT_EQ(crop->aspectRatioPreset(), 0) << "square";
    EXPECT_TRUE(crop->aspectRatioLockEnabled());
    EXPECT_FALSE(crop->resetAspectRatioEnabled());
    EXPECT_TRUE(crop->rotateButtonsHidden());
    EXPECT_TRUE(crop->aspectRatioPickerButtonHidden());
    EXPECT_EQ(crop->cv, nullptr) << "no ratio strip";
    EXPECT_TRUE(onTop(screen)) << "the crop screen is popped";
    ASSERT_TRUE(screen->isProfilePictureChanged);
    ASSERT_TRUE(submitAndWait(*screen));

    auto forms = backend_.recorded("Signup");
    ASSERT_EQ(forms.size(), 1u) << backend_.log();
    // The photo comes last, after the eight text parts, and an empty referral code is still sent
    // as "refral_code".
    EXPECT_EQ(partNames(forms[0]), (std::vector<std::string>{"userName", "userEmail", "userPhone", "userPassword",
                                                             "timeZone", "app_version", "deviceType", "refral_code",
                                                             "userProfilePhoto=userProfilePhoto.jpg"}));
    auto user = AppDelegate::shared()->appUser();
    ASSERT_NE(user, nullptr) << ui::Toast::text();
    EXPECT_EQ(user->name, "Asha");
    EXPECT_EQ(user->email, "asha@example.com");
    EXPECT_FALSE(user->referralCode.value_or("").empty()) << "the back end gives a code";
    EXPECT_TRUE(atRoot());
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("CustomWatermarkText"), "Asha");

    // Fetching the picture back checks what the back end received, not what the screen showed. The
    // 400 by 300 photo has a short side of 300, so its largest square is 300 wide; 290 allows a
    // little loss at the edges.
    auto served = fetchPicture(user->profilePicture.value_or(""));
    ASSERT_NE(served, nullptr) << "the photo decodes";
    EXPECT_EQ(served->pixelWidth(), served->pixelHeight());
    EXPECT_GE(served->pixelWidth(), 290);

    auto texts = tableTexts();
    ASSERT_FALSE(texts.empty());
    // `rfind` with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(texts[3].rfind("$argon2id$", 0), 0u) << "a salted Argon2 hash";
    for (const auto& text : texts) EXPECT_EQ(text.find(kNewPassword), std::string::npos) << text;
    // Finding this entry shows that the log was captured, so the missing password on the next line
    // means something.
    EXPECT_NE(log_.find("UploadProfileImage"), std::string::npos);
    EXPECT_EQ(log_.find(kNewPassword), std::string::npos);
    EXPECT_EQ(defaultsFileBytes().find(kNewPassword), std::string::npos);
}

TEST_F(SignUpProfileTest, WithoutAFinishedCropNoPhotoPartIsSent) {
    auto photo = libraryPhoto("tall.jpg", 200, 320);
    auto screen = typedSignUp("Ben", "ben@example.com");
    ASSERT_NE(screen, nullptr);
    // An image is already there before any photo is picked, so the form cannot go by the image
    // alone: `isProfilePictureChanged` has to stay false through the cancel.
    ASSERT_NE(screen->imgProfilePicture->image(), nullptr) << "the placeholder shows";
    // The crop screen is returned even when the crop is cancelled; null would mean that it was
    // never reached.
    ASSERT_NE(pickAndCrop(*screen, photo, false), nullptr);  // crop cancelled
    EXPECT_TRUE(onTop(screen));
    EXPECT_FALSE(screen->isProfilePictureChanged);
    ASSERT_TRUE(submitAndWait(*screen));

    auto forms = backend_.recorded("Signup");
    ASSERT_EQ(forms.size(), 1u);
    auto names = partNames(forms[0]);
    EXPECT_EQ(names.size(), 8u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "userProfilePhoto=userProfilePhoto.jpg"), 0);
    auto user = AppDelegate::shared()->appUser();
    ASSERT_NE(user, nullptr) << ui::Toast::text();
    EXPECT_EQ(user->profilePicture, "") << "no photo stored";
}

TEST_F(SignUpProfileTest, ATakenAddressIsRefusedWithTheBackEndsMessage) {
    auto first = typedSignUp("Asha", "asha@example.com");
    ASSERT_TRUE(first && submitAndWait(*first));
    // The first account has to go, or it would still be there after the second attempt and the
    // null check below could not show that the attempt was refused.
    AppDelegate::shared()->setAppUser(nullptr);
    auto second = typedSignUp("Other", "ASHA@example.com");
    ASSERT_TRUE(second && submitAndWait(*second));
    EXPECT_EQ(AppDelegate::shared()->appUser(), nullptr);
    EXPECT_EQ(ui::Toast::text(), "This email is already registered.");
    EXPECT_TRUE(onTop(second));
}

// The back end made the account but the device cannot store it: sign-up
// says so and stays instead of looking signed in.
TEST_F(SignUpProfileTest, ASignUpThatCannotBeStoredSaysSoAndStays) {
    auto screen = typedSignUp("Asha", "asha@example.com");
    ASSERT_NE(screen, nullptr);
    // Put in place after the screen is open, so that the back end's answer is what meets the
    // blocked storage. `submitAndWait` still succeeds, since it waits for the button to return and
    // not for an account.
    testsupport::BlockedDefaults blocked;
    ASSERT_TRUE(submitAndWait(*screen));
    EXPECT_EQ(ui::Toast::text(), AccountAnswer::kNotKeptText);
    EXPECT_TRUE(onTop(screen));
    EXPECT_EQ(AppDelegate::shared()->appUser(), nullptr);
}

TEST_F(SignUpProfileTest, SignInTakesOnlyTheRightPasswordAndTheResetRequestIsAnswered) {
    auto signUp = typedSignUp("Asha", "asha@example.com");
    ASSERT_TRUE(signUp && submitAndWait(*signUp));
    const auto id = AppDelegate::shared()->appUser()->userId;
    AppDelegate::shared()->setAppUser(nullptr);

    auto wrong = open<SigninViewController>("SigninViewController");
    ASSERT_NE(wrong, nullptr);
    wrong->tfEmail->setText("asha@example.com");
    // One digit away from the right password.
    wrong->tfPassword->setText("Correct-Horse-43");
    ASSERT_TRUE(submitAndWait(*wrong));
    EXPECT_EQ(AppDelegate::shared()->appUser(), nullptr);
    EXPECT_EQ(ui::Toast::text(), "Invalid email or password.");
    EXPECT_TRUE(onTop(wrong));

    ui::Toast::dismiss();
    auto right = open<SigninViewController>("SigninViewController");
    ASSERT_NE(right, nullptr);
    // Other letter case than at sign-up: the address must still match, and the id below shows that
    // it leads to the same account.
    right->tfEmail->setText("Asha@Example.com");
    right->tfPassword->setText(kNewPassword);
    ASSERT_TRUE(submitAndWait(*right));
    ASSERT_NE(AppDelegate::shared()->appUser(), nullptr) << ui::Toast::text();
    EXPECT_EQ(AppDelegate::shared()->appUser()->userId, id);
    EXPECT_TRUE(atRoot());

    auto reset = open<ForgotPasswordViewController>("ForgotPasswordViewController");
    ASSERT_NE(reset, nullptr);
    reset->tfEmail->setText("asha@example.com");
    ASSERT_TRUE(submitAndWait(*reset));
    EXPECT_TRUE(atRoot());
    EXPECT_EQ(ui::Toast::text(), "If an account uses this address, a reset link will be sent to it.");
}

TEST_F(SignUpProfileTest, SignUpChecksTheNameFirst) {
    auto screen = typedSignUp("", "asha@example.com");
    ASSERT_NE(screen, nullptr);
    // Tapped directly because `submitAndWait` returns false when the button stays in view. The
    // other required fields are filled, so the empty name alone stops the form; focus moves to it
    // and the back end records nothing.
    driver_->tap(screen->btn);
    driver_->advance(0.5);
    EXPECT_TRUE(screen->tfName->isFirstResponder());
    EXPECT_FALSE(screen->btn->isHidden());
    EXPECT_TRUE(backend_.recorded("Signup").empty());
}

TEST_F(SignUpProfileTest, ProfileEditSendsTheStoredIdAndAPhotoOnlyAfterACrop) {
    auto signUp = typedSignUp("Asha", "asha@example.com");
    ASSERT_TRUE(signUp && submitAndWait(*signUp));
    auto before = AppDelegate::shared()->appUser();
    ASSERT_NE(before, nullptr);

    auto edit = open<UpdatProfileViewController>("UpdatProfileViewController");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->tfName->text(), "Asha");
    EXPECT_EQ(edit->tfEmail->text(), "asha@example.com");
    edit->tfName->setText("Asha Rao");
    edit->tfPhone->setText("5550199");
    ASSERT_TRUE(submitAndWait(*edit));
    auto forms = backend_.recorded("updateProfile");
    ASSERT_EQ(forms.size(), 1u);
    // The address is shown on the screen but not sent, and the checks below expect it to survive
    // the edit unchanged.
    EXPECT_EQ(partNames(forms[0]), (std::vector<std::string>{"userName", "userPhone", "userID"}));
    auto after = AppDelegate::shared()->appUser();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->userId, before->userId);
    EXPECT_EQ(after->name, "Asha Rao");
    EXPECT_EQ(after->phone, "5550199");
    EXPECT_EQ(after->email, "asha@example.com");
    EXPECT_TRUE(atRoot());

    auto photoEdit = open<UpdatProfileViewController>("UpdatProfileViewController");
    ASSERT_NE(photoEdit, nullptr);
    ASSERT_NE(pickAndCrop(*photoEdit, libraryPhoto("face.jpg", 300, 400)), nullptr);
    ASSERT_TRUE(photoEdit->isProfilePictureChanged);
    ASSERT_TRUE(submitAndWait(*photoEdit));
    // Recorded forms add up over the test, so the edit without a photo is at index 0 and this one
    // at index 1.
    forms = backend_.recorded("updateProfile");
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(partNames(forms[1]),
              (std::vector<std::string>{"userName", "userPhone", "userID", "userProfilePhoto=userProfilePhoto.jpg"}));
    auto withPhoto = AppDelegate::shared()->appUser();
    ASSERT_NE(withPhoto, nullptr);
    auto served = fetchPicture(withPhoto->profilePicture.value_or(""));
    ASSERT_NE(served, nullptr);
    EXPECT_EQ(served->pixelWidth(), served->pixelHeight());
}

TEST_F(SignUpProfileTest, ARefusedEditKeepsTheStoredAccountAndTheTypedValues) {
    auto stale = std::make_shared<User>();
    // An id the back end does not know: nobody has signed up in this test, and the account is
    // placed on the device directly.
    stale->userId = "999999";
    stale->name = "Ghost";
    AppDelegate::shared()->setAppUser(stale);
    auto edit = open<UpdatProfileViewController>("UpdatProfileViewController");
    ASSERT_NE(edit, nullptr);
    edit->tfName->setText("Someone");
    ASSERT_TRUE(submitAndWait(*edit));
    EXPECT_EQ(ui::Toast::text(), "No such account.");
    ASSERT_NE(AppDelegate::shared()->appUser(), nullptr);
    EXPECT_EQ(AppDelegate::shared()->appUser()->name, "Ghost");
    EXPECT_EQ(edit->tfName->text(), "Someone");
    EXPECT_TRUE(onTop(edit));
}

}  // namespace
}  // namespace velta::accounttest
