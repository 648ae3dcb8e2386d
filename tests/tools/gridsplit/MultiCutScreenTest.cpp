// The batch editing screen on real library photos: badges and deleting,
// the ratio's tile shapes, choices kept by category name, and Save through
// the real album with one library item gone.

#include <gtest/gtest.h>

#include "kit/ImageOrderCollectionViewCell.h"
#include "kit/PhotoEffects.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "tests/editors/photo/PhotoEditorFixture.h"
#include "tools/gridsplit/MultiCutViewController.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using graphics::Color;

// Runs each test against a photo library of its own, kept in a temporary folder. files_ holds the
// paths of the photos written, so that a test can remove a file while the screen still holds its
// asset, just as if another program had deleted it.
class MultiCutScreenTest : public phototest::PhotoEditorTest {
protected:
    void SetUp() override {
        PhotoEditorTest::SetUp();
        pictures_ = tempDir_.path() / "Pictures";
        fs::create_directories(pictures_);
        fs::create_directories(tempDir_.path() / "Videos");
        // The shared library must point at these folders before libraryPhotos() writes and
        // fetches, or the fetch would look elsewhere.
        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{pictures_, tempDir_.path() / "Videos"});
        ASSERT_TRUE(photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized));
    }
    void TearDown() override {
        // The folders are set through a static call and outlive the fixture, so they are reset
        // here. A later test would otherwise look into this test's temporary folder.
        photos::PhotoLibrary::setSharedFolders(std::nullopt);
        PhotoEditorTest::TearDown();
    }
    // `count` photos, photo i of grey level (i + 1) / 10, 60 x 30 pixels.
    std::vector<photos::AssetPtr> libraryPhotos(size_t count) {
        std::vector<std::string> ids;
        // One test may call open() several times; the list must then hold the paths of the latest
        // round only, because the loop below matches assets against it.
        files_.clear();
        for (size_t i = 0; i < count; ++i) {
            files_.push_back(pictures_ / ("p" + std::to_string(i) + ".jpg"));
            // The levels 0.1, 0.2, 0.3 differ from photo to photo, so a test can tell from a pixel
            // which photo was drawn or saved.
            EXPECT_TRUE(graphics::ImageCodec::writeJPEG(
                *graphics::Image::filled(60, 30, Color::white(double(i + 1) / 10)), files_.back(), 0.95));
        }
        auto all = photos::PhotoLibrary::shared()->fetchAssets();
        std::vector<photos::AssetPtr> out;
        // The outer loop runs over the files, so the result has the order p0, p1, p2 whatever
        // order the library lists its assets in. fs::equivalent compares the files themselves, so
        // two spellings of one path still match.
        for (const auto& file : files_)
            for (const auto& asset : all)
                if (fs::equivalent(asset->filePath, file)) out.push_back(asset);
        EXPECT_EQ(out.size(), count);
        return out;
    }
    std::shared_ptr<MultiCutViewController> open(size_t count) {
        auto screen = std::dynamic_pointer_cast<MultiCutViewController>(
            ui::ScreenFactory::instantiate("Tools", "MultiCutViewController"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // The photos are handed over before the push, so the screen already has them when it loads
        // and lays out its grid.
        screen->setArrayImages(libraryPhotos(count));
        nav_->pushViewController(screen, true);
        driver_->advance(1);
        return screen;
    }
    // Item 0 is the add tile, so photo i sits in item i + 1. The result is null when there is no
    // cell there or it is of another class.
    std::shared_ptr<ImageOrderCollectionViewCell> tile(MultiCutViewController& screen, int item) {
        return std::dynamic_pointer_cast<ImageOrderCollectionViewCell>(screen.cv->cellForItem({0, item}));
    }
    fs::path pictures_;
    std::vector<fs::path> files_;
};

TEST_F(MultiCutScreenTest, BadgesShowFromThreePhotosAndDeletingKeepsTwo) {
    struct Case {
        size_t photos;
        bool badges;
        size_t afterDelete;
    };
    for (const Case c : {Case{1, false, 1}, Case{2, false, 2}, Case{3, true, 2}}) {
        SCOPED_TRACE(c.photos);
        auto screen = open(c.photos);
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->cv->numberOfItems(0), int(c.photos) + 1) << "the add tile first";
        auto first = tile(*screen, 1);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->btnDelete->isHidden(), !c.badges);
        ASSERT_TRUE(first->imgView->image()) << "the photo is drawn in its tile";
        const auto second = screen->arrayImages.size() > 1 ? screen->arrayImages[1] : nullptr;
        // The argument is an item number: 1 is the first photo, arrayImages[0], so the former
        // second photo must come to the front. With one or two photos the call is made although
        // the badge is hidden, which shows that deleteImage itself refuses to go below two.
        screen->deleteImage(1);
        driver_->advance(1);
        EXPECT_EQ(screen->arrayImages.size(), c.afterDelete);
        if (c.afterDelete < c.photos) {
            EXPECT_EQ(screen->arrayImages.front(), second) << "the tapped photo went";
            EXPECT_TRUE(tile(*screen, 1)->btnDelete->isHidden()) << "two left: no badges";
        }
        nav_->popViewController(false);
        driver_->advance(1);
    }
}

TEST_F(MultiCutScreenTest, ATileWhosePhotoCannotBeFetchedShowsNoOtherPhoto) {
    auto screen = open(3);
    ASSERT_TRUE(screen);
    // The tile must have a picture first; otherwise its absence at the end would prove nothing
    // about the deleted file.
    ASSERT_TRUE(tile(*screen, 1) && tile(*screen, 1)->imgView->image());
    fs::remove(files_[0]);
    screen->selectRatio(0);  // every tile is drawn again, in reused cells
    driver_->advance(1);
    ASSERT_TRUE(tile(*screen, 1) && tile(*screen, 2));
    EXPECT_FALSE(tile(*screen, 1)->imgView->image());
    // The neighbour still has its file, so its picture shows that the redraw took place and that
    // only the missing photo was left out.
    EXPECT_TRUE(tile(*screen, 2)->imgView->image());
}

TEST_F(MultiCutScreenTest, TilesTakeTheRatioChosenAtOnce) {
    auto screen = open(3);
    ASSERT_TRUE(screen);
    struct Case {
        const char* name;
        int columns;
    };
    for (const Case c : {Case{"16:9", 2}, Case{"9:16", 3}, Case{"1:1", 3}}) {
        SCOPED_TRACE(c.name);
        size_t row = 0;
        while (row < BatchPicture::ratios().size() && BatchPicture::ratios()[row].name != c.name) ++row;
        screen->selectRatio(row);
        driver_->advance(1);
        auto first = screen->cv->cellForItem({0, 1});
        auto second = screen->cv->cellForItem({0, 2});
        ASSERT_TRUE(first && second);
        const auto frame = first->frame();
        // Tile sides are cut to whole points, so the ratio is only close. For a grid 370 wide,
        // 16:9 in two columns gives 180 x 101, which is 1.782 instead of 1.778.
        EXPECT_NEAR(frame.width() / frame.height(), BatchPicture::ratios()[row].value(), 0.05);
        // Item 1 and 2 share a row only with three columns (item 0 is the add tile).
        EXPECT_EQ(second->frame().minY() == frame.minY(), c.columns == 3);
        // The gaps of 10 points are taken off before dividing: 370 wide with three columns gives
        // (370 - 20) / 3 = 116.67, so 116.
        EXPECT_NEAR(frame.width(), std::floor((screen->cv->frame().width() - (c.columns - 1) * 10.0) / c.columns), 1);
    }
}

TEST_F(MultiCutScreenTest, ChoicesFollowTheCategoryNameWhenThePackListChanges) {
    auto screen = open(3);
    ASSERT_TRUE(screen);
    screen->showFilterOption();
    driver_->advance(1);
    // The effects must come first in the list, because the next call picks the category by
    // position 0.
    ASSERT_EQ(PackCategoryStrip::nameAt(screen->arrayFilterCategory, 0), PhotoEffects::kCategory);
    screen->selectFilterCategory(0);
    screen->selectFilterItem(3);  // colour invert
    screen->doneFilterClick();
    driver_->advance(1);
    auto look = screen->currentLook(true);
    EXPECT_EQ(look.filterCategory, PhotoEffects::kCategory);
    EXPECT_EQ(look.filterRow, 3);
    // The tile shows the inverted photo: grey 0.1 becomes 0.9.
    auto shown = tile(*screen, 1)->imgView->image();
    ASSERT_TRUE(shown);
    EXPECT_GT(shown->colorAt(shown->pixelWidth() / 2, shown->pixelHeight() / 2).r, 0.8);

    // A pack installed meanwhile: the list grows, the choice stays by name,
    // and a pack's row 3 is never taken for an effect.
    const auto before = screen->arrayFilterCategory.size();
    // The new category goes into the database behind the screen's back; the screen takes it up
    // when showFilterOption() reads the list again.
    DBController::addFilterCategoryWithName("AANEW");
    screen->showFilterOption();
    driver_->advance(1);
    EXPECT_EQ(screen->arrayFilterCategory.size(), before + 1);
    EXPECT_EQ(screen->currentLook(true).filterCategory, PhotoEffects::kCategory);
    // Looked up by name again, since positions may have moved. The fallback 0 is also the position
    // of the effects, so the assertion below rules out both a missing COLOR and a mix-up with
    // EFFECT.
    const size_t pack = PackCategoryStrip::position(screen->arrayFilterCategory, "COLOR").value_or(0);
    ASSERT_GT(pack, 0u);
    screen->selectFilterCategory(pack);
    screen->selectFilterItem(3);
    look = screen->currentLook(true);
    EXPECT_EQ(look.filterCategory, "COLOR");
    // Row 3 was colour invert a moment ago; under COLOR the same number has to mean the pack's own
    // third row.
    EXPECT_FALSE(PhotoEffects::isFilterEffect(look.filterCategory, look.filterRow));
    EXPECT_TRUE(look.lookup) << "the pack's lookup picture is taken";
}

TEST_F(MultiCutScreenTest, SaveSkipsADeletedItemReportsItAndLeaves) {
    foundation::UserDefaults::standard().setInteger("ImageQuality", 1);
    auto screen = open(3);
    ASSERT_TRUE(screen);
    screen->showBackgroundOption();
    driver_->advance(1);
    screen->selectBackgroundCategory(*PackCategoryStrip::position(screen->arrayBackgroundCategory, "BLUR"));
    screen->doneBackgroundClick();
    driver_->advance(1);
    // Removed after the screen took its assets, so the second photo is still in the list of three
    // and fails only when the export tries to read it.
    fs::remove(files_[1]);
    driver_->tap(screen->btnSave);
    // Saving starts only after this delay, so the clock has to pass it before the wait below can
    // see any result.
    driver_->advance(BatchExport::kStartDelay);
    // Saving hands its answers back from the library's own thread.
    EXPECT_TRUE(loop().runUntil([&] { return nav_->topViewController() != screen; }, 120));
    driver_->advance(1);
    EXPECT_NE(nav_->topViewController(), screen) << "the screen left";
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(ui::Toast::text(), "1 of 3 pictures could not be saved.");
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(pictures_ / "Ridud Uvudar")) saved.push_back(entry.path());
    // A directory is listed in no fixed order. Sorting by name restores the order of saving, on
    // which the grey levels expected below depend.
    std::sort(saved.begin(), saved.end());
    ASSERT_EQ(saved.size(), 2u);
    const double scale = foundation::Device::current().scale;
    for (size_t k = 0; k < saved.size(); ++k) {
        auto picture = graphics::ImageCodec::decodeFile(saved[k]).image;
        ASSERT_TRUE(picture);
        // Quality 1 at "1:1": 1024 points square at the screen's scale.
        EXPECT_EQ(picture->pixelWidth(), int(1024 * scale));
        EXPECT_EQ(picture->pixelHeight(), int(1024 * scale));
        const double grey = k == 0 ? 0.1 : 0.3;  // photos 1 and 3, in order
        EXPECT_NEAR(picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2).r, grey, 0.03);
        // A 60 x 30 photo fitted into a square covers only the middle half of its height, rows 256
        // to 768 of 1024, so row 5 lies in the top band. Blurring an even grey leaves it the same
        // grey, so the band must match the photo.
        EXPECT_NEAR(picture->colorAt(picture->pixelWidth() / 2, 5).r, grey, 0.05) << "a blurred band, not white";
    }
}

}  // namespace
}  // namespace velta
