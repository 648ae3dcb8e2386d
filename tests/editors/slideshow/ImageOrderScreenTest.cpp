// The photo order screen: tiles, reordering by a long press, deleting down
// to two photos, adding from the picker, and Done's hand-over.

#include <gtest/gtest.h>

#include "input/TavorinMediaPickerController.h"
#include "kit/ImageOrderCollectionViewCell.h"
#include "tests/editors/slideshow/SlideshowFixture.h"

namespace velta::slideshowtest {
namespace {

using graphics::Color;

// Helpers for the grid, where item 0 is the add tile and photo n of arrayImages sits at item n +
// 1. That offset runs through all the tests: three photos make four items.
class ImageOrderScreenTest : public SlideshowTest {
protected:
    // Gives null when there is no cell at that item or it has another class, so callers assert
    // before they use it.
    std::shared_ptr<ImageOrderCollectionViewCell> tile(ImageOrderViewController& order, int item) {
        return std::dynamic_pointer_cast<ImageOrderCollectionViewCell>(
            order.cv->cellForItem(ui::IndexPath::forItem(item, 0)));
    }
    // Long-presses grid item `from` and drops it on item `to`, then lets
    // `settle` seconds pass.
    void dragTile(ImageOrderViewController& order, int from, int to, double settle = 0.8) {
        auto source = tile(order, from);
        auto target = tile(order, to);
        ASSERT_TRUE(source && target);
        // Both centres are measured before the touch begins, because the tiles may move aside
        // during the drag.
        auto start = driver_->centerOf(source);
        auto end = driver_->centerOf(target);
        auto touch = driver_->touchDown(start);
        // Holding still for 0.8 seconds lets the press count as a long press; moving sooner could
        // be taken as a scroll.
        driver_->advance(0.8);
        // Eight equal steps, 0.03 seconds apart, carry the finger over in about a quarter of a
        // second, as a real drag would, and the last step (f = 1) ends exactly on the target's
        // centre.
        for (int step = 1; step <= 8; ++step) {
            double f = step / 8.0;
            driver_->touchMove(touch, {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f});
            driver_->advance(0.03);
        }
        driver_->touchUp(touch);
        pass(settle);
    }
};

TEST_F(ImageOrderScreenTest, ALongPressDragReordersThePhotosButNeverBeforeTheAddTile) {
    auto photos = threeColours();
    auto order = openOrder(photos);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->lblTitle->text(), "Change Order");
    EXPECT_EQ(order->cv->numberOfItems(0), 4);
    dragTile(*order, 3, 1);  // blue first
    // Item 3 is photos[2]. Dropped on item 1 it becomes the first photo, and the other two move
    // back by one without changing their order.
    EXPECT_EQ(order->arrayImages, (std::vector<photos::AssetPtr>{photos[2], photos[0], photos[1]}));
    dragTile(*order, 2, 0);  // onto the add tile: stays
    EXPECT_EQ(order->arrayImages, (std::vector<photos::AssetPtr>{photos[2], photos[0], photos[1]}));
    // The badges carry their new items after the reload.
    for (int item = 1; item <= 3; ++item) {
        auto cell = tile(*order, item);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->btnDelete->tag(), item);
    }
}

TEST_F(ImageOrderScreenTest, DeletingRightAfterADragRemovesThePhotoWhoseBadgeWasTapped) {
    auto photos = threeColours();
    photos.push_back(addPhoto("white.jpg", 200, 200, Color::rgba(1, 1, 1)));
    auto order = openOrder(photos);
    ASSERT_TRUE(order);
    dragTile(*order, 3, 1, 0.1);  // blue first; the badges are not renumbered yet
    ASSERT_EQ(order->arrayImages, (std::vector<photos::AssetPtr>{photos[2], photos[0], photos[1], photos[3]}));
    auto blue = tile(*order, 1);
    ASSERT_TRUE(blue);
    // Blue came from item 3, and item 3 now holds photos[1]. A deletion that trusted the old badge
    // number would remove that photo instead of blue, so the result must lack photos[2] and
    // nothing else.
    driver_->tap(blue->btnDelete);
    pass(0.8);
    EXPECT_EQ(order->arrayImages, (std::vector<photos::AssetPtr>{photos[0], photos[1], photos[3]}));
}

TEST_F(ImageOrderScreenTest, DeletingStopsAtTwoPhotos) {
    auto photos = threeColours();
    auto order = openOrder(photos);
    ASSERT_TRUE(order);
    auto first = tile(*order, 1);
    ASSERT_TRUE(first);
    // Three photos are one more than the minimum, so the badge is still offered; after one
    // deletion it must vanish from both remaining tiles.
    EXPECT_FALSE(first->btnDelete->isHidden());
    driver_->tap(first->btnDelete);
    pass(0.5);
    EXPECT_EQ(order->arrayImages, (std::vector<photos::AssetPtr>{photos[1], photos[2]}));
    EXPECT_EQ(order->cv->numberOfItems(0), 3);
    for (int item = 1; item <= 2; ++item) {
        auto cell = tile(*order, item);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->btnDelete->isHidden()) << item;
    }
    // The limit is kept in deleteImage itself as well, not only by hiding the badges.
    order->deleteImage(1);  // even when asked directly
    EXPECT_EQ(order->arrayImages.size(), 2u);
}

TEST_F(ImageOrderScreenTest, AddedPhotosGoToTheEndAndMayRepeat) {
    auto photos = threeColours();
    auto order = openOrder({photos[0], photos[1]});
    ASSERT_TRUE(order);
    driver_->tap(tile(*order, 0));
    pass(0.6);
    // The picker may be presented by the screen or by its navigation controller, so both are
    // asked.
    auto shown = order->presentedViewController() ? order->presentedViewController() : nav_->presentedViewController();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(shown);
    ASSERT_TRUE(navigation) << "the add tile opened no picker";
    auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mediaType, 1);
    EXPECT_EQ(picker->maximumNoOfImages, ImageOrderViewController::kPickerMaximum);
    EXPECT_TRUE(picker->isForEdit);
    // Reports the selection directly instead of tapping through the picker. photos[0] is already
    // in the order and must be added again: four photos and the add tile make five items.
    order->imageSelectionDidFinishWithImages({photos[2], photos[0]}, picker);
    pass(0.6);
    EXPECT_EQ(order->arrayImages, (std::vector<photos::AssetPtr>{photos[0], photos[1], photos[2], photos[0]}));
    EXPECT_EQ(order->cv->numberOfItems(0), 5);
    EXPECT_FALSE(order->presentedViewController() || nav_->presentedViewController());
}

TEST_F(ImageOrderScreenTest, DoneHandsACopyWithTheFormatAndFillMode) {
    auto photos = threeColours();
    auto order = openOrder(photos);
    ASSERT_TRUE(order);
    order->selectFormat(1);
    // Segment 1 is the fitted mode, which shows up as isAspectFit in the editor below.
    order->sc->setSelectedSegmentIndex(1);
    pass(0.3);
    ASSERT_TRUE(tile(*order, 1));
    auto tileSize = tile(*order, 1)->bounds().size;
    EXPECT_GT(tileSize.height, tileSize.width) << "portrait tiles are taller than wide";
    driver_->tap(order->btnSave);
    pass(1.0);
    auto editor = std::dynamic_pointer_cast<SlideShowViewController>(nav_->topViewController());
    ASSERT_TRUE(editor) << "Done opened no editor";
    EXPECT_EQ(editor->arrayImages, photos);
    EXPECT_TRUE(editor->isAspectFit);
    EXPECT_EQ(editor->format, 1u);
    // The editor's deletions stay in the editor.
    ASSERT_TRUE(waitUntil([&] { return editor->isPrepared(); }));
    editor->deleteSlide();
    // The editor drops to two photos while the order screen keeps three, which would fail if both
    // shared one list.
    EXPECT_EQ(editor->arrayImages.size(), 2u);
    EXPECT_EQ(order->arrayImages.size(), 3u);
}

}  // namespace
}  // namespace velta::slideshowtest
