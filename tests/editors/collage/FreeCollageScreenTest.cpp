// The free collage driven by a finger: batches of photos laid on the
// canvas, the drag with its centre guides, pinch and rotation, the photo
// actions, the canvas ratio and photo border panels, the tool strip and
// closing every panel at once, and the "Add Photos" answer with pictures
// that never arrive.

#include <cmath>
#include <fstream>
#include <set>

#include "app/NotBuiltYet.h"
#include "editors/collage/FreeCollageRules.h"
#include "kit/CropScreenController.h"
#include "kit/FeaturedLabel.h"
#include "kit/GridView.h"
#include "kit/StickerView.h"
#include "tools/effects/ImageEraserViewController.h"
#include "tools/effects/StickerCreatorViewController.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/system/EventRecorder.h"
#include "tests/editors/collage/FreeCollageFixture.h"

namespace velta::collagetest {
namespace {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

// Pixels are packed with alpha in the top byte, then red, green and blue. The tests compare these
// words exactly, so a turn or flip has to move pixels without blending them.
constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// Red on the left half, blue on the right.
graphics::ImagePtr halvesPhoto(int width, int height) {
    auto picture = graphics::Image::create(width, height);
    // At 300 pixels wide, columns 0 to 149 are red and 150 to 299 blue. With an odd width the
    // spare column is blue, because width / 2 rounds down.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture->row(y)[x] = x < width / 2 ? kRed : kBlue;
    return picture;
}

// Counts the haptic events held by the shared recorder, not those of one gesture, so a test clears
// the recorder just before the action it wants to measure.
size_t haptics() { return sys::EventRecorder::shared().eventsOfKind("haptic").size(); }

// Derives the expected cell from the live canvas size and compares each photo's centre and size
// with it, so the layout is checked through the real editor instead of the rules class alone.
TEST_F(FreeCollageTest, EachBatchIsLaidInItsGridOverTheWholeCanvas) {
    struct Case {
        size_t count;
        int columns, rows;
    };
    // The columns and rows are written out here instead of being taken from
    // FreeCollageRules::batchGrid, so a change in that function shows up as a failure.
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 2, 2}, {9, 3, 3}, {12, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto editor = openEditor(photos(c.count, 400, 300));
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->arrayImagesOnMainView.size(), c.count);
        Size canvas = editor->viewMain->bounds().size;
        double cellW = canvas.width / c.columns, cellH = canvas.height / c.rows;
        for (size_t i = 0; i < c.count; ++i) {
            const auto& photo = editor->arrayImagesOnMainView[i];
            SCOPED_TRACE(i);
            // Cells are filled column by column, so the divisor is the number of rows. With three
            // photos in a 2 x 2 grid, index 1 gives column 0, row 1 and index 2 gives column 1,
            // row 0.
            double column = double(i / size_t(c.rows)), row = double(i % size_t(c.rows));
            EXPECT_NEAR(photo->center().x, column * cellW + cellW / 2, 1e-6);
            EXPECT_NEAR(photo->center().y, row * cellH + cellH / 2, 1e-6);
            // The 4:3 picture fills its box (the cell less 15 points a side)
            // along one side and stays inside it along the other.
            Size size = photo->bounds().size;
            // Two photos on a 300 x 300 canvas would show the rule: each cell is 300 x 150, its
            // box 270 x 120, and a 4:3 picture is held by the height and becomes 160 x 120.
            EXPECT_NEAR(size.width / size.height, 4.0 / 3.0, 1e-6);
            EXPECT_LE(size.width, cellW - 30 + 1e-6);
            EXPECT_LE(size.height, cellH - 30 + 1e-6);
            EXPECT_TRUE(std::fabs(size.width - (cellW - 30)) < 1e-6 || std::fabs(size.height - (cellH - 30)) < 1e-6);
            EXPECT_EQ(photo->tag(), int(i));
            EXPECT_EQ(photo->borderWidth(), 5);
            EXPECT_NEAR(photo->shadow().opacity, 0.5, 1e-9);
            EXPECT_TRUE(photo->highlightedImage());
            // The pointers are compared, not the pixels. The highlighted image serves as the
            // unfiltered source, so sharing one object with the shown picture would let a change
            // to one reach the other.
            EXPECT_NE(photo->highlightedImage(), photo->image());  // a copy of its own
        }
        // Leaves the editor before the next count, so that each case starts on a canvas with no
        // earlier photos; the advance lets the screen change settle.
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }

    // A second batch lies over the first, its tags from 0 again, the front
    // views still on top.
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    // The new photos are appended to the array: index 0 is still the old photo, and indexes 1 and
    // 2 are the new batch.
    editor->imageViewSetupWithImages(photos(2));
    ASSERT_EQ(editor->arrayImagesOnMainView.size(), 3u);
    // A tag is the position within a batch, so two photos on one canvas can share it. Here array
    // index 1 carries tag 0, just like the photo at index 0.
    EXPECT_EQ(editor->arrayImagesOnMainView[1]->tag(), 0);
    const auto& subviews = editor->viewMain->subviews();
    // Later subviews are drawn in front of earlier ones, so a greater index means nearer to the
    // user.
    auto indexOf = [&](const ui::ViewPtr& v) { return std::find(subviews.begin(), subviews.end(), v) - subviews.begin(); };
    EXPECT_GT(indexOf(editor->arrayImagesOnMainView[2]), indexOf(editor->arrayImagesOnMainView[0]));
    EXPECT_EQ(subviews.back(), editor->viewAlignHorizontal);
}

// Each case makes two drags: one carries the photo 40 points away on both axes, the other brings
// it back to a chosen distance from the middle. Both axes share the offset, so the two guides are
// tested together.
TEST_F(FreeCollageTest, DragSnapsToTheMiddleOnlyWithinHalfAPointWithOneTickPerGuide) {
    struct Case {
        const char* name;
        double offset;  // from the canvas's middle where the drag ends
        bool snaps;
    };
    const Case cases[] = {{"just inside", 0.3, true}, {"just outside", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = openEditor(photos(1, 200, 200));
        ASSERT_TRUE(editor);
        auto photo = editor->arrayImagesOnMainView[0];
        Rect canvas = editor->viewMain->bounds();
        Point middle{canvas.midX(), canvas.midY()};
        // Away from the middle first, then back close to it.
        driver_->drag(onScreen(*editor->viewMain, middle), onScreen(*editor->viewMain, {middle.x + 40, middle.y + 40}));
        driver_->advance(1);
        // The return drag is computed from this exact distance of 40, so the test stops here if
        // the first drag ended anywhere else.
        ASSERT_NEAR(photo->center().x, middle.x + 40, 1e-6);
        // The first drag started at the middle and may have left events of its own; only those of
        // the return drag should be counted.
        sys::EventRecorder::shared().clear();
        Point from = onScreen(*editor->viewMain, photo->center());
        // The finger starts at middle + 40, so subtracting 40 and adding the offset ends at middle
        // + 0.3 in the first case and middle + 2 in the second, on both axes.
        Point to{from.x - 40 + c.offset, from.y - 40 + c.offset};
        driver_->drag(from, to);
        if (c.snaps) {
            // Exact equality is meant: a snapped photo takes the middle itself, whereas an
            // unsnapped one would rest 0.3 away.
            EXPECT_EQ(photo->center(), middle);
            EXPECT_EQ(haptics(), 2u);  // one for each guide that came up
        } else {
            EXPECT_NEAR(photo->center().x, middle.x + c.offset, 1e-6);
            EXPECT_NEAR(photo->center().y, middle.y + c.offset, 1e-6);
            EXPECT_EQ(haptics(), 0u);
        }
        driver_->advance(1);
        // The guides and the grid are aids for the time of the drag, so they have to be gone after
        // the finger lifts, whether or not the photo snapped.
        EXPECT_TRUE(editor->viewAlignVerticle->isHidden());
        EXPECT_TRUE(editor->viewAlignHorizontal->isHidden());
        EXPECT_TRUE(editor->gridView->isHidden());
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

// Checks that a pinch goes into the bounds and leaves the transform to carry rotation alone.
// Reading size from the bounds, as the fit of a replacing picture does, depends on that split.
TEST_F(FreeCollageTest, PinchResizesTheBoundsAndKeepsRotationAndCentre) {
    auto editor = openEditor(photos(1, 200, 200));
    ASSERT_TRUE(editor);
    auto photo = editor->arrayImagesOnMainView[0];
    // Setting the bounds leaves the centre where it was, so the photo becomes a square of 100
    // points in the middle of the canvas with room to grow and to shrink.
    photo->setBounds({0, 0, 100, 100});
    photo->setTransform(AffineTransform::rotation(0.5));
    Point centre = photo->center();
    for (double scale : {1.5, 0.8}) {
        SCOPED_TRACE(scale);
        // Read again on each pass because the second pinch starts from the result of the first:
        // about 100 to 150, then 150 to 120. The ratio is therefore judged per pinch.
        double before = photo->bounds().width();
        driver_->pinch(onScreen(*editor->viewMain, centre), scale, 60);
        driver_->advance(1);
        // The tolerance grows with the scale: 0.075 either way for 1.5 and 0.04 for 0.8, since a
        // simulated finger movement does not reach the factor exactly.
        EXPECT_NEAR(photo->bounds().width() / before, scale, 0.05 * scale);
        EXPECT_NEAR(photo->bounds().width(), photo->bounds().height(), 1e-6);
        auto t = photo->transform();
        // For a pure rotation a is the cosine and b the sine, so atan2(b, a) gives the angle back,
        // and the length of (a, b) checked next is the scale factor.
        EXPECT_NEAR(std::atan2(t.b, t.a), 0.5, 0.05);
        EXPECT_NEAR(std::hypot(t.a, t.b), 1, 1e-6);  // never scaled by the transform
        EXPECT_NEAR(photo->center().x, centre.x, 1);
        EXPECT_NEAR(photo->center().y, centre.y, 1);
        EXPECT_TRUE(editor->gridView->isHidden());
    }
}

// The two photos get equal but separate pictures, so a change that reaches the wrong photo can be
// told from one that reaches the right one. The steps build on each other: the flips work on the
// picture as the turn left it.
TEST_F(FreeCollageTest, PhotoActionsChangeOnlyTheSelectedPhoto) {
    auto editor = openEditor({halvesPhoto(300, 200), halvesPhoto(300, 200)});
    ASSERT_TRUE(editor);
    auto photo = editor->arrayImagesOnMainView[0];
    auto other = editor->arrayImagesOnMainView[1];
    // Keeps the picture object itself, so the later comparison fails even if the other photo were
    // given a new picture with identical pixels.
    auto otherPicture = other->image();
    photo->setBounds({0, 0, 300, 200});
    photo->setTransform(AffineTransform::rotation(0.3));
    Point centre = photo->center();
    selectPhoto(*editor, photo);
    EXPECT_TRUE(editor->btnSave->isHidden());
    EXPECT_EQ(stripTitles(*editor, *editor->collectionVwAdjust),
              (std::vector<std::string>{"Bg Eraser", "Eraser", "Rotate", "Crop", "Filter", "Border", "H-Flip",
                                        "V-Flip", "Clip", "Delete"}));

    tapCell(*editor, *editor->collectionVwAdjust, "Rotate");
    // The quarter turn is made in the pixels, so width and height swap from 300 x 200 to 200 x 300
    // while the centre and the free rotation of 0.3 in the transform stay as they were.
    EXPECT_EQ(photo->bounds().size, (Size{200, 300}));
    EXPECT_EQ(photo->center(), centre);
    EXPECT_NEAR(std::atan2(photo->transform().b, photo->transform().a), 0.3, 1e-9);
    // The pixel reads below use fixed rows and columns of a picture 200 wide and 300 high, so a
    // wrong size must end the test before them.
    ASSERT_EQ(photo->image()->pixelWidth(), 200);
    EXPECT_EQ(photo->image()->row(2)[100], kRed);  // the left half turned to the top
    // Row 297 is near the bottom of the 300 rows. Reading it from the highlighted image shows that
    // the unfiltered source was turned too; otherwise a later filter would bring back the old
    // orientation.
    EXPECT_EQ(photo->highlightedImage()->row(297)[100], kBlue);

    struct Flip {
        const char* action;
        int x, y;
        uint32_t colour;  // at (x, y) of the turned 200 x 300 picture afterwards
    };
    // The flips add up. After the turn red is on top; V-Flip brings blue there, H-Flip changes
    // nothing visible because both halves span the full width, and the second V-Flip brings red
    // back.
    const Flip flips[] = {{"V-Flip", 100, 2, kBlue}, {"H-Flip", 100, 2, kBlue}, {"V-Flip", 100, 2, kRed}};
    for (const auto& f : flips) {
        SCOPED_TRACE(f.action);
        tapCell(*editor, *editor->collectionVwAdjust, f.action);
        EXPECT_EQ(photo->image()->row(f.y)[f.x], f.colour);
        EXPECT_EQ(photo->highlightedImage()->row(f.y)[f.x], f.colour);
    }
    EXPECT_EQ(other->image(), otherPicture);

    // The filter panel takes the photo panel's place and gives it back.
    tapCell(*editor, *editor->collectionVwAdjust, "Filter");
    EXPECT_TRUE(editor->isPanelShown(editor->viewFilter));
    driver_->tap(editor->btnDoneFilter);
    driver_->advance(1);
    EXPECT_FALSE(editor->isPanelShown(editor->viewFilter));
    // The photo panel was only covered while the filter was open, so its opacity has to return to
    // 1 with the photo still selected; the Delete tap that follows needs that strip.
    EXPECT_EQ(editor->viewAdjust->alpha(), 1);

    tapCell(*editor, *editor->collectionVwAdjust, "Delete");
    // Deleting has to undo several things at once: the array entry, the view on the canvas, the
    // selection and the panel that acts on it. A selection left behind would point at a photo that
    // is no longer shown.
    EXPECT_EQ(editor->arrayImagesOnMainView, (std::vector<ui::ImageViewPtr>{other}));
    EXPECT_EQ(photo->superview(), nullptr);
    EXPECT_FALSE(editor->selectedImageView);
    EXPECT_FALSE(editor->isPanelShown(editor->viewAdjust));
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
}

// Answers the crop and cut-out screens through their delegates instead of operating them, so only
// the editor's handling of a returned picture is tested. The two answers differ on purpose in what
// they do with rotation and border.
TEST_F(FreeCollageTest, CropAndClipAnswersReplaceTheSelectedPhotosPicture) {
    auto editor = openEditor(photos(2, 300, 200));
    ASSERT_TRUE(editor);
    auto photo = editor->arrayImagesOnMainView[0];
    photo->setBounds({0, 0, 300, 200});
    photo->setTransform(AffineTransform::rotation(0.4));
    Point centre = photo->center();
    selectPhoto(*editor, photo);

    // Crop: the cropped picture, fitted into the bounds, keeps the rotation
    // and becomes the unfiltered source too.
    tapCell(*editor, *editor->collectionVwAdjust, "Crop");
    auto crop = std::dynamic_pointer_cast<CropScreenController>(driver_->topViewController());
    ASSERT_TRUE(crop);
    // The crop screen holds its delegate weakly, so it has to be locked before use, and the cast
    // gives the interface on which the answer is sent.
    auto delegate = std::dynamic_pointer_cast<CropScreenControllerDelegate>(crop->delegate.lock());
    ASSERT_TRUE(delegate);
    auto cropped = plainPhoto(100, 100, graphics::Color::rgba(0, 1, 0));
    delegate->cropViewControllerDidCropToImage(*crop, cropped, {0, 0, 100, 100}, 0);
    driver_->advance(1);
    // The crop screen was presented over the navigation controller, so its going makes that
    // controller the top again. The sticker creator below is pushed instead and is looked for on
    // the navigation stack.
    EXPECT_EQ(driver_->topViewController(), nav_);
    EXPECT_EQ(photo->image(), cropped);
    ASSERT_TRUE(photo->highlightedImage());
    EXPECT_NE(photo->highlightedImage(), cropped);
    // The square picture is scaled by the smaller of 300 / 100 and 200 / 100, which is 2, and so
    // becomes 200 x 200 inside the old 300 x 200 bounds.
    EXPECT_EQ(photo->bounds().size, (Size{200, 200}));
    EXPECT_EQ(photo->center(), centre);
    EXPECT_NEAR(std::atan2(photo->transform().b, photo->transform().a), 0.4, 1e-9);

    // Clip: the creator is pushed on the unfiltered source; the cut-out
    // stands upright and borderless inside the old bounds.
    photo->setBounds({0, 0, 300, 200});
    photo->setCenter(centre);
    tapCell(*editor, *editor->collectionVwAdjust, "Clip");
    auto creator = std::dynamic_pointer_cast<StickerCreatorViewController>(nav_->topViewController());
    ASSERT_TRUE(creator);
    ASSERT_TRUE(creator->delegate);
    auto cutOut = plainPhoto(50, 100, graphics::Color::rgba(1, 1, 0));
    creator->delegate->stickerCreatedFromImage(cutOut, *creator);
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), editor);
    EXPECT_EQ(photo->image(), cutOut);
    EXPECT_EQ(photo->transform(), AffineTransform::identity());
    EXPECT_EQ(photo->borderWidth(), 0);
    // The crop had shrunk the photo to 200 x 200, hence the reset above. A 50 x 100 cut-out in 300
    // x 200 is scaled by the smaller of 6 and 2, giving 100 x 200.
    EXPECT_EQ(photo->bounds().size, (Size{100, 200}));
    EXPECT_EQ(photo->center(), centre);
    EXPECT_EQ(editor->arrayImagesOnMainView[1]->borderWidth(), 5);
}

TEST_F(FreeCollageTest, LayerToolsOpenTheirPanelsOverTheStrip) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    // True when no gesture recognizer on the first photo is switched off. One disabled recognizer
    // is enough for false, so the answer after closing the panel proves that all of them were
    // enabled again.
    auto photoTakesTouches = [&] {
        for (const auto& g : editor->arrayImagesOnMainView[0]->gestureRecognizers())
            if (!g->isEnabled()) return false;
        return true;
    };
    tapCell(*editor, *editor->collectionVw, "Text");
    ASSERT_EQ(editor->arrayStickers.size(), 1u);
    EXPECT_FALSE(photoTakesTouches());  // the text being edited gets them
    EXPECT_TRUE(std::dynamic_pointer_cast<FeaturedLabel>(editor->arrayStickers[0]));
    EXPECT_EQ(editor->selectedText, editor->arrayStickers[0]);
    EXPECT_EQ(editor->lblTitle->text(), "Text");
    EXPECT_TRUE(editor->btnSave->isHidden());
    // Closing through hideAllOption also has to end the text selection and hand touches back to
    // the photos, or they could not be moved afterwards. The layer itself is not checked here.
    editor->hideAllOption();
    driver_->advance(1);
    EXPECT_TRUE(photoTakesTouches());
    EXPECT_FALSE(editor->selectedText);
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    EXPECT_FALSE(editor->btnSave->isHidden());

    driver_->tap(editor->btnWatermark);
    driver_->advance(1);
    EXPECT_TRUE(editor->isPanelShown(editor->viewWatermark));
    EXPECT_EQ(editor->lblTitle->text(), "Watermark");
    EXPECT_TRUE(editor->btnSave->isHidden());
    // The watermark stays in front of every photo and layer.
    EXPECT_EQ(editor->viewMain->subviews().back(), editor->viewAlignHorizontal);
}

TEST_F(FreeCollageTest, CanvasRatioMovesCentresAndKeepsSizes) {
    auto editor = openEditor(photos(1, 200, 200));
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->selectedRatio, 0u);
    Size square = editor->viewMain->bounds().size;
    EXPECT_EQ(square.width, square.height);
    auto photo = editor->arrayImagesOnMainView[0];
    // The point lies in the middle across but a third of the way down, so a rule that simply
    // recentred the photo would fail the height check.
    photo->setCenter({square.width / 2, square.height / 3});
    Size size = photo->bounds().size;

    tapCell(*editor, *editor->collectionVw, "Canvas");
    EXPECT_EQ(editor->lblTitle->text(), "Canvas");
    EXPECT_TRUE(editor->btnSave->isHidden());
    EXPECT_TRUE(editor->btnBack->isHidden());
    ASSERT_TRUE(editor->isPanelShown(editor->viewRatio));
    tapCell(*editor, *editor->collectionVwRatio, "2:1");
    EXPECT_EQ(editor->selectedRatio, 6u);
    // The chosen row is also stored under this key, so the choice outlives the editor; row 6 is
    // the 2:1 shape.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("Layout"), 6);
    Size wide = editor->viewMain->bounds().size;
    EXPECT_NEAR(wide.width / wide.height, 2, 1e-6);
    EXPECT_NEAR(photo->center().x, wide.width / 2, 1e-6);
    // A centre keeps its share of the canvas, not its distance in points: at 300 x 300 a centre at
    // height 100 moves to 50 when the canvas becomes 300 x 150. The photo's size is left alone.
    EXPECT_NEAR(photo->center().y, wide.height / 3, 1e-6);
    EXPECT_EQ(photo->bounds().size, size);
    EXPECT_EQ(editor->gridView->frame().size, wide);
    EXPECT_TRUE(editor->isPanelShown(editor->viewRatio));  // stays open

    editor->doneRatioClick();
    driver_->advance(1);
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_FALSE(editor->isPanelShown(editor->viewRatio));
}

// Goes through the panel twice for the starting values, then once more to change colour and width
// one after the other, checking each time that the other value held.
TEST_F(FreeCollageTest, BorderPanelStartsFromThePhotosBorderAndKeepsColourAndWidthApart) {
    auto editor = openEditor(photos(2, 200, 200));
    ASSERT_TRUE(editor);
    auto colours = AppDelegate::shared()->getAllColor();
    // The cell "C3" used below stands for index 3 of this list, so at least four colours are
    // needed before indexing it.
    ASSERT_GT(colours.size(), 3u);
    struct Case {
        const char* name;
        double borderBefore;
        double sliderAfter;
    };
    // A photo that has a border hands its width to the slider, while one with width 0 gets 6, so
    // that opening the panel shows a border to work on.
    const Case cases[] = {{"default border", 5, 5}, {"border removed", 0, 6}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        auto photo = editor->arrayImagesOnMainView[i];
        photo->setBorderWidth(c.borderBefore);
        selectPhoto(*editor, photo);
        tapCell(*editor, *editor->collectionVwAdjust, "Border");
        ASSERT_TRUE(editor->isPanelShown(editor->viewBorder));
        EXPECT_EQ(editor->lblTitle->text(), "Border");
        EXPECT_EQ(editor->sliderBorder->value(), c.sliderAfter);
        EXPECT_EQ(photo->borderWidth(), c.sliderAfter);
        EXPECT_EQ(photo->borderColor(), colours[0]);
        editor->doneBorderClick();
        driver_->advance(1);
        EXPECT_TRUE(editor->isPanelShown(editor->viewAdjust));
        // Closing the border panel only returns to the photo panel; that one has to be closed as
        // well before the next photo is selected.
        editor->doneAdjustClick();
        driver_->advance(1);
    }

    auto photo = editor->arrayImagesOnMainView[0];
    selectPhoto(*editor, photo);
    tapCell(*editor, *editor->collectionVwAdjust, "Border");
    tapCell(*editor, *editor->collectionVwBorder, "C3");
    EXPECT_EQ(photo->borderColor(), colours[3]);
    EXPECT_EQ(photo->borderWidth(), 5);
    auto& slider = *editor->sliderBorder;
    auto* window = driver_->window().get();
    // The drag starts on the thumb at its current value and ends where 12 lies on the track. Both
    // points are converted to window coordinates, because the driver touches the window and not
    // the slider.
    driver_->drag(slider.convertPointTo(slider.pointForValue(slider.value()), window),
                  slider.convertPointTo(slider.pointForValue(12), window));
    driver_->advance(0.5);
    EXPECT_NEAR(photo->borderWidth(), 12, 0.5);
    // The drag may stop up to half a point from 12, but the photo must have exactly the width the
    // slider shows.
    EXPECT_EQ(photo->borderWidth(), slider.value());
    EXPECT_EQ(photo->borderColor(), colours[3]);
    // The label is a percentage of the slider's range: 12 / 20 = 0.6, shown as 60.
    EXPECT_EQ(editor->sliderStringForValue(slider, 12), "60");  // 12 of 0..20
}

TEST_F(FreeCollageTest, ToolStripFollowsTheStoredOrderAndEndsWithManage) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    EXPECT_EQ(stripTitles(*editor, *editor->collectionVw),
              (std::vector<std::string>{"Add Photos", "Canvas", "Background", "Sticker", "Text", "Manage"}));

    // Hidden in the tool-order screen: gone on return and not added again.
    auto stored = EditFeatures::storedMenuArrayForType(2);
    // The list holds pointers, so this changes the items in place; the edited list is then saved
    // under the same type, 2, from which it was read.
    for (auto& item : stored)
        if (item->strEditFeatureTitle == "Sticker") item->menuVisibility = false;
    ASSERT_TRUE(EditFeatures::updateMenuForArray(stored, 2));
    // Any screen on top would do: covering the editor and popping back makes it appear again,
    // which is when the strip has to pick up the new stored order.
    auto cover = std::make_shared<HomeScreen>();
    nav_->pushViewController(cover, false);
    driver_->advance(1);
    nav_->popViewController(false);
    driver_->advance(1);
    EXPECT_EQ(stripTitles(*editor, *editor->collectionVw),
              (std::vector<std::string>{"Add Photos", "Canvas", "Background", "Text", "Manage"}));

    // "Background" opens its panel under its title; Done brings the strip back.
    tapCell(*editor, *editor->collectionVw, "Background");
    EXPECT_TRUE(editor->isPanelShown(editor->viewBackground));
    EXPECT_EQ(editor->lblTitle->text(), "Background");
    EXPECT_TRUE(editor->btnSave->isHidden());
    driver_->tap(editor->btnDoneBackground);
    driver_->advance(1);
    EXPECT_FALSE(editor->isPanelShown(editor->viewBackground));
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    EXPECT_FALSE(editor->btnSave->isHidden());

    tapCell(*editor, *editor->collectionVw, "Manage");
    EXPECT_EQ(nav_->topViewController()->className(), std::string("MenuOrderViewController"));
}

TEST_F(FreeCollageTest, HideAllOptionChangesNothingWhenNothingIsOpen) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    auto layoutsBefore = editor->view()->bounds();
    // The checks follow without advancing the clock, so a title fade started by this call would
    // not have had time to finish unnoticed.
    editor->hideAllOption();
    // No title fade, nothing moved.
    EXPECT_EQ(editor->lblTitle->alpha(), 1);
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_EQ(editor->view()->bounds(), layoutsBefore);

    tapCell(*editor, *editor->collectionVw, "Canvas");
    ASSERT_TRUE(editor->isPanelShown(editor->viewRatio));
    editor->hideAllOption();
    EXPECT_FALSE(editor->isPanelShown(editor->viewRatio));
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_FALSE(editor->btnBack->isHidden());
    // The panel state and the buttons are right immediately after the call, but the title is
    // checked only once its animation has had time to run.
    driver_->advance(1);
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
}

TEST_F(FreeCollageTest, PicturesThatNeverArriveAreLeftOutAndCounted) {
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    auto folder = tempDir_.path() / "library";
    std::filesystem::create_directories(folder);
    auto asset = [&](const std::string& name, bool readable) {
        auto file = folder / name;
        if (readable) {
            EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*plainPhoto(60, 40), file, 0.9));
        } else {
            // The file exists and has a picture's name but not its content, so it fails at
            // decoding; the removed file further down fails earlier, at opening.
            std::ofstream(file) << "not a picture";
        }
        auto a = std::make_shared<photos::Asset>();
        a->localIdentifier = name;
        a->mediaType = photos::MediaType::Image;
        // The size is declared the same for readable and broken files, so nothing in the asset's
        // description tells that the picture will not load.
        a->pixelWidth = 60;
        a->pixelHeight = 40;
        a->filePath = file;
        return photos::AssetPtr(a);
    };
    tapCell(*editor, *editor->collectionVw, "Add Photos");
    ASSERT_NE(driver_->topViewController(), nav_);  // the picker is up
    // The progress display is put up by the test before the answer, and the editor has to take it
    // down even though some pictures fail.
    ui::ProgressHUD::show("Processing..");
    std::vector<PickedMedia> picks{asset("a.jpg", true), asset("broken.jpg", false), asset("b.jpg", true)};
    auto missing = asset("gone.jpg", true);
    std::filesystem::remove(missing->filePath);
    picks.push_back(missing);
    editor->imageSelectionDidFinishWithImages(picks);
    driver_->advance(1);
    // One photo was there already and two of the four picks can be read, so 1 + 2 = 3; the
    // unreadable ones must not leave empty views on the canvas.
    ASSERT_EQ(editor->arrayImagesOnMainView.size(), 3u);
    for (const auto& photo : editor->arrayImagesOnMainView) EXPECT_TRUE(photo->image());
    // The two that came are laid out as a batch of two.
    EXPECT_EQ(editor->arrayImagesOnMainView[2]->tag(), 1);
    EXPECT_EQ(ui::Toast::text(), "2 photos could not be loaded.");
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(nav_->topViewController(), editor);
    EXPECT_EQ(driver_->topViewController(), nav_);  // and gone again
}

TEST_F(FreeCollageTest, TheFirstUseHintShowsUntilItWasDismissedOnceAndHelpBringsItBack) {
    // Puts the stored flag in the state of a user who has not dismissed the hint; it has to be set
    // before the editor opens, as the hint appears on opening.
    foundation::UserDefaults::standard().setBool("InstructionLayout", false);
    auto editor = openEditor(photos(1));
    ASSERT_TRUE(editor);
    auto hint = driver_->topViewController();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->className(), std::string("FreeCollageInstructionViewController"));
    auto found = driver_->findAll([](const ui::View& v) { return v.title() == "Let me try !"; });
    ASSERT_FALSE(found.empty());
    // Dismissing through the button is what the second opening depends on: the new editor must
    // find that the hint was already seen and leave the navigation controller on top.
    driver_->tap(found.back());
    driver_->advance(1);
    EXPECT_EQ(driver_->topViewController(), nav_);
    nav_->popToRootViewController(false);
    driver_->advance(1);
    auto again = openEditor(photos(1));
    ASSERT_TRUE(again);
    EXPECT_EQ(driver_->topViewController(), nav_);
    // Help brings it back on request.
    driver_->tap(again->btnHelp);
    driver_->advance(1);
    auto shown = driver_->topViewController();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->className(), std::string("FreeCollageInstructionViewController"));
    EXPECT_FALSE(driver_->findAll([](const ui::View& v) { return v.title() == "Let me try !"; }).empty());
}

TEST_F(FreeCollageTest, ACutOutArrivesAsAStickerAndEachEraserAnswersWhereItWasOpened) {
    auto editor = makeEditor();
    ASSERT_TRUE(editor);
    // The pictures and stickers are handed over before the push, so they are in place when the
    // editor sets up its canvas. An empty photo list is valid and yields a canvas with only the
    // sticker.
    editor->setImages({}, true);
    editor->setArraySticker({plainPhoto(200, 400, graphics::Color::rgba(1, 0, 0))});
    push(editor);
    EXPECT_TRUE(editor->arrayImagesOnMainView.empty());
    ASSERT_EQ(editor->arrayStickers.size(), 1u);
    auto sticker = std::dynamic_pointer_cast<StickerView>(editor->arrayStickers[0]);
    ASSERT_TRUE(sticker);
    EXPECT_EQ(sticker->superview(), editor->viewMain.get());
    EXPECT_FALSE(editor->selectedSticker);
    EXPECT_TRUE(sticker->isColorSticker());

    editor->imageViewSetupWithImages(photos(1, 200, 200));
    auto photo = editor->arrayImagesOnMainView[0];
    auto photoPicture = photo->image();
    // Plays the eraser's part: sends the picture to the delegate, then closes the screen. A failed
    // ASSERT in here leaves only the lambda, so the checks after the call still run.
    auto answer = [&](const graphics::ImagePtr& erased) {
        auto eraser = std::dynamic_pointer_cast<ImageEraserViewController>(driver_->topViewController());
        ASSERT_TRUE(eraser);
        ASSERT_TRUE(eraser->delegate);
        eraser->delegate->ImageEraserDidFinishWithErasedImage(erased, *eraser);
        eraser->dismiss(false);
        driver_->advance(1);
    };
    // The sticker's eraser: its picture comes back to the sticker only.
    selectPhoto(*editor, photo);
    // The photo is selected while the sticker's eraser is opened, so an answer sent simply to the
    // selected photo would be caught by the picture check below.
    editor->stickerEraseTapped(*sticker);
    driver_->advance(1);
    auto erasedSticker = plainPhoto(200, 400, graphics::Color::rgba(0, 1, 0));
    answer(erasedSticker);
    EXPECT_EQ(sticker->stickerImage(), erasedSticker);
    EXPECT_EQ(photo->image(), photoPicture);

    // The photo's eraser: the photo takes it, fitted into its bounds.
    tapCell(*editor, *editor->collectionVwAdjust, "Eraser");
    auto erasedPhoto = plainPhoto(100, 200, graphics::Color::rgba(0, 0, 1));
    Size before = photo->bounds().size;
    answer(erasedPhoto);
    EXPECT_EQ(photo->image(), erasedPhoto);
    EXPECT_NEAR(photo->bounds().height(), before.height, 1e-3);
    // The 200 x 200 photo has square bounds, so the 100 x 200 picture is held by the height: it
    // keeps the full height and takes half of it as its width.
    EXPECT_NEAR(photo->bounds().width(), before.height / 2, 1e-3);
    EXPECT_EQ(sticker->stickerImage(), erasedSticker);
}

TEST_F(FreeCollageTest, BackgroundEraserActsOnTheSegmentersAnswer) {
    auto editor = openEditor(photos(1, 300, 200));
    ASSERT_TRUE(editor);
    auto photo = editor->arrayImagesOnMainView[0];
    auto before = photo->image();
    selectPhoto(*editor, photo);
    tapCell(*editor, *editor->collectionVwAdjust, "Bg Eraser");
    // Segmentation finishes on the event loop in its own time, so the test waits for the progress
    // display to go, with 60 as the limit, instead of advancing the driver by a fixed step.
    EXPECT_TRUE(loop().runUntil([] { return !ui::ProgressHUD::isVisible(); }, 60));
    driver_->advance(0.5);
    // Without a person the photo stays and the failure shows; a cut-out
    // would replace the picture and drop the border.
    if (photo->image() == before) {
        // The same picture object as before means that no cut-out was made, so the photo must be
        // left complete, border included, and the user told.
        EXPECT_EQ(ui::Toast::text(), FreeCollageViewController::kRemoveFailedText);
        EXPECT_EQ(photo->borderWidth(), 5);
    } else {
        EXPECT_EQ(photo->borderWidth(), 0);
    }
}

}  // namespace
}  // namespace velta::collagetest
