// The grid split's posting screen over a real photo library: the tiles in
// posting order, a tap that saves a tile and opens Instagram on it, a
// failed save, Instagram missing, and the credit links.

#include <fstream>

#include "platform/foundation/PercentEncoding.h"
#include "kit/BottomAlertViewController.h"
#include "tools/gridsplit/ImageCutDisplayViewController.h"
#include "tools/gridsplit/ImageCutShareViewController.h"
#include "tools/gridsplit/GridTiles.h"
#include "tests/share/ShareScreenTest.h"

namespace velta::sharetest {
namespace {

const graphics::Color kRed = graphics::Color::rgba(1, 0, 0);
const graphics::Color kBlue = graphics::Color::rgba(0, 0, 1);

// A snapshot whose left third is red and the rest blue.
graphics::ImagePtr redLeftThird(int side, double scale) {
    // With a side of 900 the red covers columns 0 to 299, which is where a three-column grid makes
    // its first cut. Each tile is therefore one solid colour and its centre tells which column it
    // came from.
    auto picture = graphics::Image::filled(side, side, kBlue, scale);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side / 3; ++x) picture->row(y)[x] = kRed.premultipliedPixel();
    picture->markDirty();
    return picture;
}

bool isColour(const graphics::Image& image, graphics::Color c) {
    const auto at = image.colorAt(image.pixelWidth() / 2, image.pixelHeight() / 2);
    return std::abs(at.r - c.r) < 0.02 && std::abs(at.g - c.g) < 0.02 && std::abs(at.b - c.b) < 0.02;
}

// Opens the posting screen without going through the editor, by giving it the two things the
// editor's Done hands over: a snapshot and a layout.
class ImageCutShareScreenTest : public ShareScreenTest {
protected:
    std::shared_ptr<ImageCutShareViewController> pushPosting(graphics::ImagePtr snapshot, size_t layoutRow) {
        auto screen = std::dynamic_pointer_cast<ImageCutShareViewController>(
            ui::ScreenFactory::instantiate("Tools", "ImageCutShareViewController"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // The snapshot and the layout are set before the push, because the screen needs both to
        // build its list of tiles and the tests read that list right after. An unknown layout row
        // makes at() throw.
        screen->originalImage = std::move(snapshot);
        screen->imagCutObject = ImageCutObject::allLayouts().at(layoutRow);
        nav_->pushViewController(screen, true);
        driver_->advance(0.5);
        return screen;
    }
    // Builds a new settings document on each call, so an account named in an earlier call is not
    // carried along. An empty account leaves the key out instead of storing an empty name.
    void setApps(std::vector<std::string> schemes, const std::string& account = "") {
        auto list = foundation::Json::array();
        for (auto& s : schemes) list.push_back(s);
        foundation::Json settings{{"installedApps", list}};
        if (!account.empty()) settings["instagramAccountName"] = account;
        foundation::Settings::setForTesting(settings);
    }
    void tapTile(int number) {
        auto cell = driver_->findByTitle("tile " + std::to_string(number));
        // Tiles are numbered from 1 here, while cellTitle and array count from 0. A failed ASSERT
        // returns from this helper only; the calling test goes on.
        ASSERT_NE(cell, nullptr) << "no cell " << number;
        driver_->tap(cell);
    }
    // Puts an ordinary file where the album's folder belongs, so the folder cannot be created and
    // saving fails in the file system itself. The temporary stream closes at the end of the
    // statement, so the file is there before the screen opens.
    void blockAlbum() { std::ofstream(pictures_ / ShareViewController::kAlbumName) << "not a folder"; }
};

TEST_F(ImageCutShareScreenTest, NineCellsNumberedFromTheBottomRightTile) {
    auto screen = pushPosting(redLeftThird(900, 3), 2);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->array.size(), 9u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(screen->cellTitle(i), std::to_string(i + 1));
    // Posting order: 1 bottom right, 3 bottom left, 9 top left.
    EXPECT_TRUE(isColour(*screen->array[0], kBlue)) << "1 is the bottom-right tile";
    EXPECT_TRUE(isColour(*screen->array[2], kRed)) << "3 is the bottom-left tile";
    EXPECT_TRUE(isColour(*screen->array[8], kRed)) << "9 is the top-left tile";
    EXPECT_EQ(screen->array[0]->pixelWidth(), 300) << "a third of the snapshot's pixels";
}

TEST_F(ImageCutShareScreenTest, ATapSavesTheTileTicksItAndOpensInstagramOnTheEncodedItem) {
    setApps({"instagram"});
    auto screen = pushPosting(redLeftThird(900, 3), 2);
    ASSERT_TRUE(screen);
    tapTile(1);
    // The save answers later, so the file, the tick and the opened address can be checked only
    // once things have settled.
    settle();
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u);
    auto saved = graphics::ImageCodec::decodeFile(files[0]);
    ASSERT_TRUE(saved.image) << saved.error;
    EXPECT_EQ(saved.image->pixelWidth(), 300);
    EXPECT_EQ(saved.image->pixelHeight(), 300);
    EXPECT_TRUE(isColour(*saved.image, kBlue)) << "the bottom-right tile";
    // sharedIndex holds the number of the tile last saved, and the cells before that position show
    // the tick: 1 ticks cell 0 and leaves cell 1 as "2".
    EXPECT_EQ(screen->sharedIndex, 1u);
    EXPECT_EQ(screen->cellTitle(0), ImageCutShareViewController::kTick);
    EXPECT_EQ(screen->cellTitle(1), "2");

    auto urls = openedURLs();
    ASSERT_EQ(urls.size(), 1u);
    const std::string prefix = "instagram://library?LocalIdentifier=";
    // rfind with position 0 looks only at the start of the string, so this checks that the address
    // begins with the prefix. It must hold before substr can cut out the identifier.
    ASSERT_EQ(urls[0].rfind(prefix, 0), 0u) << urls[0];
    const std::string encoded = urls[0].substr(prefix.size());
    EXPECT_EQ(encoded.find_first_of("/&=#?"), std::string::npos) << "the identifier is percent-encoded: " << encoded;
    auto identifier = foundation::percentDecode(encoded);
    ASSERT_TRUE(identifier);
    // Decoding the identifier and looking it up in the library shows that the encoding lost
    // nothing and that the address points to the item just saved. The canonical paths are compared
    // because one file can be spelled in several ways.
    auto assets = photos::PhotoLibrary::shared()->fetchAssetsWithLocalIdentifiers({*identifier});
    ASSERT_EQ(assets.size(), 1u) << "the address names the saved item";
    EXPECT_EQ(fs::canonical(assets[0]->filePath), fs::canonical(files[0]));

    // Number 4 ticks 1 to 4; number 2 afterwards shows numbers from 3 on.
    tapTile(4);
    settle();
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(screen->cellTitle(i) == ImageCutShareViewController::kTick, i < 4) << i;
    // The ticks follow the latest tap, not the highest number reached. After 4, tapping 2 takes
    // the position back, so cell 2 shows "3" again although it was ticked before.
    tapTile(2);
    settle();
    EXPECT_EQ(screen->cellTitle(1), ImageCutShareViewController::kTick);
    EXPECT_EQ(screen->cellTitle(2), "3");
}

TEST_F(ImageCutShareScreenTest, AFailedSaveShowsAToastTicksNothingAndOpensNothing) {
    setApps({"instagram"});
    blockAlbum();
    auto screen = pushPosting(redLeftThird(900, 3), 2);
    ASSERT_TRUE(screen);
    tapTile(3);
    settle();
    EXPECT_EQ(ui::Toast::text(), ShareViewController::kSaveFailed);
    // The position moves only after a successful save. If it moved on the tap, a tile missing from
    // the album would look posted.
    EXPECT_EQ(screen->sharedIndex, 0u);
    for (size_t i = 0; i < 9; ++i) EXPECT_NE(screen->cellTitle(i), ImageCutShareViewController::kTick);
    EXPECT_TRUE(openedURLs().empty());
}

// Without Instagram the tile still reaches the album and is ticked; only
// then is it said that Instagram is not there.
TEST_F(ImageCutShareScreenTest, WithoutInstagramATapSavesAndTicksTheTileThenSaysSo) {
    // The empty list of installed apps is what makes Instagram count as missing. The save must not
    // depend on that: the file, the tick and the toast are all expected from the same tap.
    setApps({});
    auto screen = pushPosting(redLeftThird(900, 3), 2);
    ASSERT_TRUE(screen);
    tapTile(1);
    settle();
    EXPECT_EQ(ui::Toast::text(), "Instagram not installed.");
    EXPECT_EQ(albumFiles().size(), 1u);
    EXPECT_EQ(screen->sharedIndex, 1u);
    EXPECT_EQ(screen->cellTitle(0), ImageCutShareViewController::kTick);
    EXPECT_EQ(screen->cellTitle(1), "2") << "the numbered order stays";
    EXPECT_TRUE(openedURLs().empty());
}

TEST_F(ImageCutShareScreenTest, CreditLinksOpenTheHashtagAndTheEncodedAccount) {
    const struct {
        const char* link;
        bool installed;
        std::string opened;  // empty: nothing opened
        std::string toast;
    } cases[] = {
        {"tag1://", true, "instagram://tag?name=velta", ""},
        {"tag2://", true, "instagram://user?username=our%20team%26co", ""},
        {"tag2://", false, "", "Instagram not installed."},
        {"https://example.invalid", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // The event recorder and the toast are shared by all rounds. Without clearing them, an
        // address or message from one case would be seen in the next.
        sys::EventRecorder::shared().clear();
        ui::Toast::dismiss();
        setApps(c.installed ? std::vector<std::string>{"instagram"} : std::vector<std::string>{}, "our team&co");
        auto screen = pushPosting(redLeftThird(90, 1), 0);
        ASSERT_TRUE(screen);
        // The answer is false for each link, known or not: the screen opens the Instagram address
        // itself, and an unknown link must lead nowhere.
        EXPECT_FALSE(screen->shouldInteractWithURL(*screen->tv, c.link, {})) << "the text view follows no link";
        settle(0.2);
        auto urls = openedURLs();
        if (c.opened.empty()) {
            EXPECT_TRUE(urls.empty());
        } else {
            EXPECT_EQ(urls, std::vector<std::string>{c.opened});
        }
        if (!c.toast.empty()) { EXPECT_EQ(ui::Toast::text(), c.toast); }
    }
}

TEST_F(ImageCutShareScreenTest, TheCreditTextLinksTheAccountAndTheHashtag) {
    setApps({}, "velta.studio");
    auto text = ImageCutShareViewController::creditText(14);
    // The link is read at the first character of the match. The text carries only the short tag1
    // and tag2 addresses, which shouldInteractWithURL turns into Instagram ones when tapped.
    auto mention = text.find("@velta.studio");
    ASSERT_TRUE(mention);
    EXPECT_EQ(text.attributesAt(mention->location).link, "tag2://");
    // The search text ends with the curly quotation mark that follows the hashtag in the sentence,
    // so the match is tied to that exact place.
    auto tag = text.find("#velta\u201c");
    ASSERT_TRUE(tag);
    EXPECT_EQ(text.attributesAt(tag->location).link, "tag1://");
}

// The preview shows the grid order again although the list is reversed;
// the hashtag groups open on the stack; Done asks, then returns home.
TEST_F(ImageCutShareScreenTest, PreviewHashtagsAndDone) {
    auto screen = pushPosting(graphics::Image::filled(600, 1000, kBlue, 2), 4);  // "3 X 5"
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->array.size(), 15u);
    screen->previewClicked();
    driver_->advance(1);
    auto preview = std::dynamic_pointer_cast<ImageCutDisplayViewController>(driver_->topViewController());
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->array.size(), 15u);
    // These compare pointers, so the preview must show the very tiles of the posting list turned
    // round, not a second cut of the snapshot.
    EXPECT_EQ(preview->array.front(), screen->array.back()) << "the top-left tile first";
    EXPECT_EQ(preview->array.back(), screen->array.front());
    preview->dismiss();
    driver_->advance(1);
    EXPECT_FALSE(std::dynamic_pointer_cast<ImageCutDisplayViewController>(driver_->topViewController())) << "closed";

    screen->hashManager();
    driver_->advance(1);
    ASSERT_TRUE(nav_->topViewController());
    EXPECT_STREQ(nav_->topViewController()->className(), "HashTagViewController");
    // The hashtag screen is popped so that the posting screen is on top again when Done is
    // pressed.
    nav_->popViewController(false);
    driver_->advance(1);

    screen->doneClicked();
    driver_->advance(1);
    auto sheet = std::dynamic_pointer_cast<BottomAlertViewController>(driver_->topViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->lblTitle->text(), ImageCutShareViewController::kEndQuestion);
    driver_->tap(driver_->findByTitle("Yes"));
    driver_->advance(2);
    EXPECT_EQ(nav_->topViewController(), home_);
}

}  // namespace
}  // namespace velta::sharetest
