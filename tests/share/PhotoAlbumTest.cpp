// The photo album screen: the album's photos newest first in a pager with
// a thumbnail strip, selection both ways, the bars, and sharing the shown
// picture without saving it again.

#include <chrono>

#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "share/PhotoAlbumViewController.h"
#include "share/SlideCollectionViewCell.h"
#include "tests/share/ShareScreenTest.h"
#include "tests/support/TestColors.h"

namespace velta::sharetest {
namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

// Fills an album folder with one-colour photos of known age, opens the album screen on it and
// drives it by taps and drags. The colours identify the page on show, and the ages fix the order
// the pager must use. Tests write their photos first and then call open(), which pushes the screen
// and lets it settle. After each gesture they settle again before reading the selected index, the
// visible page and the thumbnail widths, which must agree.
class PhotoAlbumTest : public ShareScreenTest {
protected:
    // Writes a photo into the album folder, `age` seconds old.
    void addPhoto(const std::string& name, int w, int h, graphics::Color color, int age) {
        auto folder = pictures_ / PhotoAlbumViewController::kAlbumName;
        fs::create_directories(folder);
        auto png = graphics::ImageCodec::encodePNG(*graphics::Image::filled(w, h, color));
        ASSERT_TRUE(png);
        auto file = folder / name;
        ASSERT_TRUE(foundation::writeFileAtomically(
            file, std::string_view(reinterpret_cast<const char*>(png.bytes.data()), png.bytes.size())));
        // Files written one after another could carry nearly equal times, so the modification time
        // is set explicitly. A larger age means an older photo and a later place in the pager.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }

    std::shared_ptr<PhotoAlbumViewController> open() {
        auto screen = std::dynamic_pointer_cast<PhotoAlbumViewController>(
            ui::ScreenFactory::instantiate("Comman", "PhotoAlbumViewController"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        nav_->pushViewController(screen, false);
        settle(1);
        return screen;
    }

    graphics::ImagePtr shownPicture(const PhotoAlbumViewController& screen) {
        // Reads the first visible item, so call it once the pager is at rest; in mid-swipe two
        // pages may be visible. The result is null when no page is visible, the cell is of another
        // type or it has no picture.
        auto visible = screen.cv->indexPathsForVisibleItems();
        if (visible.empty()) return nullptr;
        auto cell = std::dynamic_pointer_cast<SlideCollectionViewCell>(screen.cv->cellForItem(visible.front()));
        return cell ? cell->img->image() : nullptr;
    }
    double thumbWidth(const PhotoAlbumViewController& screen, int item) {
        auto attributes = screen.cvThumb->layoutAttributesForItem({0, item});
        // An item without layout attributes gives -1, which equals no real width, so the
        // comparison fails instead of dereferencing null.
        return attributes ? attributes->frame.size.width : -1;
    }
};

TEST_F(PhotoAlbumTest, ThumbnailWidths) {
    struct Case {
        bool selected;
        int w, h;
        double width;
    };
    // An unselected thumbnail is as wide as the strip is high. A selected one follows the
    // picture's shape plus 40: 60 * 400/200 + 40 = 160, and 60 * 200/400 + 40 = 70. A picture of
    // size 0 x 0 has no ratio, so it stays at 60 without the extra 40.
    const Case cases[] = {{false, 400, 200, 60}, {true, 400, 200, 160}, {true, 200, 400, 70}, {true, 0, 0, 60}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PhotoAlbumViewController::thumbnailWidth(60, c.selected, c.w, c.h), c.width)
            << c.selected << " " << c.w << "x" << c.h;
}

TEST_F(PhotoAlbumTest, PagesNewestFirstAndSelectionBothWays) {
    // The photos are added oldest first, the reverse of the expected order: blue must be page 0,
    // green page 1 and red page 2. Their differing shapes also give differing selected widths.
    addPhoto("old.png", 300, 200, kRed, 300);
    addPhoto("middle.png", 200, 200, kGreen, 200);
    addPhoto("new.png", 200, 300, kBlue, 100);
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lblTitle->text(), "Ridud Uvudar");
    ASSERT_EQ(screen->arrayPhotos.size(), 3u);
    EXPECT_EQ(screen->selectedCategoryIndex, 0u);
    auto shown = shownPicture(*screen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->colorAt(10, 10), kBlue) << "the newest first";
    double h = screen->cvThumb->bounds().size.height;
    // The newest photo is 200 x 300, so its selected width is two thirds of the strip's height
    // plus 40.
    EXPECT_DOUBLE_EQ(thumbWidth(*screen, 0), h * 200 / 300 + 40) << "the selected thumbnail is wider";
    EXPECT_DOUBLE_EQ(thumbWidth(*screen, 1), h);

    // A tap on the oldest thumbnail turns the pager to it.
    driver_->tap(driver_->findByTitle("Thumbnail 3"));
    settle(1);
    EXPECT_EQ(screen->selectedCategoryIndex, 2u);
    shown = shownPicture(*screen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->colorAt(10, 10), kRed);
    EXPECT_DOUBLE_EQ(thumbWidth(*screen, 2), h * 300 / 200 + 40);
    EXPECT_DOUBLE_EQ(thumbWidth(*screen, 0), h) << "the earlier choice narrows again";

    // Paging back by a swipe selects the page that comes to rest.
    auto bounds = screen->cv->bounds();
    // The finger moves right, from 20 to 90 percent of the width, which brings in the previous
    // page: from index 2 to 1.
    driver_->drag({bounds.width() * 0.2, bounds.height() / 2}, {bounds.width() * 0.9, bounds.height() / 2});
    settle(2);
    EXPECT_EQ(screen->selectedCategoryIndex, 1u);
    shown = shownPicture(*screen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->colorAt(10, 10), kGreen);

    // Pages zoom from 1 to 5.
    auto cell = std::dynamic_pointer_cast<SlideCollectionViewCell>(
        screen->cv->cellForItem(screen->cv->indexPathsForVisibleItems().front()));
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->sv->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(cell->sv->maximumZoomScale(), 5);
}

TEST_F(PhotoAlbumTest, ShareOpensTheShareScreenWithoutSavingAgain) {
    setAutoSave(true);
    addPhoto("only.png", 200, 150, kGreen, 10);
    auto screen = open();
    ASSERT_TRUE(screen);
    // Counted after the photo is written and the screen is open, so a difference at the end can
    // come only from sharing. Auto-save is on, otherwise an unchanged count would prove nothing.
    auto before = albumFiles().size();
    driver_->tap(driver_->findByTitle("Share"));
    settle(2);
    // The share screen may be pushed or presented. When the driver reports the navigation
    // controller itself as the top, nothing covers it and its own top screen is the one wanted;
    // otherwise the presented screen is.
    auto share = std::dynamic_pointer_cast<ShareViewController>(driver_->topViewController() == nav_
                                                                    ? nav_->topViewController()
                                                                    : driver_->topViewController());
    ASSERT_TRUE(share) << "the share screen is on top";
    EXPECT_TRUE(share->isImage);
    EXPECT_TRUE(share->shouldStopAutoSave);
    ASSERT_TRUE(share->videoThumbImage);
    EXPECT_EQ(share->videoThumbImage->colorAt(5, 5), kGreen);
    EXPECT_EQ(albumFiles().size(), before) << "already in the album: not saved again";
}

TEST_F(PhotoAlbumTest, NoAlbumShowsAnEmptyPager) {
    // No photo is added here, so the screen must cope with an album that has nothing in it. Share
    // then leaves the same screen on top, and Back still works.
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->arrayPhotos.empty());
    EXPECT_TRUE(screen->cv->indexPathsForVisibleItems().empty());
    driver_->tap(driver_->findByTitle("Share"));
    settle(1);
    EXPECT_EQ(nav_->topViewController(), screen) << "nothing to share";
    driver_->tap(driver_->findByTitle("Back"));
    settle(1);
    EXPECT_EQ(nav_->topViewController(), home_);
}

TEST_F(PhotoAlbumTest, ATapOnThePagerHidesAndShowsTheBars) {
    addPhoto("only.png", 200, 150, kGreen, 10);
    auto screen = open();
    ASSERT_TRUE(screen);
    auto middle = screen->cv->bounds();
    struct Step {
        bool barsShown;
        graphics::Color background;
    };
    // The order matters: each tap starts from the state the step before left, so the first hides
    // the bars on black and the second brings them back on white.
    const Step steps[] = {{false, graphics::Color::black()}, {true, graphics::Color::whiteColor()}};
    for (const auto& step : steps) {
        driver_->tap(foundation::Point{middle.midX(), middle.midY()});
        // Half a second beyond the bars' own animation time, so alpha and the hidden flag are read
        // at their final values.
        driver_->advance(PhotoAlbumViewController::kBarsSeconds + 0.5);
        for (const auto& bar : {screen->viewTop, screen->viewBottom}) {
            EXPECT_EQ(bar->alpha(), step.barsShown ? 1 : 0);
            EXPECT_EQ(bar->isHidden(), !step.barsShown);
        }
        EXPECT_EQ(screen->view()->backgroundColor(), step.background);
    }
}

}  // namespace
}  // namespace velta::sharetest
