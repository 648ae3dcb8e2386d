// The collage's grid mode driven by a finger: the grid built from the
// layout, the tool strip's "Layout" and "Adjust" panels, the spacing and
// shuffle buttons, swapping two photos with a long press, the width
// setting, layouts that do not fit the photos, the grid draft saved and
// opened again, the photo actions on a cell, and the inputs a tool gives
// the screen when it opens it by name.

#include <cmath>
#include <fstream>

#include "app/NotBuiltYet.h"
#include "editors/collage/GridFrames.h"
#include "editors/collage/ScrollablePhotoCell.h"
#include "kit/CropScreenController.h"
#include "model/DraftArchive.h"
#include "model/FrameString.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ScreenInputs.h"
#include "share/ShareViewController.h"
#include "tests/editors/collage/FreeCollageFixture.h"

namespace velta::collagetest {
namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

// Each colour has one full channel and two empty ones, so a mix-up between cells misses by a whole
// unit on two channels, far beyond the tolerance of showsColour.
const Color kCellRed = Color::rgba(1, 0, 0), kCellGreen = Color::rgba(0, 1, 0), kCellBlue = Color::rgba(0, 0, 1);
// Cells are written x_y_width_height on a 320 by 320 design. Here the left cell ends at 7 + 149 =
// 156 and the right one starts at 163, a gap of 7; the right one ends at 163 + 150 = 313, which
// leaves 7 at the edge.
const std::vector<std::string> kSideBySide = {"7_7_149_306", "163_7_150_306"};  // side by side
const std::vector<std::string> kOneAboveTheOther = {"7_7_306_149", "7_163_306_150"};     // one above the other

// Samples the centre pixel alone, which is enough for the single-colour pictures used here. The
// tolerance of 0.05 per channel absorbs small shifts from lossy encoding, and a null picture
// counts as a mismatch, so the test fails instead of crashing.
bool showsColour(const graphics::ImagePtr& picture, const Color& colour) {
    if (!picture) return false;
    auto c = picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2);
    return std::fabs(c.r - colour.r) < 0.05 && std::fabs(c.g - colour.g) < 0.05 && std::fabs(c.b - colour.b) < 0.05;
}

class FreeCollageGridTest : public FreeCollageTest {
protected:
    // Configures the editor completely before pushing it: pictures in grid mode, then the layout,
    // then the draft if there is one. With `frames` left empty the editor picks a layout itself.
    // All pictures are 300 by 200, which the zoom and rotation checks build on.
    std::shared_ptr<FreeCollageViewController> openGrid(const std::vector<Color>& colours,
                                                        const std::vector<std::string>& frames = {},
                                                        std::shared_ptr<Draft> draft = nullptr) {
        auto editor = makeEditor();
        if (!editor) return nullptr;
        std::vector<graphics::ImagePtr> pictures;
        for (const auto& colour : colours) pictures.push_back(plainPhoto(300, 200, colour));
        editor->setImages(pictures, false);
        editor->arrSelectedFrames = frames;
        if (draft) editor->setDraft(draft);
        return push(editor);
    }
    size_t shownCells(FreeCollageViewController& editor) {
        // Without a grid view the count is 0, so a test that expects cells fails on the comparison
        // rather than on a null pointer.
        return editor.collectionViewMain ? size_t(editor.collectionViewMain->numberOfItems(0)) : 0;
    }
    // The cell's frame in the canvas.
    Rect cellFrame(FreeCollageViewController& editor, size_t row) {
        auto cell = editor.gridCell(row);
        EXPECT_TRUE(cell) << "no cell " << row;
        // The empty rectangle lets the caller go on after the recorded failure; its own
        // comparisons then fail as well.
        return cell ? cell->frame() : Rect{};
    }
    Point cellCentreOnScreen(FreeCollageViewController& editor, size_t row) {
        Rect frame = cellFrame(editor, row);
        // The cell's frame is in the coordinates of the grid view, so the conversion to the window
        // has to start from that view and not from the cell.
        return editor.collectionViewMain->convertPointTo({frame.midX(), frame.midY()}, driver_->window().get());
    }
    // A press held past the long-press time, carried to `to`, and lifted.
    void carry(Point from, Point to) {
        // The finger rests for 0.4 s before its first move, so the long press can begin at `from`.
        // The path is then cut into ten equal steps, which gives the drag intermediate positions
        // to react to, and the tenth step lands exactly on `to`.
        auto touch = driver_->touchDown(from);
        driver_->advance(0.4);
        for (int i = 1; i <= 10; ++i)
            driver_->touchMove(touch, {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
        driver_->touchUp(touch);
        // Two seconds leave time for the drop or spring-back animation, so callers see the final
        // state.
        driver_->advance(2);
    }
    void tapButton(const ui::ButtonPtr& button) {
        driver_->tap(button);
        driver_->advance(1);
    }
    // A failed load reads as an empty list, so a test has to check the size before it indexes.
    DraftArchive::DraftList drafts() { return DraftArchive::loadDrafts().value_or(DraftArchive::DraftList{}); }
};

TEST_F(FreeCollageGridTest, OpensOnTheFirstOfferedLayoutWithLayoutAndAdjustInTheStrip) {
    auto editor = openGrid({kCellRed, kCellBlue});
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->arr.empty());
    // No frames were passed to openGrid, so this layout is the editor's own choice.
    EXPECT_EQ(editor->arrSelectedFrames, editor->arr.front());
    ASSERT_EQ(shownCells(*editor), 2u);
    EXPECT_TRUE(showsColour(editor->gridCell(0)->imageView->image(), kCellRed));
    EXPECT_TRUE(showsColour(editor->gridCell(1)->imageView->image(), kCellBlue));
    // The picture covers its cell at zoom 1, centred.
    auto cell = editor->gridCell(0);
    // The picture is scaled by the larger of the two ratios. A 300 by 200 picture in a cell of 149
    // by 306 would get max(0.497, 1.53) = 1.53 and become 459 by 306: the height matches, the
    // width overhangs by 310, and the centred offset is 155.
    Size box = cell->scrollView->frame().size;
    Size picture = cell->imageView->frame().size;
    EXPECT_GE(picture.width + 1e-6, box.width);
    EXPECT_GE(picture.height + 1e-6, box.height);
    // One side must match exactly; if both were larger than the box, the picture would be enlarged
    // more than covering needs.
    EXPECT_TRUE(std::fabs(picture.width - box.width) < 1e-6 || std::fabs(picture.height - box.height) < 1e-6);
    EXPECT_EQ(cell->scrollView->zoomScale(), 1);
    EXPECT_NEAR(cell->scrollView->contentOffset().x, (picture.width - box.width) / 2, 1e-6);

    EXPECT_EQ(stripTitles(*editor, *editor->collectionVw), (std::vector<std::string>{"Layout", "Adjust", "Manage"}));
    EXPECT_FALSE(editor->btnGridSpace->isHidden());
    EXPECT_FALSE(editor->btnShuffle->isHidden());

    struct Case {
        const char* tool;
        ui::ViewPtr panel;
    };
    const Case cases[] = {{"Layout", editor->viewLayout}, {"Adjust", editor->viewLayoutSetting}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        tapCell(*editor, *editor->collectionVw, c.tool);
        EXPECT_TRUE(editor->isPanelShown(c.panel));
        EXPECT_EQ(editor->lblTitle->text(), c.tool);
        EXPECT_TRUE(editor->btnSave->isHidden());
        // Closing the panel has to bring the title back to "Edit", and it also leaves the screen
        // in its starting state for the next tool.
        editor->hideAllOption();
        driver_->advance(1);
        EXPECT_FALSE(editor->isPanelShown(c.panel));
        EXPECT_EQ(editor->lblTitle->text(), "Edit");
    }
}

TEST_F(FreeCollageGridTest, TappingALayoutRebuildsTheGridAndThePanelStaysOpen) {
    auto editor = openGrid({kCellRed, kCellBlue});
    ASSERT_TRUE(editor);
    // The test taps the second layout, so the catalogue must offer at least two for two photos.
    ASSERT_GE(editor->arr.size(), 2u);
    tapCell(*editor, *editor->collectionVw, "Layout");
    ASSERT_TRUE(editor->isPanelShown(editor->viewLayout));
    Rect before = cellFrame(*editor, 1);
    // Titles count from one while `arr` counts from zero, so "Layout 2" is arr[1].
    tapCell(*editor, *editor->collectionViewLayout, "Layout 2");
    EXPECT_EQ(editor->arrSelectedFrames, editor->arr[1]);
    EXPECT_TRUE(editor->isPanelShown(editor->viewLayout));
    ASSERT_EQ(shownCells(*editor), 2u);
    EXPECT_NE(cellFrame(*editor, 1), before);
    // Each preview draws its layout with the photos.
    auto tile = editor->collectionViewLayout->cellForItem({0, 1});
    ASSERT_TRUE(tile);
    // findAll searches the whole window, so the matches are narrowed to views inside this tile;
    // otherwise the cells of other previews would be counted too.
    auto preview = driver_->findAll([&](const ui::View& v) {
        return v.className() == std::string("HorizontalViewCell") && v.isDescendantOf(tile.get());
    });
    EXPECT_EQ(preview.size(), editor->arr[1].size());
}

TEST_F(FreeCollageGridTest, SpacingStepsThroughTheGapsAndThreeTapsReturnToTheStoredLayout) {
    auto editor = openGrid({kCellRed}, {"7_7_306_306"});
    ASSERT_TRUE(editor);
    Size canvas = editor->viewMain->bounds().size;
    // Indexed by the number of taps: the stored layout, a narrower gap, no gap at all, and the
    // stored layout again.
    const Rect designs[] = {{7, 7, 306, 306}, {3, 3, 313, 313}, {0, 0, 320, 320}, {7, 7, 306, 306}};
    for (size_t taps = 0; taps < 4; ++taps) {
        SCOPED_TRACE(taps);
        // The first pass does not tap, so the untouched layout is checked against the same table.
        if (taps > 0) tapButton(editor->btnGridSpace);
        // The counter wraps after two: 0, 1, 2, and back to 0 on the third tap.
        EXPECT_EQ(editor->selectedFrame_space, int32_t(taps % 3));
        Rect want = FrameString::thumbnailRect(designs[taps], 320);
        // The design is 320 units on each side, and each axis is scaled by its own factor, so the
        // expectation also holds for a canvas that is not square. At a canvas width of 640, for
        // example, a design x of 3 becomes 6.
        want = {want.origin.x * canvas.width / 320, want.origin.y * canvas.height / 320, want.width() * canvas.width / 320,
                want.height() * canvas.height / 320};
        Rect got = cellFrame(*editor, 0);
        EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
        EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
        EXPECT_NEAR(got.width(), want.width(), 1e-3);
        EXPECT_NEAR(got.height(), want.height(), 1e-3);
    }
}

TEST_F(FreeCollageGridTest, ShuffleWithoutOfferedLayoutsSaysSoAndKeepsTheGrid) {
    // No layout of the catalogue has ten cells.
    std::vector<Color> ten(10, kCellGreen);
    auto editor = openGrid(ten, {"7_7_306_306"});
    ASSERT_TRUE(editor);
    // The offered layouts depend on the number of photos, so ten photos leave the list empty while
    // the layout passed in still builds its one cell.
    ASSERT_TRUE(editor->arr.empty());
    tapButton(editor->btnShuffle);
    EXPECT_EQ(ui::Toast::text(), FreeCollageViewController::kNoLayoutsText);
    EXPECT_EQ(editor->arrSelectedFrames, (std::vector<std::string>{"7_7_306_306"}));
    EXPECT_EQ(shownCells(*editor), 1u);

    // With layouts offered, a shuffle lands on one of them.
    auto offered = openGrid({kCellRed, kCellBlue}, kSideBySide);
    ASSERT_TRUE(offered);
    tapButton(offered->btnShuffle);
    // The test asks for membership and not for a change, because a random pick may land on the
    // layout already shown.
    EXPECT_NE(std::find(offered->arr.begin(), offered->arr.end(), offered->arrSelectedFrames), offered->arr.end());
    EXPECT_EQ(shownCells(*offered), 2u);
}

TEST_F(FreeCollageGridTest, LayoutsThatDoNotFitThePhotosShowTheCellsThatCanBeDrawn) {
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        size_t cells;
    };
    // Three photos are opened with each layout. In the second case "oops" is no cell and
    // "163_7_150" has three numbers instead of four, so just the first string can be drawn. Bad
    // strings are dropped one by one and do not spoil the rest of the layout.
    const Case cases[] = {
        {"fewer cells than photos", kSideBySide, 2},
        {"a cell string that is no cell", {"7_7_149_306", "oops", "163_7_150"}, 1},
        {"no cell at all", {"x"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = openGrid({kCellRed, kCellGreen, kCellBlue}, c.frames);
        ASSERT_TRUE(editor);
        EXPECT_EQ(shownCells(*editor), c.cells);
        // Photos without a cell stay in the list; a layout with fewer cells must not discard them.
        EXPECT_EQ(editor->images.size(), 3u);
        // Back to the home screen, so that the next case does not open on top of this editor.
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(FreeCollageGridTest, DroppingAPhotoOnAnotherCellSwapsThemAndOnItsOwnCellChangesNothing) {
    auto editor = openGrid({kCellRed, kCellBlue}, kSideBySide);
    ASSERT_TRUE(editor);
    ASSERT_EQ(shownCells(*editor), 2u);

    // Dropped on its own cell or on the gap between the cells: it springs
    // back and nothing changes.
    Point first = cellCentreOnScreen(*editor, 0);
    Rect left = cellFrame(*editor, 0), right = cellFrame(*editor, 1);
    // Halfway between the facing edges. In design units that is (156 + 163) / 2 = 159.5, which
    // belongs to neither cell.
    Point gap = editor->collectionViewMain->convertPointTo({(left.maxX() + right.origin.x) / 2, left.midY()},
                                                           driver_->window().get());
    struct Drop {
        const char* name;
        Point to;
    };
    // The offset of 5 and 20 makes this a real drag that still ends inside the cell it began in.
    const Drop drops[] = {{"own cell", {first.x + 5, first.y + 20}}, {"gap", gap}};
    for (const auto& d : drops) {
        SCOPED_TRACE(d.name);
        carry(first, d.to);
        EXPECT_TRUE(showsColour(editor->images[0], kCellRed));
        EXPECT_TRUE(showsColour(editor->images[1], kCellBlue));
        EXPECT_TRUE(showsColour(editor->gridCell(0)->imageView->image(), kCellRed));
        EXPECT_EQ(editor->gridCell(0)->scrollView->alpha(), 1);
        EXPECT_FALSE(editor->movingScrollview);
        // The floating copy is gone from the grid.
        for (const auto& sub : editor->collectionViewMain->subviews())
            EXPECT_TRUE(std::dynamic_pointer_cast<ui::CollectionViewCell>(sub) ||
                        !std::dynamic_pointer_cast<ui::ScrollView>(sub));
    }

    // Zoomed in first, then lifted: the floating copy shows the picture at
    // the cell's zoom and offset, the cell under the finger dims.
    auto lifted = editor->gridCell(0)->scrollView;
    // At zoom 1 a copy that ignored the zoom would look right, so the cell is enlarged before it
    // is lifted.
    lifted->setZoomScale(2);
    Point from = cellCentreOnScreen(*editor, 0), to = cellCentreOnScreen(*editor, 1);
    // The drag is written out instead of calling carry, because the checks below need the finger
    // still down.
    auto touch = driver_->touchDown(from);
    driver_->advance(0.4);
    ASSERT_TRUE(editor->movingScrollview);
    // A scroll view's bounds origin is its content offset, so equal values mean that the copy
    // shows the same part of the picture as the cell.
    EXPECT_EQ(editor->movingScrollview->bounds().origin, lifted->contentOffset());
    ASSERT_FALSE(editor->movingScrollview->subviews().empty());
    auto copied = std::dynamic_pointer_cast<ui::ImageView>(editor->movingScrollview->subviews().front());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->image(), editor->images[0]);
    // With no rotation, the `a` entry of the transform is the horizontal scale, here the cell's
    // zoom of 2.
    EXPECT_NEAR(copied->transform().a, 2, 1e-9);
    EXPECT_EQ(lifted->alpha(), 0.5);
    for (int i = 1; i <= 10; ++i)
        driver_->touchMove(touch, {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
    // Two different views are dimmed. The source cell dims its scroll view, while the cell under
    // the finger dims as a whole; that is why the source cell's own alpha is still 1 in the next
    // check.
    EXPECT_EQ(editor->gridCell(1)->alpha(), 0.5);
    EXPECT_EQ(editor->gridCell(0)->alpha(), 1);
    driver_->touchUp(touch);
    driver_->advance(2);
    EXPECT_TRUE(showsColour(editor->images[0], kCellBlue));
    EXPECT_TRUE(showsColour(editor->images[1], kCellRed));
    // The sources have to move together with the shown pictures, or a later edit would start from
    // the other cell's photo.
    EXPECT_TRUE(showsColour(editor->originalImages[0], kCellBlue));
    for (size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        auto cell = editor->gridCell(row);
        EXPECT_TRUE(showsColour(cell->imageView->image(), row == 0 ? kCellBlue : kCellRed));
        // The zoom of 2 belonged to the old picture and is not carried over: both cells start
        // again at 1.
        EXPECT_EQ(cell->scrollView->zoomScale(), 1);
        EXPECT_EQ(cell->scrollView->alpha(), 1);
        EXPECT_EQ(cell->alpha(), 1);
    }

    // The saved draft lists the photos in their new order.
    editor->saveClick();
    driver_->advance(1);
    auto list = drafts();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftType, Draft::kTypeGridCollage);
    ASSERT_TRUE(editor->draft);
    // The photo paths in a draft are relative to the draft's folder, so the folder is worked out
    // from the draft name first.
    auto folder = *StoragePaths::draftFolder(editor->draft->draftName.value_or(""));
    const auto& photos = list[0]->draftCollage->arrayPhotos;
    ASSERT_EQ(photos.size(), 2u);
    const Color order[] = {kCellBlue, kCellRed};
    for (size_t i = 0; i < 2; ++i) {
        // Decoding the files proves that the pictures themselves were written in the new order,
        // not just the entries in the list.
        auto decoded = graphics::ImageCodec::decodeFile(folder / photos[i]->strImagePath.value_or(""));
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_TRUE(showsColour(decoded.image, order[i])) << i;
    }
}

TEST_F(FreeCollageGridTest, AWidthOfOneTenthShrinksEveryCellTo90PercentAboutItsCentre) {
    auto editor = openGrid({kCellRed, kCellBlue}, kSideBySide);
    ASSERT_TRUE(editor);
    editor->sliderLayoutWidth->setValue(0.1);
    // The test calls the change handler itself after setting the value, in place of a finger on
    // the slider.
    editor->sliderLayoutWidthValueChanged();
    for (size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        auto cell = editor->gridCell(row);
        Rect bounds = cell->bounds();
        Rect shown = cell->containerView()->frame();
        // The factor is 1 - 0.1 = 0.9. A cell 149 wide would show 134.1, with 7.45 free on either
        // side; the equal midpoints confirm that the inset is symmetrical. The cell's own bounds
        // stay as the layout set them, and the container inside shrinks.
        EXPECT_NEAR(shown.width(), bounds.width() * 0.9, 1e-6);
        EXPECT_NEAR(shown.height(), bounds.height() * 0.9, 1e-6);
        EXPECT_NEAR(shown.midX(), bounds.midX(), 1e-6);
        EXPECT_NEAR(shown.midY(), bounds.midY(), 1e-6);
    }
}

TEST_F(FreeCollageGridTest, AGridDraftReopensWithItsLayoutPhotosSpacingZoomAndSettings) {
    auto editor = openGrid({kCellRed, kCellGreen, kCellBlue}, kOneAboveTheOther);  // three photos, two cells
    ASSERT_TRUE(editor);
    tapButton(editor->btnGridSpace);
    editor->sliderLayoutWidth->setValue(0.1);
    editor->sliderLayoutWidthValueChanged();
    editor->sliderLayoutRadius->setValue(12);
    editor->sliderLayoutRadiusValueChanged();
    editor->gridCell(1)->scrollView->setZoomScale(2);
    // The offset is set after the zoom, because zooming can move it. It is then read back instead
    // of being assumed to be {30, 20}, since the scroll view may limit it to its content.
    editor->gridCell(1)->scrollView->setContentOffset({30, 20});
    Point offset = editor->gridCell(1)->scrollView->contentOffset();
    editor->saveClick();
    driver_->advance(1);
    ASSERT_TRUE(editor->draft);
    auto draft = editor->draft;
    // The first editor leaves the stack before the draft is opened in a new one.
    nav_->popToRootViewController(false);
    driver_->advance(1);

    auto reopened = makeEditor();
    ASSERT_TRUE(reopened);
    // No pictures and no frames are passed here, so apart from the mode everything checked below
    // has to come out of the draft.
    reopened->setIsFreeCollage(false);
    reopened->setDraft(draft);
    push(reopened);
    EXPECT_FALSE(reopened->isFreeCollage);
    // The stored strings are unchanged although the spacing button was tapped. The spacing is kept
    // as a separate step, so opening the draft does not apply it twice.
    EXPECT_EQ(reopened->arrSelectedFrames, kOneAboveTheOther);
    EXPECT_EQ(reopened->selectedFrame_space, 1);
    // The blue photo had no cell in this two-cell layout, yet it must survive saving and
    // reopening.
    ASSERT_EQ(reopened->images.size(), 3u);
    const Color order[] = {kCellRed, kCellGreen, kCellBlue};
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(showsColour(reopened->images[i], order[i])) << i;
    ASSERT_EQ(shownCells(*reopened), 2u);
    EXPECT_TRUE(showsColour(reopened->gridCell(1)->imageView->image(), kCellGreen));
    EXPECT_EQ(reopened->gridCell(1)->scrollView->zoomScale(), 2);
    EXPECT_EQ(reopened->gridCell(1)->scrollView->contentOffset(), offset);
    EXPECT_EQ(reopened->gridCell(0)->scrollView->zoomScale(), 1);
    EXPECT_NEAR(reopened->sliderLayoutWidth->value(), 0.1, 1e-9);
    // The restored width must reach the cells as well as the slider: 1 - 0.1 = 0.9.
    EXPECT_NEAR(reopened->gridCell(0)->containerView()->transform().a, 0.9, 1e-9);
    EXPECT_NEAR(reopened->gridCell(0)->scrollView->cornerRadius(), 12, 1e-9);
}

TEST_F(FreeCollageGridTest, PhotoActionsTurnAndCutTheCellsPictureAndItsSource) {
    auto editor = openGrid({kCellRed, kCellBlue}, kSideBySide);
    ASSERT_TRUE(editor);
    // In grid mode a single tap selects a cell and opens the photo panel.
    driver_->tap(cellCentreOnScreen(*editor, 1));
    driver_->advance(1);
    ASSERT_EQ(editor->selectedImageView, editor->gridCell(1)->imageView);
    EXPECT_TRUE(editor->isPanelShown(editor->viewAdjust));
    EXPECT_EQ(editor->gridCell(1)->borderWidth(), FreeCollageViewController::kSelectedCellBorder);
    EXPECT_EQ(stripTitles(*editor, *editor->collectionVwAdjust),
              (std::vector<std::string>{"Change", "Rotate", "Crop", "Filter", "H-Flip", "V-Flip", "Clip"}));
    tapCell(*editor, *editor->collectionVwAdjust, "Rotate");
    // A quarter turn makes 300 by 200 into 200 by 300. The source is turned along with the shown
    // picture, so that the two keep matching when a crop box is applied to both.
    EXPECT_EQ(editor->images[1]->pixelWidth(), 200);
    EXPECT_EQ(editor->images[1]->pixelHeight(), 300);
    EXPECT_EQ(editor->originalImages[1]->pixelWidth(), 200);
    // These are compared as pointers: the cell must show the very image held in the list.
    EXPECT_EQ(editor->gridCell(1)->imageView->image(), editor->images[1]);
    EXPECT_EQ(editor->images[0]->pixelWidth(), 300);
    // Crop: the cell shows the cut picture and keeps its source cut to the same box.
    tapCell(*editor, *editor->collectionVwAdjust, "Crop");
    auto crop = std::dynamic_pointer_cast<CropScreenController>(driver_->topViewController());
    ASSERT_TRUE(crop);
    // The test answers through the crop screen's delegate, as that screen would on finishing, so
    // no crop handles have to be dragged. The delegate is held weakly and must be locked first.
    auto answers = std::dynamic_pointer_cast<CropScreenControllerDelegate>(crop->delegate.lock());
    ASSERT_TRUE(answers);
    // The cut picture is green while the source is blue, so the checks below can tell a source
    // that was really cut from one replaced by the cut picture. The box {10, 20, 100, 120} ends at
    // 110 and 140, inside the turned 200 by 300 picture.
    auto cut = plainPhoto(100, 120, kCellGreen);
    answers->cropViewControllerDidCropToImage(*crop, cut, {10, 20, 100, 120}, 0);
    driver_->advance(1);
    EXPECT_EQ(editor->images[1], cut);
    EXPECT_EQ(editor->gridCell(1)->imageView->image(), cut);
    ASSERT_TRUE(editor->originalImages[1]);
    EXPECT_EQ(editor->originalImages[1]->pixelWidth(), 100);
    EXPECT_EQ(editor->originalImages[1]->pixelHeight(), 120);
    EXPECT_TRUE(showsColour(editor->originalImages[1], kCellBlue));
    EXPECT_TRUE(showsColour(editor->images[0], kCellRed));
    EXPECT_EQ(nav_->topViewController(), editor);

    // Change: the picked photo takes the cell's place; one that cannot be
    // read leaves the cell as it was and says so.
    auto library = tempDir_ / "library";
    std::filesystem::create_directories(library);
    struct Pick {
        const char* name;
        bool readable;
    };
    // The unreadable file comes first, so the cell still holds the cropped picture that has to
    // stay.
    const Pick picks[] = {{"broken.jpg", false}, {"orange.jpg", true}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.name);
        auto file = library / p.name;
        if (p.readable) ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*plainPhoto(80, 60, Color::rgba(1, 0.5, 0)), file, 0.95));
        else std::ofstream(file) << "not a picture";
        // The asset points straight at a file in the temporary folder, and its stated size matches
        // the readable picture.
        auto asset = std::make_shared<photos::Asset>();
        asset->localIdentifier = p.name;
        asset->mediaType = photos::MediaType::Image;
        asset->pixelWidth = 80;
        asset->pixelHeight = 60;
        asset->filePath = file;
        auto before = editor->images[1];
        tapCell(*editor, *editor->collectionVwAdjust, "Change");
        ASSERT_NE(driver_->topViewController(), nav_);  // the picker is up
        // The picker's answer is given directly. The editor has to take the picker down in both
        // cases, which the next check confirms.
        editor->imageSelectionDidFinishWithImages({photos::AssetPtr(asset)});
        driver_->advance(1);
        EXPECT_EQ(driver_->topViewController(), nav_);
        if (p.readable) {
            EXPECT_NE(editor->images[1], before);
            EXPECT_TRUE(showsColour(editor->images[1], Color::rgba(1, 0.5, 0)));
            EXPECT_EQ(editor->gridCell(1)->imageView->image(), editor->images[1]);
        } else {
            EXPECT_EQ(editor->images[1], before);
            EXPECT_EQ(ui::Toast::text(), FreeCollageViewController::missingPhotosText(1));
            // Cleared so that a later toast check cannot pass on this old text.
            ui::Toast::dismiss();
        }
    }

    // An action the grid mode does not have yet says so and changes nothing.
    auto turned = editor->images[1];
    tapCell(*editor, *editor->collectionVwAdjust, "Clip");
    EXPECT_EQ(ui::Toast::text(), kScreenNotAvailableText);
    EXPECT_EQ(editor->images[1], turned);
    EXPECT_EQ(nav_->topViewController(), editor);
    editor->doneAdjustClick();
    driver_->advance(1);
    // Finishing the adjustment also ends the selection, so the highlight border must be gone.
    EXPECT_EQ(editor->gridCell(1)->borderWidth(), 0);
}

TEST_F(FreeCollageGridTest, ToolsThatOpenScreensByNameGiveItPhotosAndMode) {
    auto red = tempDir_ / "red.png";
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*plainPhoto(40, 40, kCellRed), red));
    std::ofstream(tempDir_ / "not-a-picture.png") << "text";
    struct Case {
        const char* name;
        std::string json;
        bool accepted;
        bool freeCollage;
    };
    // Every string is valid JSON, so a refusal comes from the screen's inputs and not from the
    // parser. The last column is not read for refused rows, because the loop moves on before that
    // check.
    const Case cases[] = {
        {"grid", R"({"images": [")" + red.string() + R"("], "isFreeCollage": false})", true, false},
        {"free collage by default", R"({"images": [")" + red.string() + R"("]})", true, true},
        {"a number for a file", R"({"images": [3]})", false, true},
        {"a file that is no picture", R"({"images": [")" + (tempDir_ / "not-a-picture.png").string() + R"("]})", false, true},
        {"a mode that is no flag", R"({"isFreeCollage": "no"})", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = makeEditor();
        ASSERT_TRUE(editor);
        auto json = foundation::parseJson(c.json);
        ASSERT_TRUE(json);
        std::string error;
        // The inputs are applied to an editor that was never pushed, so they have to work before
        // its view is on screen.
        bool applied = ui::ScreenInputs::apply("FreeCollage", "FreeCollageViewController", *editor, *json, &error);
        EXPECT_EQ(applied, c.accepted) << error;
        if (!applied) {
            // A refusal must come with a message for whoever asked for the screen.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(editor->isFreeCollage, c.freeCollage);
        ASSERT_EQ(editor->images.size(), 1u);
        EXPECT_TRUE(showsColour(editor->images[0], kCellRed));
    }
}

}  // namespace
}  // namespace velta::collagetest
