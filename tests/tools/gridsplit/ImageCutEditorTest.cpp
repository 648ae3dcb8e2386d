// The grid split editor in a window on the virtual clock: its opening
// state, the layout and fill-colour choices as the snapshot shows them,
// the opacity pop-up, Done, Back and the canvas tap.

#include <cmath>

#include "kit/BottomAlertViewController.h"
#include "kit/ColorPickerViewController.h"
#include "kit/FeaturedLabel.h"
#include "kit/StickerView.h"
#include "model/StickerClass.h"
#include "platform/graphics/ImageCodec.h"
#include "tools/gridsplit/GridTiles.h"
#include "tools/gridsplit/ImageCutDisplayViewController.h"
#include "tools/gridsplit/ImageCutShareViewController.h"
#include "tools/gridsplit/ImageCutViewController.h"
#include "tests/share/ShareScreenTest.h"

namespace velta::sharetest {
namespace {

const graphics::Color kPicture = graphics::Color::rgba(0.2, 0.6, 0.3);

// The tolerance of 0.02 is about 5 steps of 255, enough for rounding in blends and scaling. Alpha
// is left out of the comparison, so tests that care about opacity check it separately.
bool near(graphics::Color a, graphics::Color b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// Plain source-over blending on an opaque background. White at 0.6 over kPicture gives red 0.6 +
// 0.2 * 0.4 = 0.68, green 0.84 and blue 0.72.
graphics::Color mix(graphics::Color over, double alpha, graphics::Color under) {
    return graphics::Color::rgba(over.r * alpha + under.r * (1 - alpha), over.g * alpha + under.g * (1 - alpha),
                                 over.b * alpha + under.b * (1 - alpha));
}

// The centre is the point furthest from a tile's edges, so a pixel shared with a neighbour or
// blended at a border does not affect the result.
graphics::Color centreOf(const graphics::Image& image) {
    return image.colorAt(image.pixelWidth() / 2, image.pixelHeight() / 2);
}

// Drives the editor on the virtual clock. The helpers call the editor's own selection and slider
// handlers directly instead of finding and tapping cells, then advance time so that the effects
// can be read.
class ImageCutEditorTest : public ShareScreenTest {
protected:
    std::shared_ptr<ImageCutViewController> pushEditor(graphics::ImagePtr picture) {
        auto screen = std::dynamic_pointer_cast<ImageCutViewController>(
            ui::ScreenFactory::instantiate("Tools", "ImageCutViewController"));
        EXPECT_TRUE(screen);
        // An EXPECT lets the function run on, so a missing screen is returned as null and each
        // test asserts on it.
        if (!screen) return nullptr;
        // The picture is handed over before the push, so the editor has it when it appears. The
        // second advanced afterwards lets the push finish, since tests read view sizes and zoom
        // straight away.
        screen->setOriginalImage(std::move(picture), false);
        nav_->pushViewController(screen, true);
        driver_->advance(1);
        return screen;
    }
    void chooseLayout(ImageCutViewController& screen, int row) {
        screen.didSelectItem(*screen.collectionVwLayout, ui::IndexPath::forItem(row, 0));
        driver_->advance(1);
    }
    // The slider's stored value and the value given to the handler are set together so that they
    // agree. This matters because a colour chosen later must pick up the same opacity.
    void setOpacity(ImageCutViewController& screen, double value) {
        screen.sliderBackgroundOpaacity->setValue(value);
        screen.sliderBackgroundOpacityChanged(value);
    }
    void chooseColour(ImageCutViewController& screen, int row) {
        screen.didSelectItem(*screen.collectionVwBackgrounds, ui::IndexPath::forItem(row, 0));
        driver_->advance(0.1);
    }
};

TEST_F(ImageCutEditorTest, OpensOnTheSquareGridWithThePictureFillingTheCanvasCentred) {
    auto screen = pushEditor(graphics::Image::filled(600, 400, kPicture));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->arrayLayout.size(), 23u);
    ASSERT_EQ(screen->selectedIndexLayout, 2u);
    const auto canvas = screen->viewMain->bounds().size;
    EXPECT_NEAR(canvas.width, canvas.height, 1) << "the 3 X 3 canvas is square";
    // The picture has to cover the canvas, so the side with the larger factor decides the zoom.
    // For 600 x 400 on a square that is the height: on a canvas of 370 points the zoom is 0.925,
    // the picture is 555 wide, and centring scrolls it by 92.5.
    EXPECT_NEAR(screen->scroll->zoomScale(), canvas.height / 400, 1e-6) << "the picture covers the canvas";
    EXPECT_NEAR(screen->scroll->contentOffset().x, (600 * screen->scroll->zoomScale() - canvas.width) / 2, 0.5)
        << "centred";
    EXPECT_TRUE(near(screen->selectedColor, graphics::Color::whiteColor()));
    EXPECT_DOUBLE_EQ(screen->selectedColor.a, 0.6);
    EXPECT_EQ(screen->gridView->numberOfLine, 3);
    // Nothing is covered, and the grid lines never reach the snapshot.
    auto snapshot = screen->canvasSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(screen->gridView->isHidden()) << "the grid lines show again after the snapshot";
    const int w = snapshot->pixelWidth();
    // The points include the thirds of the width, where the grid lines run, and the column beside
    // the first one. A line left in the snapshot would show up here as a colour other than the
    // picture's.
    for (int x : {w / 6, w / 3, w / 3 + 1, w / 2, 2 * w / 3, w - 2})
        for (int y : {w / 6, w / 3, w / 2, 2 * w / 3})
            EXPECT_TRUE(near(snapshot->colorAt(x, y), kPicture)) << x << "," << y;
}

// Layout row 9 keeps only the middle row of five as picture; colour C5 at
// opacity 0.3 covers the other tiles with the 0.3 mix.
TEST_F(ImageCutEditorTest, CoveredTilesShowTheFillColourMixedAtTheSliderOpacity) {
    auto screen = pushEditor(graphics::Image::filled(500, 900, kPicture));
    ASSERT_TRUE(screen);
    chooseLayout(*screen, 9);
    const auto canvas = screen->viewMain->bounds().size;
    EXPECT_NEAR(canvas.width / canvas.height, 0.6, 0.01);
    EXPECT_EQ(screen->gridView->numberOfLine, 5);
    // The opacity is set before the colour on purpose: choosing a swatch must take its alpha from
    // the slider and not reset it to the 0.6 the editor opens with.
    setOpacity(*screen, 0.3);
    chooseColour(*screen, 5);
    // Swatch row 5 holds the colour at index 4, so the row number and the array index differ by
    // one.
    const graphics::Color c5 = screen->arrayColors.at(4);
    EXPECT_EQ(screen->indexPathSelectedBackground.item, 5);
    EXPECT_DOUBLE_EQ(screen->selectedColor.a, 0.3);

    auto tiles = screen->getImages(screen->canvasSnapshot());
    ASSERT_EQ(tiles.size(), 15u);
    const auto& layout = *screen->arrayLayout[9];
    for (int i = 0; i < 15; ++i) {
        // A filled tile is one covered by the colour, not one that shows the picture. The tile
        // index counts in grid order, as isFilled does, so with five rows the uncovered middle row
        // is tiles 6, 7 and 8.
        const auto expected = layout.isFilled(i) ? mix(c5, 0.3, kPicture) : kPicture;
        EXPECT_TRUE(near(centreOf(*tiles[size_t(i)]), expected)) << "tile " << i;
    }

    // Moving the slider changes only the alpha.
    setOpacity(*screen, 0.8);
    tiles = screen->getImages(screen->canvasSnapshot());
    // Tile 0 lies in the covered top row. Matching the same c5 at 0.8 shows that the colour
    // survived and only its share of the mix grew.
    EXPECT_TRUE(near(centreOf(*tiles[0]), mix(c5, 0.8, kPicture)));
    EXPECT_EQ(screen->indexPathSelectedBackground.item, 5);
}

TEST_F(ImageCutEditorTest, APickedColourKeepsTheSwatchAndOtherPurposesAreIgnored) {
    auto screen = pushEditor(graphics::Image::filled(300, 300, kPicture));
    ASSERT_TRUE(screen);
    chooseColour(*screen, 3);
    auto picker = std::make_shared<ColorPickerViewController>();
    const auto blue = graphics::Color::rgba(0, 0, 1);
    // The picker reports its purpose in usedFor, and the editor takes the colour as its fill only
    // for 0. The same blue is sent twice, so the purpose is the only difference between the two
    // calls.
    picker->usedFor = 1;
    screen->colorPicked(blue, *picker);
    EXPECT_FALSE(near(screen->selectedColor, blue)) << "a sticker tint is not the fill colour";
    picker->usedFor = 0;
    screen->colorPicked(blue, *picker);
    EXPECT_TRUE(near(screen->selectedColor, blue));
    // The picked blue arrives opaque, yet the fill keeps the slider's 0.6: the picker supplies the
    // hue and the slider the alpha.
    EXPECT_DOUBLE_EQ(screen->selectedColor.a, 0.6);
    EXPECT_EQ(screen->indexPathSelectedBackground.item, 3) << "the swatch stays highlighted";
}

TEST_F(ImageCutEditorTest, OpacityPopUpRunsFromZeroToAHundred) {
    auto screen = pushEditor(graphics::Image::filled(300, 300, kPicture));
    ASSERT_TRUE(screen);
    const struct {
        double value;
        // 0.555 tells rounding from truncation: 55.5 becomes 56, where cutting off the decimals
        // would give 55.
        const char* text;
    } cases[] = {{0, "0"}, {0.3, "30"}, {0.555, "56"}, {1, "100"}};
    for (const auto& c : cases)
        EXPECT_EQ(screen->sliderStringForValue(*screen->sliderBackgroundOpaacity, c.value), c.text) << c.value;
}

TEST_F(ImageCutEditorTest, ChoosingALayoutRefitsThePictureAndTheGridCount) {
    auto screen = pushEditor(graphics::Image::filled(800, 600, kPicture));
    ASSERT_TRUE(screen);
    const double squareZoom = screen->scroll->zoomScale();
    // The zoom is doubled by hand so that the later check can tell a real refit from a zoom that
    // was merely kept.
    screen->scroll->setZoomScale(squareZoom * 2);
    chooseLayout(*screen, 0);
    auto canvas = screen->viewMain->bounds().size;
    EXPECT_NEAR(canvas.width / canvas.height, 3, 0.05) << "one row: three times as wide as high";
    // On a canvas three times as wide as high, an 800 x 600 picture is limited by its width:
    // scaled to the full width it is 0.75 of that width high, more than the third it needs.
    EXPECT_NEAR(screen->scroll->zoomScale(), canvas.width / 800, 1e-6);
    chooseLayout(*screen, 2);
    EXPECT_NEAR(screen->scroll->zoomScale(), squareZoom, 1e-6) << "refitted, not the earlier zoom";
    EXPECT_EQ(screen->gridView->numberOfLine, 3);
}

TEST_F(ImageCutEditorTest, DoneHandsTheSnapshotAndLayoutToThePostingScreen) {
    auto screen = pushEditor(graphics::Image::filled(900, 900, kPicture));
    ASSERT_TRUE(screen);
    chooseLayout(*screen, 3);
    screen->doneClicked();
    driver_->advance(1);
    auto posting = std::dynamic_pointer_cast<ImageCutShareViewController>(nav_->topViewController());
    ASSERT_TRUE(posting);
    ASSERT_TRUE(posting->originalImage);
    // The expected width is the canvas in points times the screen's scale, rounded as the
    // snapshot's pixel count is.
    const double scale = foundation::Device::current().scale;
    EXPECT_EQ(posting->originalImage->pixelWidth(), int(std::lround(screen->viewMain->bounds().width() * scale)));
    // Both sides must hold the same layout object, not an equal copy. Row 3 is "3 X 4", hence the
    // 12 tiles below.
    EXPECT_EQ(posting->imagCutObject, screen->arrayLayout[3]);
    EXPECT_EQ(posting->array.size(), 12u);

    // Back returns to the editor, which keeps its layout.
    posting->backClicked();
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), screen);
    EXPECT_EQ(screen->selectedIndexLayout, 3u);
}

// The preview lists the tiles in grid order: the top-left tile first.
TEST_F(ImageCutEditorTest, PreviewShowsTheTilesInGridOrder) {
    auto picture = graphics::Image::filled(900, 900, kPicture);
    const auto red = graphics::Color::rgba(1, 0, 0);
    // The red square is the top-left 300 x 300 of a 900 x 900 picture, which is exactly one cell
    // of the 3 X 3 grid. The rows hold premultiplied pixels, so the colour is converted before it
    // is written.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) picture->row(y)[x] = red.premultipliedPixel();
    picture->markDirty();
    auto screen = pushEditor(picture);
    ASSERT_TRUE(screen);
    screen->previewClicked();
    driver_->advance(1);
    // The preview is presented over the editor and not pushed, so it is looked up through the
    // driver and not on the navigation stack.
    auto preview = std::dynamic_pointer_cast<ImageCutDisplayViewController>(driver_->topViewController());
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->array.size(), 9u);
    EXPECT_TRUE(near(centreOf(*preview->array[0]), red)) << "the top-left tile first";
    EXPECT_TRUE(near(centreOf(*preview->array[8]), kPicture));
    EXPECT_FALSE(screen->gridView->isHidden());
}

TEST_F(ImageCutEditorTest, BackAsksBeforeLeaving) {
    auto screen = pushEditor(graphics::Image::filled(300, 300, kPicture));
    ASSERT_TRUE(screen);
    screen->backClicked();
    driver_->advance(1);
    auto sheet = std::dynamic_pointer_cast<BottomAlertViewController>(driver_->topViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->lblTitle->text(), ImageCutViewController::kLeaveQuestion);
    // Leaving takes two steps: Back only raises the question, and "Yes" closes the sheet and then
    // pops the editor. The longer advance gives both time to finish.
    driver_->tap(driver_->findByTitle("Yes"));
    driver_->advance(2);
    EXPECT_EQ(nav_->topViewController(), home_);
}

TEST_F(ImageCutEditorTest, ATapOnTheCanvasOpensTheFillColourPanel) {
    auto screen = pushEditor(graphics::Image::filled(300, 300, kPicture));
    ASSERT_TRUE(screen);
    const double screenHeight = screen->view()->bounds().height();
    EXPECT_GE(screen->viewBackground->frame().minY(), screenHeight) << "parked below the screen";
    driver_->tap(screen->viewMain);
    driver_->advance(1);
    // The panel's lower edge may pass the bottom of the screen by less than a point, which allows
    // for rounding in the layout. Together with the next check it shows the panel has slid fully
    // into view.
    EXPECT_LT(screen->viewBackground->frame().maxY(), screenHeight + 1);
    EXPECT_LT(screen->viewBackground->frame().minY(), screenHeight) << "open";
}

// A picked sticker sits on the canvas and reaches the tiles; a text layer
// being edited is deselected by Done before the snapshot.
TEST_F(ImageCutEditorTest, StickersReachTheTilesAndDoneEndsATextSelection) {
    auto screen = pushEditor(graphics::Image::filled(900, 900, kPicture));
    ASSERT_TRUE(screen);
    // "Sticker" opens the sticker picker over the editor.
    screen->didSelectItem(*screen->cvBottom, ui::IndexPath::forItem(3, 0));
    driver_->advance(1);
    auto pickerNav = std::dynamic_pointer_cast<ui::NavigationController>(driver_->topViewController());
    ASSERT_TRUE(pickerNav);
    ASSERT_TRUE(pickerNav->topViewController());
    EXPECT_STREQ(pickerNav->topViewController()->className(), "NewStickerViewController");
    // The picker is closed without a choice. The choice is delivered below by calling the editor's
    // callback directly, so the test does not depend on what the picker lists.
    pickerNav->dismiss(false);
    driver_->advance(1);

    const auto yellow = graphics::Color::rgba(1, 0.9, 0);
    const auto file = tempDir_ / "dot.png";
    // The sticker is loaded from the path in strUrl, so a real PNG has to exist before the
    // callback runs.
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(60, 60, yellow), file));
    auto item = std::make_shared<StickerClass>();
    item->strUrl = file.string();
    item->strColor = "1";
    item->strIsGif = "0";
    screen->stickerViewControllerDidFinishPickingStickersWithArray({item});
    driver_->advance(1);
    ASSERT_EQ(screen->arrayStickers.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<StickerView>(screen->arrayStickers[0]));
    EXPECT_EQ(screen->arrayStickers[0]->superview(), screen->viewMain.get());

    screen->didSelectItem(*screen->cvBottom, ui::IndexPath::forItem(2, 0));  // "Text"
    driver_->advance(1);
    // The grid split keeps no list of its texts: a text is a layer of the canvas only.
    EXPECT_EQ(screen->arrayStickers.size(), 1u);
    // The new text must be the selected one at this point, or the check after Done that the
    // selection is gone would prove nothing.
    auto label = std::dynamic_pointer_cast<FeaturedLabel>(screen->selectedText);
    ASSERT_TRUE(label) << "Text adds a text layer";
    EXPECT_EQ(label->superview(), screen->viewMain.get());

    screen->doneClicked();
    driver_->advance(1);
    EXPECT_EQ(screen->selectedText, nullptr) << "Done ends the text selection first";
    EXPECT_EQ(screen->selectedSticker, nullptr);
    auto posting = std::dynamic_pointer_cast<ImageCutShareViewController>(nav_->topViewController());
    ASSERT_TRUE(posting);
    // Number 5 of nine is the middle tile, under the sticker.
    EXPECT_TRUE(near(centreOf(*posting->array.at(4)), yellow)) << "the sticker is in the tiles";
    EXPECT_TRUE(near(centreOf(*posting->array.at(0)), kPicture));
}

}  // namespace
}  // namespace velta::sharetest
