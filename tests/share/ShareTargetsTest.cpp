// The share targets on a picture: what each hands to the other apps and the
// pasteboard, the installed-app checks, and the Instagram link.

#include "editors/photo/ImageEditorViewController.h"
#include "model/EditFeatures.h"
#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "share/AssetScheduling.h"
#include "share/OriginalImageTaking.h"
#include "share/ShareLinks.h"
#include "tools/gridsplit/ImageCutViewController.h"
#include "tests/share/ShareScreenTest.h"

namespace velta::sharetest {
namespace {

class ShareTargetsTest : public ShareScreenTest {
protected:
    // The tests both read this path and block it with a folder, so it has to match the path the
    // screen writes to.
    fs::path handoffFile() { return container().documents() / "whatsAppTmp.wai"; }
};

std::vector<std::string> titles(const ShareViewController& screen) {
    std::vector<std::string> list;
    // An entry without a title is kept as an empty string, so it shows up as a mismatch in the
    // list instead of disappearing.
    for (const auto& item : screen.arrayVideos) list.push_back(item->strEditFeatureTitle.value_or(""));
    return list;
}

TEST_F(ShareTargetsTest, PictureHasEightTargetsWithGridThirdAMovieSeven) {
    auto picture = pushPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(titles(*picture), (std::vector<std::string>{"Save", "Schedule", "Grid", "Instagram", "Facebook",
                                                           "WhatsApp", "Messenger", "More"}));
    EXPECT_FALSE(picture->btnGrid->isHidden());
    auto movie = push([&](ShareViewController& s) {
        // The local variable `picture` hides the fixture's function of the same name, so the call
        // has to be qualified.
        s.videoThumbImage = ShareScreenTest::picture();
        // No file is made at this path; the test looks only at the list of targets and the Grid
        // button. The flag below keeps the automatic save from trying to store it.
        s.finalVideoURL = tempDir_ / "clip.mov";
        s.shouldStopAutoSave = true;
    });
    ASSERT_TRUE(movie);
    EXPECT_EQ(titles(*movie),
              (std::vector<std::string>{"Save", "Schedule", "Instagram", "Facebook", "WhatsApp", "Messenger", "More"}));
    EXPECT_TRUE(movie->btnGrid->isHidden());
}

bool overlaps(const foundation::Rect& a, const foundation::Rect& b) {
    // The comparisons are strict, so rectangles that only touch do not overlap: with x ranges 0 to
    // 10 and 10 to 20, 10 < 10 is false.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The Grid and Schedule buttons cover no part of the picture and no other
// header control, stay on the screen, and step aside while the caption is
// edited.
TEST_F(ShareTargetsTest, GridAndScheduleButtonsLeaveThePictureClear) {
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    auto* root = screen->view().get();
    // Controls may sit in different parent views, so their bounds are converted to the root view's
    // coordinates before they are compared.
    auto inRoot = [root](const ui::View& v) { return v.convertRectTo(v.bounds(), root); };
    const auto picture = inRoot(*screen->imgPreview);
    const auto bounds = root->bounds();
    for (const auto& button : {screen->btnGrid, screen->btnSchedule}) {
        const auto frame = inRoot(*button);
        EXPECT_FALSE(overlaps(frame, picture)) << button->accessibilityLabel();
        EXPECT_TRUE(frame.minX() >= 0 && frame.maxX() <= bounds.width() && frame.minY() >= 0)
            << button->accessibilityLabel();
        for (const auto& other : {screen->btnHome, screen->btnBack, screen->btnEdit})
            EXPECT_FALSE(overlaps(frame, inRoot(*other))) << button->accessibilityLabel();
    }
    EXPECT_FALSE(overlaps(inRoot(*screen->btnGrid), inRoot(*screen->btnSchedule)));

    ASSERT_TRUE(screen->txtCaption->becomeFirstResponder());
    // Half a second lets the buttons finish changing before they are looked at.
    driver_->advance(0.5);
    // A button counts as out of the way when it takes no touches or is practically invisible;
    // either one is enough. The check after editing is stricter and wants both touches and full
    // alpha back.
    for (const auto& button : {screen->btnGrid, screen->btnSchedule})
        EXPECT_FALSE(button->isUserInteractionEnabled() && button->alpha() > 0.01) << button->accessibilityLabel();
    screen->txtCaption->resignFirstResponder();
    driver_->advance(0.5);
    for (const auto& button : {screen->btnGrid, screen->btnSchedule})
        EXPECT_TRUE(button->isUserInteractionEnabled() && button->alpha() == 1) << button->accessibilityLabel();
}

TEST_F(ShareTargetsTest, WhatsAppWritesItsHandOffFileAndRecordsTheHandOff) {
    installApps({"whatsapp"});
    auto screen = pushPicture([](ShareViewController& s) { s.videoThumbImage = picture(120, 80); });
    ASSERT_TRUE(screen);
    tapTarget("WhatsApp");
    settle(0.3);
    auto decoded = graphics::ImageCodec::decodeFile(handoffFile());
    ASSERT_TRUE(decoded.image) << "Documents/whatsAppTmp.wai holds the picture as JPEG";
    EXPECT_EQ(decoded.image->pixelWidth(), 120);
    auto bytes = foundation::readFile(handoffFile()).value_or("");
    // The file's extension does not say JPEG, so the format is taken from its bytes.
    EXPECT_EQ(graphics::ImageCodec::sniff(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              graphics::ImageFormat::JPEG);
    auto handoffs = sys::DocumentHandoff::handoffs();
    ASSERT_EQ(handoffs.size(), 1u);
    EXPECT_EQ(handoffs[0].source, handoffFile());
    // A picture goes out under a different type than a movie, which is handed off as
    // "net.whatsapp.movie".
    EXPECT_EQ(handoffs[0].typeIdentifier, "net.whatsapp.image");
    EXPECT_EQ(analyticsNames(), std::vector<std::string>{"Image Share To WhatsApp"});
}

TEST_F(ShareTargetsTest, WhatsAppStopsWhenItCannotHandOff) {
    struct Case {
        const char* name;
        bool installed;
        bool blockFile;  // a folder where the hand-off file goes
        const char* toast;
    };
    const Case cases[] = {
        {"not installed", false, false, "WhatsApp not installed."},
        {"file not written", true, true, ShareViewController::kHandoffFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case, so each round clears the hand-offs itself.
        sys::DocumentHandoff::clear();
        installApps(c.installed ? std::vector<std::string>{"whatsapp"} : std::vector<std::string>{});
        std::error_code ec;
        // Removes whatever sits at the path, file or folder, so a case does not depend on what the
        // one before it left.
        fs::remove_all(handoffFile(), ec);
        // The folder is given a child because an empty folder could be removed or replaced by a
        // simple file operation, and the write might then succeed.
        if (c.blockFile) fs::create_directories(handoffFile() / "inside");
        auto screen = pushPicture();
        ASSERT_TRUE(screen);
        tapTarget("WhatsApp");
        settle(0.2);
        EXPECT_TRUE(ui::Toast::isVisible());
        EXPECT_EQ(ui::Toast::text(), c.toast);
        EXPECT_TRUE(sys::DocumentHandoff::handoffs().empty()) << "nothing is handed off";
        nav_->popViewController(false);
        // The toast holds touches while it shows, so it has to be gone before the next round taps
        // its target.
        settle(2.5);
    }
}

TEST_F(ShareTargetsTest, InstagramLinkPercentEncodesTheLocalIdentifier) {
    // The identifier is encoded as a single query value. In "a&b=c#d e" the & and = would
    // otherwise start another parameter and the # would cut the link off; the space becomes %20,
    // not a plus sign. Letters, digits and the hyphen stay as they are, and an empty identifier
    // still gives a well-formed link.
    const std::pair<const char*, const char*> cases[] = {
        {"4F1C-99/L0/001", "instagram://library?LocalIdentifier=4F1C-99%2FL0%2F001"},
        {"a&b=c#d e", "instagram://library?LocalIdentifier=a%26b%3Dc%23d%20e"},
        {"", "instagram://library?LocalIdentifier="},
    };
    for (auto [id, link] : cases) EXPECT_EQ(ShareLinks::instagramLibrary(id), link) << id;
    foundation::Settings::setForTesting(foundation::Json{{"instagramAppURL", "ig-test://"}});
    EXPECT_EQ(ShareLinks::instagramLibrary("x/y"), "ig-test://library?LocalIdentifier=x%2Fy");
}

TEST_F(ShareTargetsTest, InstagramSavesFirstOnceThenOpensTheLibraryPage) {
    // With the automatic save off, a file in the album can only come from the Instagram tap.
    setAutoSave(false);
    installApps({"instagram"});
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    tapTarget("Instagram");
    settle(1.5);
    ASSERT_EQ(albumFiles().size(), 1u);
    // An empty identifier would make the expected link end in "=", and the comparison below would
    // prove nothing about the saved item.
    ASSERT_FALSE(screen->finalLocalIdentifier.empty());
    auto expected = ShareLinks::instagramLibrary(screen->finalLocalIdentifier);
    EXPECT_EQ(openedURLs(), std::vector<std::string>{expected});
    EXPECT_NE(expected.find("%2F"), std::string::npos) << "the library's identifiers hold a slash";
    EXPECT_EQ(screen->saveRowTitle(), "Save") << "saving for Instagram does not animate the Save row";

    // The first save's identifier is used again and the same link is opened a second time. This
    // differs from the Save row, where a further tap stores another copy.
    tapTarget("Instagram");
    settle(1.5);
    EXPECT_EQ(albumFiles().size(), 1u) << "the second tap does not save again";
    EXPECT_EQ(openedURLs(), (std::vector<std::string>{expected, expected}));
}

TEST_F(ShareTargetsTest, InstagramNotInstalledSavesNothing) {
    setAutoSave(false);
    installApps({});
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    tapTarget("Instagram");
    settle(1);
    EXPECT_EQ(ui::Toast::text(), "Instagram not installed.");
    // The installed-app check comes before the save, so a missing Instagram leaves no picture
    // behind in the album.
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_TRUE(openedURLs().empty());
}

TEST_F(ShareTargetsTest, EveryTargetCopiesTheCreditLineAndTheCaption) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Edited with @velta.app #velta"},
        {"two words", "Edited with @velta.app #velta two words"},
    };
    installApps({});
    for (auto [caption, copied] : cases) {
        SCOPED_TRACE(caption);
        // Without this the text copied in the previous round could satisfy the check.
        sys::Pasteboard::general().clear();
        auto screen = pushPicture();
        ASSERT_TRUE(screen);
        // For the empty case the field is left untouched, so the credit line must come out alone,
        // with no trailing space. "two words" is added after one space.
        if (*caption) screen->txtCaption->setText(caption);
        tapTarget("Messenger");
        // Read straight after the tap, without settle(), so the copy has to be made while the tap
        // is being handled and may not wait for later work.
        EXPECT_EQ(sys::Pasteboard::general().string().value_or(""), copied);
        nav_->popViewController(false);
        settle(0.5);
    }
    // The product's account is a setting.
    foundation::Settings::setForTesting(foundation::Json{{"instagramAccountName", "someone"}});
    // The placeholder counts as no caption and must not reach the pasteboard. The setting changes
    // only the account, from "@velta.app" to "@someone"; the hashtag stays.
    EXPECT_EQ(ShareCaption::pasteboardText(ShareCaption::kPlaceholder), "Edited with @someone #velta");
}

TEST_F(ShareTargetsTest, FacebookMessengerAndMoreOpenTheirSheets) {
    installApps({});
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    tapTarget("Facebook");
    settle(0.2);
    EXPECT_EQ(ui::Toast::text(), "Facebook not installed.") << "the share still goes ahead";
    settle(2.5);  // the toast holds touches while it shows
    tapTarget("Messenger");
    // Nothing closes the Facebook sheet in between, so both sheets are still listed, in the order
    // they were opened.
    auto sheets = sys::ShareSheet::shared().openSheets();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].service, sys::ShareService::Facebook);
    EXPECT_EQ(sheets[1].service, sys::ShareService::Messenger);
    for (const auto& sheet : sheets) {
        ASSERT_EQ(sheet.items.size(), 1u);
        // Compares pointers: the sheet gets the very image the screen holds, not a re-encoded
        // copy.
        EXPECT_EQ(sheet.items[0].image, screen->videoThumbImage);
    }
    tapTarget("More");
    settle(1);
    // Asks the driver for the top screen instead of nav_, so the check does not depend on the
    // sheet being pushed on the navigation stack.
    auto top = driver_->topViewController();
    ASSERT_TRUE(top);
    EXPECT_STREQ(top->className(), "ActivityViewController");
    // The names are compared letter for letter, "Messanger" included, so a changed spelling in the
    // recorded event fails this test.
    EXPECT_EQ(analyticsNames(), (std::vector<std::string>{"Image Share To Facebook", "Image Share To Messanger",
                                                          "Image Share To Other"}));
}

// Schedule saves the picture first and hands its library item to the post
// screen.
TEST_F(ShareTargetsTest, ScheduleOpensThePostScreenWithTheSavedItem) {
    setAutoSave(false);
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    tapTarget("Schedule");
    // The post screen opens only after the library has answered, so background work has to run
    // here as well as the clock.
    settle(1.5);
    auto top = nav_->topViewController();
    ASSERT_TRUE(top);
    EXPECT_STREQ(top->className(), "NewInstagramPostViewController");
    EXPECT_TRUE(screen->finalAsset);
    EXPECT_EQ(albumFiles().size(), 1u);
}

// A window point over the info text's link to `url`.
std::optional<foundation::Point> linkPoint(ui::TestDriver& driver, ui::TextView& text, const std::string& url) {
    // Only linkAt knows where the link was laid out, so the text is probed row by row every 2
    // points, starting 1 point inside the edge. A width of 100 gives x = 1, 3, up to 99. The hit
    // is converted to window coordinates because the driver taps there.
    auto b = text.bounds();
    for (double y = b.minY() + 1; y < b.maxY(); y += 2)
        for (double x = b.minX() + 1; x < b.maxX(); x += 2)
            if (auto link = text.linkAt({x, y}); link && link->url == url)
                return text.convertPointTo({x, y}, driver.window().get());
    // Without such a link the caller's ASSERT_TRUE(point) stops the test before it taps.
    return std::nullopt;
}

TEST_F(ShareTargetsTest, InfoLinksOpenInstagramsHashtagAndAccountPages) {
    struct Case {
        const char* link;
        bool installed;
        std::vector<std::string> opened;
        const char* toast;
    };
    // The part before the colon picks the page and the rest is the name: "tag1:velta" leads to the
    // hashtag page, "tag2:velta.app" to the account page.
    const Case cases[] = {
        {"tag1:velta", true, {"instagram://tag?name=velta"}, ""},
        {"tag2:velta.app", true, {"instagram://user?username=velta.app"}, ""},
        {"tag1:velta", false, {}, "Instagram not installed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // The recorder still holds the link from the round before, and openedURLs() is compared as
        // a whole list.
        sys::EventRecorder::shared().clear();
        installApps(c.installed ? std::vector<std::string>{"instagram"} : std::vector<std::string>{});
        auto screen = pushPicture([](ShareViewController& s) { s.shouldStopAutoSave = true; });
        ASSERT_TRUE(screen);
        auto point = linkPoint(*driver_, *screen->txtInfo, c.link);
        ASSERT_TRUE(point);
        driver_->tap(*point);
        settle(0.2);
        EXPECT_EQ(openedURLs(), c.opened) << "the text view never opens the link itself";
        // An empty string means the toast is not checked in that case; it does not assert that
        // none is shown.
        if (*c.toast) {
            EXPECT_EQ(ui::Toast::text(), c.toast);
        }
        nav_->popViewController(false);
        // Lets the toast of this round go away, as it would hold the next round's tap.
        settle(2.5);
    }
}

TEST_F(ShareTargetsTest, RatingTheAppOpensItsReviewPage) {
    foundation::Settings::setForTesting(foundation::Json{{"appStoreReviewURL", "store-test://review/velta"}});
    auto screen = pushPicture([](ShareViewController& s) { s.shouldStopAutoSave = true; });
    ASSERT_TRUE(screen);
    // Rules out that showing the screen opens the page by itself, so the link found below comes
    // from the tap.
    EXPECT_TRUE(openedURLs().empty());
    driver_->tap(driver_->findByTitle("Rate Velta"));
    EXPECT_EQ(openedURLs(), std::vector<std::string>{"store-test://review/velta"});
}

// Stand-ins for the post scheduler and the grid split, registered only
// while a test wants them (made as nothing otherwise, as if unregistered).
class FakePostScreen : public ui::ViewController, public AssetScheduling {
public:
    const char* className() const override { return "NewInstagramPostViewController"; }
    // Keeps the item it is given, so the test can compare it with the one the share screen saved.
    void setAsset(photos::AssetPtr a) override { asset = std::move(a); }
    photos::AssetPtr asset;
};

struct LaterScreens {
    LaterScreens() {
        active() = true;
        // The function captures nothing and reads only the static flag, so it can stay registered
        // after this object is destroyed.
        ui::ScreenFactory::registerScreen("Tools", "NewInstagramPostViewController", [] {
            return active() ? std::make_shared<FakePostScreen>() : nullptr;
        });
    }
    ~LaterScreens() { active() = false; }
    static bool& active() {
        static bool on = false;
        return on;
    }
};

TEST_F(ShareTargetsTest, ScheduleAndGridHandTheirScreensTheResult) {
    LaterScreens later;
    setAutoSave(false);
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    tapTarget("Grid");
    // Advancing the clock is enough here: the grid split takes the picture from the screen and
    // does not wait for a save.
    driver_->advance(1);
    auto grid = std::dynamic_pointer_cast<ImageCutViewController>(nav_->topViewController());
    ASSERT_TRUE(grid) << "the grid split opens on the picture";
    // Pointers are compared, so the grid split must receive the screen's own image and not a
    // scaled copy.
    EXPECT_EQ(grid->originalImage, screen->videoThumbImage);
    // Returns to the share screen, whose Schedule target is tapped next.
    nav_->popViewController(false);
    driver_->advance(1);

    tapTarget("Schedule");
    settle(1.5);
    auto post = std::dynamic_pointer_cast<FakePostScreen>(nav_->topViewController());
    ASSERT_TRUE(post) << "the picture is saved first, then the post screen opens";
    ASSERT_TRUE(post->asset);
    // The post screen gets the same library item the share screen keeps as its result, and the
    // single file below shows that it was saved once.
    EXPECT_EQ(post->asset, screen->finalAsset);
    EXPECT_EQ(albumFiles().size(), 1u);

    // A share screen shown above the post screen hides its Schedule button.
    auto above = pushPicture([](ShareViewController& s) { s.shouldStopAutoSave = true; });
    ASSERT_TRUE(above);
    EXPECT_TRUE(above->btnSchedule->isHidden());
    // The button is hidden only on the new screen. The one below the post screen, already loaded,
    // keeps its own.
    EXPECT_FALSE(screen->btnSchedule->isHidden());
}

TEST_F(ShareTargetsTest, EditOpensThePhotoEditorOnThePictureAtMost1024Wide) {
    auto screen = pushPicture([](ShareViewController& s) {
        s.videoThumbImage = picture(3000, 2000);
        s.shouldStopAutoSave = true;
    });
    ASSERT_TRUE(screen);
    driver_->tap(driver_->findByTitle("Edit"));
    driver_->advance(1);
    auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(nav_->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->image);
    // Width is brought down to 1024 and height follows in proportion: 2000 * 1024 / 3000 = 682.67,
    // rounded to 683.
    EXPECT_EQ(editor->image->size(), (foundation::Size{1024, 683}));
}

}  // namespace
}  // namespace velta::sharetest
