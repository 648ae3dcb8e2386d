// The photo editor's Rotate panel and the operations that change the
// photo's pixels, driven by finger: the quarter turn, the flips, the
// shadow, reset, the crop screen and "Change" through the picker; and the
// 1024-point limit on pictures handed to other screens.

#include "editors/photo/PhotoCanvasRatio.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/CropScreenController.h"
#include "kit/DrawingViewController.h"
#include "kit/PictureOperations.h"
#include "kit/StickerView.h"
#include "platform/ui/NavigationController.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

// Four flat quarters: red top left, green top right, blue bottom left,
// yellow bottom right.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kYellow = 0xFFFFFF00u;
// Each quarter has one flat colour, so a turn, a flip or a crop can be recognised exactly from a
// single pixel per quarter.
graphics::ImagePtr quartersPhoto(int width, int height) {
    auto picture = graphics::Image::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->row(y)[x] = y < height / 2 ? (x < width / 2 ? kRed : kGreen) : (x < width / 2 ? kBlue : kYellow);
    return picture;
}

// The colours at the middles of the picture's four quarters: top left,
// top right, bottom left, bottom right.
std::array<uint32_t, 4> quarters(const graphics::Image& picture) {
    // The samples lie at one and three quarters of each side, for 800 pixels at 200 and 600, far
    // from the seam at 400 where resampling could blend two colours.
    int w = picture.pixelWidth(), h = picture.pixelHeight();
    return {picture.row(h / 4)[w / 4], picture.row(h / 4)[3 * w / 4], picture.row(3 * h / 4)[w / 4],
            picture.row(3 * h / 4)[3 * w / 4]};
}

class PhotoGeometryTest : public PhotoEditorTest {
protected:
    // A failed assertion inside tapTool leaves only tapTool, so a non-null editor does not prove
    // that the panel opened. The first test checks the panel itself for that reason.
    std::shared_ptr<ImageEditorViewController> openOnQuarters(int width = 800, int height = 600) {
        auto editor = openEditor(quartersPhoto(width, height));
        if (editor) tapTool(*editor, "Rotate");
        return editor;
    }
    // Sets the value directly and runs the pipeline by hand, since no slider is involved. The
    // shown picture then differs from subImage, which lets a test see whether the edits were
    // applied again after an operation.
    void brighten(ImageEditorViewController& editor) {
        editor.adjustments.valueBrightness = 0.1;
        editor.universalImageEdit();
    }
};

// The turn must reach mainImage as well as subImage, or a later crop, which starts from mainImage,
// would bring back the unturned photo. The photo view swaps width and height about the same
// centre.
TEST_F(PhotoGeometryTest, RotateTurnsBothPicturesClockwiseAndSwapsThePhotoViewEachTime) {
    auto editor = openOnQuarters();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->isPanelShown(editor->viewAdjust));
    brighten(*editor);
    auto bounds = editor->mainImageView->bounds();
    auto center = editor->mainImageView->center();

    // The tool strip has a "Rotate" of its own, so the search is limited to the panel.
    tapIn(editor->viewAdjust, "Rotate");
    // A clockwise turn: the left column comes to the top.
    EXPECT_EQ(quarters(*editor->subImage), (std::array{kBlue, kRed, kYellow, kGreen}));
    EXPECT_EQ(quarters(*editor->mainImage), (std::array{kBlue, kRed, kYellow, kGreen}));
    EXPECT_EQ(editor->subImage->pixelWidth(), 600);
    EXPECT_NEAR(editor->mainImageView->bounds().width(), bounds.height(), 1e-6);
    EXPECT_NEAR(editor->mainImageView->bounds().height(), bounds.width(), 1e-6);
    EXPECT_NEAR(editor->mainImageView->center().x, center.x, 1e-6);
    EXPECT_NEAR(editor->mainImageView->center().y, center.y, 1e-6);
    // The edits stay and show on the turned picture.
    EXPECT_NEAR(editor->adjustments.valueBrightness, 0.1, 1e-9);
    EXPECT_EQ(shownPicture(*editor)->pixelWidth(), 600);
    // A mean difference above 5 shows that the brightness was applied to the turned picture and
    // that the bare working copy is not what is shown.
    EXPECT_GT(comparePictures(*shownPicture(*editor), *editor->subImage).mean, 5);

    // With the turn already made this completes four, which must bring back the colours, the 800
    // pixel width and the view's original bounds.
    for (int turn = 2; turn <= 4; ++turn) tapIn(editor->viewAdjust, "Rotate");
    EXPECT_EQ(quarters(*editor->subImage), (std::array{kRed, kGreen, kBlue, kYellow}));
    EXPECT_EQ(editor->subImage->pixelWidth(), 800);
    EXPECT_NEAR(editor->mainImageView->bounds().width(), bounds.width(), 1e-6);
}

// H-Flip exchanges the left and right quarters, V-Flip the top and bottom ones. The picture keeps
// its size, so unlike a turn the photo view's bounds must stay the same.
TEST_F(PhotoGeometryTest, FlipsMirrorBothPicturesAndKeepTheEdits) {
    struct Case {
        const char* row;
        std::array<uint32_t, 4> expected;
    } cases[] = {
        {"H-Flip", {kGreen, kRed, kYellow, kBlue}},
        {"V-Flip", {kBlue, kYellow, kRed, kGreen}},
    };
    for (const auto& c : cases) {
        // A flip changes mainImage too, so each case opens a new editor and takes it off the stack
        // at the end.
        auto editor = openOnQuarters();
        ASSERT_TRUE(editor) << c.row;
        brighten(*editor);
        auto bounds = editor->mainImageView->bounds();
        tapIn(editor->viewAdjust, c.row);
        EXPECT_EQ(quarters(*editor->subImage), c.expected) << c.row;
        EXPECT_EQ(quarters(*editor->mainImage), c.expected) << c.row;
        EXPECT_EQ(editor->mainImageView->bounds(), bounds) << c.row;
        EXPECT_NEAR(editor->adjustments.valueBrightness, 0.1, 1e-9) << c.row;
        // The shown picture is the flipped one, brightened.
        auto shown = shownPicture(*editor);
        // Brightening rules out an exact match. Being nearer to the flipped working copy than to
        // the unflipped photo is what proves that the shown picture was flipped.
        EXPECT_LT(comparePictures(*shown, *editor->subImage).mean, comparePictures(*shown, *quartersPhoto(800, 600)).mean) << c.row;
        EXPECT_GT(comparePictures(*shown, *editor->subImage).mean, 5) << c.row;
        nav_->popViewController(false);
        driver_->advance(1);
    }
}

// The shadow belongs to the photo view and not to the pixels. Clipping has to go off with it, as a
// shadow falls outside the view's bounds, and has to come back when the shadow is switched off.
TEST_F(PhotoGeometryTest, ShadowSwitchesOnAndOff) {
    auto editor = openOnQuarters();
    ASSERT_TRUE(editor);
    auto before = shownPicture(*editor);
    tapIn(editor->viewAdjust, "Shadow");
    EXPECT_NEAR(editor->mainImageView->shadow().opacity, 0.8, 1e-9);
    EXPECT_NEAR(editor->mainImageView->shadow().radius, 3, 1e-9);
    EXPECT_FALSE(editor->mainImageView->clipsToBounds());
    // Both sides are pointers, so this holds only if the very same picture object is still shown.
    EXPECT_EQ(shownPicture(*editor), before);  // the pipeline does not run
    tapIn(editor->viewAdjust, "Shadow");
    EXPECT_EQ(editor->mainImageView->shadow().opacity, 0);
    EXPECT_TRUE(editor->mainImageView->clipsToBounds());
}

// Puts something in place for reset to undo (a turn, a shadow, a brightness, a tilt) and a frame
// choice that it must leave alone.
TEST_F(PhotoGeometryTest, ResetAsksFirstThenRestoresThePhotoAndClearsTheEditsButKeepsTheFrame) {
    auto editor = openOnQuarters();
    ASSERT_TRUE(editor);
    tapIn(editor->viewAdjust, "Rotate");
    tapIn(editor->viewAdjust, "Shadow");
    brighten(*editor);
    editor->selectedIndexFrame = 3;
    editor->mainImageView->setTransform(foundation::AffineTransform::rotation(0.3));

    tapIn(editor->viewAdjust, "Reset");
    ASSERT_TRUE(driver_->findByTitle("Are you sure you want to reset photo to original?"));
    driver_->tap(driver_->findByTitle("No"));
    driver_->advance(1);
    // 600 is the width after the turn, so the photo is still the turned one.
    EXPECT_EQ(editor->subImage->pixelWidth(), 600) << "No changed the photo";

    tapIn(editor->viewAdjust, "Reset");
    driver_->tap(driver_->findByTitle("Yes"));
    driver_->advance(1);
    EXPECT_EQ(quarters(*editor->subImage), (std::array{kRed, kGreen, kBlue, kYellow}));
    EXPECT_EQ(quarters(*editor->mainImage), (std::array{kRed, kGreen, kBlue, kYellow}));
    // The two pictures have equal pixels but must be separate objects, so that work on one cannot
    // alter the other.
    EXPECT_NE(editor->subImage, editor->mainImage);
    EXPECT_EQ(editor->adjustments, PhotoAdjustments{});
    EXPECT_FALSE(editor->lutImageForFilter);
    EXPECT_EQ(editor->selectedIndexFrame, 3);
    EXPECT_EQ(editor->mainImageView->shadow().opacity, 0);
    EXPECT_TRUE(editor->mainImageView->transform().isIdentity());
    // With no edits left, the loaded picture itself is shown and not a processed copy.
    EXPECT_EQ(shownPicture(*editor), editor->mainImage);
    auto canvas = editor->viewMain->bounds();
    EXPECT_NEAR(editor->mainImageView->center().x, canvas.width() / 2, 1e-6);
    // The turned view was upright; its shape must be back at 4:3 and not merely its picture.
    EXPECT_NEAR(editor->mainImageView->bounds().width() / editor->mainImageView->bounds().height(), 800.0 / 600, 1e-3);
}

// Crop reads mainImage and writes only subImage. That is why a second crop can start from the
// whole photo, and why the brightness set earlier still applies to the result.
TEST_F(PhotoGeometryTest, CropCutsTheLoadedPhotoIntoTheWorkingCopy) {
    auto editor = openEditor(quartersPhoto(1000, 1000));
    ASSERT_TRUE(editor);
    brighten(*editor);
    tapTool(*editor, "Crop");
    auto crop = std::dynamic_pointer_cast<CropScreenController>(nav_->presentedViewController());
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->image(), editor->mainImage);
    tapIn(crop->view(), "4:5");
    tapIn(crop->view(), "Done");
    EXPECT_FALSE(nav_->presentedViewController());
    // A 4:5 box across the middle of the square: 800 x 1000.
    ASSERT_EQ(editor->subImage->pixelWidth(), 800);
    EXPECT_EQ(editor->subImage->pixelHeight(), 1000);
    // The box removes 100 columns on each side, so the middles of the quarters, at 200 and 600 in
    // the result, were at 300 and 700 before and keep their colours.
    EXPECT_EQ(quarters(*editor->subImage), (std::array{kRed, kGreen, kBlue, kYellow}));
    EXPECT_EQ(editor->mainImage->pixelWidth(), 1000) << "the loaded photo stays whole";
    EXPECT_NEAR(editor->adjustments.valueBrightness, 0.1, 1e-9);
    EXPECT_EQ(shownPicture(*editor)->pixelWidth(), 800);
    auto photo = editor->mainImageView->bounds();
    EXPECT_NEAR(photo.width() / photo.height(), 0.8, 0.01);

    // A second crop starts from the whole photo again.
    tapTool(*editor, "Crop");
    crop = std::dynamic_pointer_cast<CropScreenController>(nav_->presentedViewController());
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->image()->pixelWidth(), 1000);
    // The working copy must stay 800 wide, the result of the first crop, and not go back to the
    // full 1000.
    tapIn(crop->view(), "Cancel");
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_EQ(editor->subImage->pixelWidth(), 800) << "cancel changed the photo";
}

// A new photo clears the adjustments and the backdrop but keeps the chosen frame, unlike a colour
// pop result, which clears the frame too.
TEST_F(PhotoGeometryTest, ChangeReplacesThePhotoThroughThePickerAndClearsTheEdits) {
    auto editor = openEditor(quartersPhoto(800, 600));
    ASSERT_TRUE(editor);
    brighten(*editor);
    editor->selectedIndexFrame = 2;
    // A photo backdrop behind the old photo goes with it.
    auto backdrop = std::make_shared<ui::ImageView>(editor->viewMain->bounds());
    editor->viewMain->insertSubview(backdrop, 0);
    editor->mainBlurImageView = backdrop;
    tapTool(*editor, "Change");
    // The picker is presented inside a navigation controller of its own, so it has to be fetched
    // as that controller's top screen.
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
    ASSERT_TRUE(navigation);
    auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mediaType, 1);
    EXPECT_EQ(picker->accessibilityValue, "changeImage");
    ASSERT_TRUE(picker->deletage);

    // The free-photo search hands over a portrait picture.
    auto portrait = gradientPhoto(300, 500);
    // Calls the delegate as the picker would, without choosing anything on its screen. Closing the
    // picker is the editor's task, which the next check confirms.
    picker->deletage->imageSelectionDidFinishWithUIImage(portrait, picker);
    driver_->advance(1);
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_EQ(editor->image, portrait);
    ASSERT_EQ(editor->mainImage->pixelWidth(), 300);
    // The editor keeps the delivered picture in image and works on copies: mainImage and subImage
    // are separate objects, and the working copy matches the delivered pixels exactly.
    EXPECT_NE(editor->mainImage, portrait);
    EXPECT_NE(editor->subImage, editor->mainImage);
    EXPECT_EQ(comparePictures(*editor->subImage, *portrait).max, 0);
    EXPECT_EQ(editor->adjustments, PhotoAdjustments{});
    EXPECT_EQ(editor->selectedIndexFrame, 2);
    EXPECT_FALSE(editor->mainBlurImageView);
    // Clearing the editor's pointer is not enough. The view must also leave the canvas, or the old
    // backdrop would still be seen behind the new photo.
    EXPECT_FALSE(backdrop->superview());
    auto photo = editor->mainImageView->bounds();
    // 300 / 500 = 0.6, so the photo view was fitted again to the portrait shape.
    EXPECT_NEAR(photo.width() / photo.height(), 0.6, 0.01);

    // Cancelling a second picker changes nothing.
    tapTool(*editor, "Change");
    navigation = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
    ASSERT_TRUE(navigation);
    picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController());
    picker->deletage->imageSelectionDidCancelByController(picker);
    driver_->advance(1);
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_EQ(editor->image, portrait);
}

TEST_F(PhotoGeometryTest, TheSizeSliderScalesThePhotoAboutItsCentreKeepingItsShape) {
    // Must be set before the editor opens, because the starting canvas is chosen then. Row 0 is
    // the square.
    foundation::UserDefaults::standard().setInteger("Layout", 0);
    auto editor = openOnQuarters();
    ASSERT_TRUE(editor);
    auto bounds = editor->mainImageView->bounds();
    auto center = editor->mainImageView->center();
    auto canvas = editor->viewMain->bounds();
    // A landscape photo in a square canvas: the range follows the height.
    EXPECT_NEAR(editor->sliderAdjust->maximumValue(), editor->viewMain->frame().height() / editor->mainImageSize.height,
                1e-6);
    // The slider's value is the photo's width as a share of the canvas width, so it has to start
    // at the size the photo already has.
    EXPECT_NEAR(editor->sliderAdjust->value(), bounds.width() / canvas.width(), 1e-6);

    // A tenth of the track is low enough to bring the width below half, while the shape and the
    // centre must hold.
    dragSlider(*editor->sliderAdjust, 0.1);
    auto smaller = editor->mainImageView->bounds();
    EXPECT_LT(smaller.width(), bounds.width() * 0.5);
    EXPECT_NEAR(smaller.width() / smaller.height(), bounds.width() / bounds.height(), 1e-6);
    EXPECT_NEAR(editor->mainImageView->center().x, center.x, 1e-6);
    EXPECT_NEAR(editor->mainImageView->center().y, center.y, 1e-6);
}

// Unlike the panel's flips, which change both pictures, a mirror result goes into subImage alone.
// A crop made afterwards starts from mainImage, and so the mirror is lost.
TEST_F(PhotoGeometryTest, AMirrorResultReplacesOnlyTheWorkingCopySoACropStartsFromTheLoadedPhoto) {
    auto editor = openEditor(quartersPhoto(1000, 1000));
    ASSERT_TRUE(editor);
    brighten(*editor);
    auto mirrored = PictureOperations::horizontallyFlippedImage(*editor->mainImage);
    editor->imagebyApplyingMirrorEffect(mirrored);
    driver_->advance(1);
    // The result is taken as the working copy without being copied, hence the comparison of
    // pointers.
    EXPECT_EQ(editor->subImage, mirrored);
    EXPECT_EQ(quarters(*editor->mainImage), (std::array{kRed, kGreen, kBlue, kYellow}));
    EXPECT_NEAR(editor->adjustments.valueBrightness, 0.1, 1e-9);
    // The result passes through the pipeline again with the brightness still set, so what is shown
    // has to differ from the bare mirrored picture.
    EXPECT_GT(comparePictures(*shownPicture(*editor), *mirrored).mean, 5) << "the edits left the result";

    tapTool(*editor, "Crop");
    auto crop = std::dynamic_pointer_cast<CropScreenController>(nav_->presentedViewController());
    ASSERT_TRUE(crop);
    tapIn(crop->view(), "4:5");
    tapIn(crop->view(), "Done");
    ASSERT_EQ(editor->subImage->pixelWidth(), 800);
    EXPECT_EQ(quarters(*editor->subImage), (std::array{kRed, kGreen, kBlue, kYellow})) << "the crop kept the mirror";
}

// The result replaces the loaded photo as well as the working copy, so the earlier edits and frame
// go back to their defaults. Both pictures are separate from the one handed in and from each
// other.
TEST_F(PhotoGeometryTest, AColourPopResultBecomesThePhotoAndClearsTheEditsAndTheFrame) {
    auto editor = openEditor(quartersPhoto(800, 600));
    ASSERT_TRUE(editor);
    brighten(*editor);
    editor->selectedIndexFrame = 4;
    auto result = gradientPhoto(640, 480);
    editor->setColorSplasedImage(result);
    EXPECT_EQ(editor->adjustments, PhotoAdjustments{});
    EXPECT_EQ(editor->selectedIndexFrame, 0);
    ASSERT_TRUE(editor->mainImage && editor->subImage);
    EXPECT_NE(editor->mainImage, result);
    EXPECT_NE(editor->subImage, editor->mainImage);
    EXPECT_EQ(comparePictures(*editor->mainImage, *result).max, 0);
    // Here the working copy is what is shown, whereas after a reset it is mainImage.
    EXPECT_EQ(shownPicture(*editor), editor->subImage);
}

// The drawing screen gets a reduced picture, so the place of the strokes comes back relative to
// the photo and not in pixels. The editor turns it into a layer on the canvas.
TEST_F(PhotoGeometryTest, DoodleStrokesComeBackAsAStickerLayerWhereTheyWereDrawn) {
    auto editor = openEditor(quartersPhoto(3000, 2000));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Doodle");
    auto drawing = std::dynamic_pointer_cast<DrawingViewController>(nav_->presentedViewController());
    ASSERT_TRUE(drawing);
    ASSERT_TRUE(drawing->originalImage);
    EXPECT_LE(std::max(drawing->originalImage->size().width, drawing->originalImage->size().height), 1024);
    // The delegate is held weakly; locking it keeps a way to answer after the screen has been
    // dismissed.
    auto answers = drawing->delegate.lock();
    ASSERT_TRUE(answers);
    drawing->dismiss(false);
    driver_->advance(1);

    size_t layers = editor->arrayStickers.size();
    auto strokes = gradientPhoto(100, 60);
    answers->imageWithDrawing(strokes, {1, 1, 0.5, 0.25});  // centred, half wide, a quarter high
    ASSERT_EQ(editor->arrayStickers.size(), layers + 1);
    auto sticker = std::dynamic_pointer_cast<StickerView>(editor->arrayStickers.back());
    ASSERT_TRUE(sticker);
    EXPECT_EQ(sticker->superview(), editor->viewMain.get());
    auto photo = editor->mainImageView->bounds();
    // The sticker view is 25 points larger each way than the strokes' share of the photo. For a
    // photo 390 points wide that is 390 * 0.5 + 25 = 220. Its centre still matches the photo's, so
    // the extra is spread evenly.
    EXPECT_NEAR(sticker->bounds().width(), photo.width() * 0.5 + 25, 1e-6);
    EXPECT_NEAR(sticker->bounds().height(), photo.height() * 0.25 + 25, 1e-6);
    EXPECT_NEAR(sticker->center().x, editor->mainImageView->center().x, 1e-6);
    EXPECT_NEAR(sticker->center().y, editor->mainImageView->center().y, 1e-6);

    // A null picture must add no layer.
    answers->imageWithDrawing(nullptr, {1, 1, 0.5, 0.5});  // nothing drawn
    EXPECT_EQ(editor->arrayStickers.size(), layers + 1);
}

// The long side becomes 1024 and the other follows in proportion: 2000 * 1024 / 3000 = 682.67,
// which gives 683. A side of exactly 1024 is within the limit.
TEST(PhotoResizeTest, PicturesLargerThan1024AreScaledToItOnTheirLongSide) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {3000, 2000, 1024, 683}, {2000, 3000, 683, 1024}, {1024, 1024, 1024, 1024}, {500, 300, 500, 300},
    };
    for (const auto& c : cases) {
        auto picture = graphics::Image::create(c.width, c.height);
        auto resized = ImageEditorViewController::resizeImageIfNeeded(picture);
        ASSERT_TRUE(resized);
        EXPECT_EQ(resized->pixelWidth(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(resized->pixelHeight(), c.expectedHeight) << c.width << "x" << c.height;
        if (c.width <= 1024 && c.height <= 1024) {
            // The same object must come back, so no copy is made when nothing has to shrink.
            EXPECT_EQ(resized, picture) << "a small picture is passed unchanged";
        }
    }
    EXPECT_FALSE(ImageEditorViewController::resizeImageIfNeeded(nullptr));
}

}  // namespace
}  // namespace velta::phototest
