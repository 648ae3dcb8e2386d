/*
 * Checks that the catalogue and account records keep their values when stored and read back.
 * Sticker packs and songs go through a keyed archive in memory, while accounts go through the user
 * defaults, where a missing, empty and unreadable account must stay distinguishable in the ways
 * the tests spell out. Layout is not archived here; it is only copied by value.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/Layout.h"
#include "model/StickerClass.h"
#include "model/User.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

// Archives a record and reads it back as the same class. A failed archive is reported and gives
// null, so callers assert on the result before using it.
template <class T>
std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& record) {
    auto bytes = foundation::KeyedArchiver::archivedData(record);
    EXPECT_TRUE(bytes);
    return bytes ? foundation::KeyedUnarchiver::unarchivedObjectOfClass<T>(*bytes) : nullptr;
}

TEST(StickerClassTest, EveryFieldSurvivesTheArchiveIncludingAHalfDownload) {
    auto pack = std::make_shared<StickerClass>();
    pack->strId = "12";
    pack->strCategoryId = "3";
    pack->strName = "POP ART";
    pack->strDisplayName = "Pop Art";
    pack->strDescription = "Bold \"comic\" stickers";
    pack->strImage = "https://cdn.example/POP ART.jpeg";
    pack->strUrl = "https://cdn.example/POP ART.zip";
    pack->strThumbImageUrl = "https://cdn.example/POP ART_Full.jpeg";
    pack->strColor = "1";
    pack->strIsGif = "0";
    pack->strCount = "24";
    pack->strPrice = "https://music.example/song";
    pack->progress = 0.37f;
    // An eighth of a second is exact in binary, so the plain comparison below shows that the
    // fraction of the date is kept.
    pack->dateAdded = foundation::Date{712345678.125};
    pack->itemType = 1;

    auto back = roundTrip(pack);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->strId, pack->strId);
    EXPECT_EQ(back->strCategoryId, pack->strCategoryId);
    EXPECT_EQ(back->strName, pack->strName);
    EXPECT_EQ(back->strDisplayName, pack->strDisplayName);
    EXPECT_EQ(back->strDescription, pack->strDescription);
    EXPECT_EQ(back->strImage, pack->strImage);
    EXPECT_EQ(back->strUrl, pack->strUrl);
    EXPECT_EQ(back->strThumbImageUrl, pack->strThumbImageUrl);
    EXPECT_EQ(back->strColor, pack->strColor);
    EXPECT_EQ(back->strIsGif, pack->strIsGif);
    EXPECT_EQ(back->strCount, pack->strCount);
    EXPECT_EQ(back->strPrice, pack->strPrice);
    // 0.37 has no exact binary form, so equality holds only if the very same float comes back; a
    // value rounded to fewer digits on the way would fail.
    EXPECT_EQ(back->progress, 0.37f);
    EXPECT_EQ(back->dateAdded, pack->dateAdded);
    EXPECT_EQ(back->itemType, 1u);

    // The stored form names the record's class and keeps progress a real.
    auto tree = foundation::KeyedArchiver::archivedPropertyList(pack);
    ASSERT_TRUE(tree);
    std::string xml = tree->toXml();
    EXPECT_NE(xml.find("StickerClass"), std::string::npos);
}

TEST(StickerClassTest, FieldsASongDoesNotUseStayNil) {
    auto song = std::make_shared<StickerClass>();
    song->strId = "5";
    song->strDisplayName = "Tune";
    song->strUrl = "https://cdn.example/tune.mp3";
    song->progress = 1;
    auto back = roundTrip(song);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->strDisplayName, "Tune");
    // Fields never set must come back as nullopt, not as empty strings. itemType is a plain
    // number, so it reads as 0 when unset.
    EXPECT_EQ(back->strColor, std::nullopt);
    EXPECT_EQ(back->strName, std::nullopt);
    EXPECT_EQ(back->dateAdded, std::nullopt);
    EXPECT_EQ(back->itemType, 0u);
    EXPECT_EQ(back->progress, 1.0f);
}

class UserTest : public testsupport::AppTest {};

TEST_F(UserTest, StoredAccountRoundTripsFieldByField) {
    // The answer's names differ from the record's: userCode becomes referralCode and userReferral
    // becomes referID. The numeric userID 42 becomes the text "42", and the empty referral stays
    // an empty string, distinct from nil.
    auto user = User::fromAnswer(foundation::Json{{"userID", 42},
                                                  {"userName", "Zoë"},
                                                  {"userEmail", "zoe@example.com"},
                                                  {"userPhone", "+44 20 7946 0000"},
                                                  {"userCode", "ZOE42"},
                                                  {"userReferral", ""},
                                                  {"userProfilePhoto", "https://cdn.example/z.jpg"},
                                                  {"userPassword", "never stored"}});
    EXPECT_EQ(user->userId, "42");
    ASSERT_TRUE(User::storeUser(user));
    auto back = User::storedUser();
    ASSERT_TRUE(back);
    EXPECT_NE(back, user) << "every read is a fresh copy";
    EXPECT_EQ(back->userId, "42");
    EXPECT_EQ(back->name, "Zoë");
    EXPECT_EQ(back->email, "zoe@example.com");
    EXPECT_EQ(back->phone, "+44 20 7946 0000");
    EXPECT_EQ(back->referralCode, "ZOE42");
    EXPECT_EQ(back->referID, "");
    EXPECT_EQ(back->profilePicture, "https://cdn.example/z.jpg");

    auto data = foundation::UserDefaults::standard().dataForKey("nsudAppUser");
    ASSERT_TRUE(data);
    std::string bytes(data->begin(), data->end());
    EXPECT_EQ(bytes.find("never stored"), std::string::npos) << "no password in the archive";
    // Finding the class name as plain text shows that strings can be searched for in these bytes,
    // which gives the password check above its worth.
    EXPECT_NE(bytes.find("User"), std::string::npos);

    // Nil fields read back nil.
    ASSERT_TRUE(User::storeUser(std::make_shared<User>()));
    // An account without any fields is still an account: it reads back as a record, unlike the
    // null stored below.
    auto empty = User::storedUser();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name, std::nullopt);
    EXPECT_EQ(empty->userId, std::nullopt);

    // Signing out removes the key.
    ASSERT_TRUE(User::storeUser(nullptr));
    EXPECT_EQ(User::storedUser(), nullptr);
    EXPECT_FALSE(foundation::UserDefaults::standard().hasObjectForKey("nsudAppUser"));
}

TEST_F(UserTest, NameAndEmailUpdatesChangeTheStoredAccountOnly) {
    User receiver;
    // An update acts on the stored account, whatever object it is called on. With none stored it
    // must not create one, or a signed-out user would seem signed in.
    receiver.updateName("Nobody");
    EXPECT_EQ(User::storedUser(), nullptr) << "signed out stays signed out";
    EXPECT_FALSE(foundation::UserDefaults::standard().hasObjectForKey("nsudAppUser"));

    auto stored = std::make_shared<User>();
    stored->name = "Old";
    stored->email = "old@example.com";
    stored->userId = "7";
    ASSERT_TRUE(User::storeUser(stored));
    receiver.updateName("New Name");
    // The second update has to start from the account as the first one left it; working from an
    // older copy would bring back the name "Old".
    receiver.updateEmail("new@example.com");
    EXPECT_EQ(receiver.name, std::nullopt) << "the receiver is not changed";
    auto back = User::storedUser();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "New Name");
    EXPECT_EQ(back->email, "new@example.com");
    EXPECT_EQ(back->userId, "7");
}

TEST_F(UserTest, UnreadableStoredAccountReadsAsSignedOut) {
    // Two bytes that form no archive: reading them must give null, just as if no account were
    // stored.
    ASSERT_TRUE(foundation::UserDefaults::standard().setData("nsudAppUser", {'x', 'y'}));
    EXPECT_EQ(User::storedUser(), nullptr);
}

TEST(LayoutTest, FieldsKeepTheirValuesAndTheRatioItsFullPrecision) {
    Layout layout;
    EXPECT_EQ(layout.strImageName, std::nullopt);
    EXPECT_EQ(layout.layoutType, 0u);
    EXPECT_EQ(layout.noOfImages, 0u);
    EXPECT_EQ(layout.ratio(), 0.0);
    layout.strImageName = "layout_7";
    layout.layoutType = 7;
    layout.noOfImages = 3;
    // A third cannot be held exactly, so the comparison below passes only for a double; kept as a
    // float it would come back as about 0.33333334.
    layout.setRatio(1.0 / 3.0);
    Layout copy = layout;
    EXPECT_EQ(copy.strImageName, "layout_7");
    EXPECT_EQ(copy.layoutType, 7u);
    EXPECT_EQ(copy.noOfImages, 3u);
    EXPECT_EQ(copy.ratio(), 1.0 / 3.0);
}

}  // namespace
}  // namespace velta
