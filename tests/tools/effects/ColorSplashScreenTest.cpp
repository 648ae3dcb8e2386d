/*
 * The tests open the colour splash, blur splash and eraser screens, drag strokes across the photo,
 * save, and read back the pixels of the picture that the receiver was given. Drag points and pixel
 * samples use the same coordinates while the photo is upright at scale 1, so a stroke along y =
 * 100 is checked at y = 100. Saving or going back closes a screen, so a test that needs a second
 * attempt opens a new one. The receiver lives through the whole test and its counters run on,
 * which is why a second save expects 2.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kit/DrawingScreenGeometry.h"
#include "tests/tools/effects/SplashScreenFixture.h"
#include "tools/effects/EffectCanvas.h"

namespace velta::splashtest {
namespace {

using foundation::Point;

// Samples left and right of x = 150 look at both halves of the photo, and y = 100 is its middle
// row.
constexpr int kPhotoW = 300, kPhotoH = 200;

class ColorSplashScreenTest : public SplashScreenTest {
protected:
    // The default photo is built anew for each call, so a screen never starts from a picture that
    // an earlier one has worked on. The result can be null, so check it before use.
    std::shared_ptr<ColorSplashCreatorViewController> openSplash(graphics::ImagePtr photo = twoColourPhoto(kPhotoW, kPhotoH)) {
        return open<ColorSplashCreatorViewController>("ColorSplashCreatorViewController", std::move(photo));
    }
    std::shared_ptr<ImageEraserViewController> openEraser(graphics::ImagePtr photo = twoColourPhoto(kPhotoW, kPhotoH)) {
        return open<ImageEraserViewController>("ImageEraserViewController", std::move(photo));
    }
};

TEST_F(ColorSplashScreenTest, AStrokeUncoversColourOnlyAlongItAndTheBrushPaintsTheGreyBack) {
    auto splash = openSplash();
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->drawingView->drawTool(), BrushSplashViewController::kToolEraser);
    // The stroke runs from x = 40 to 260, which covers the samples at 60 to 240 and leaves x = 10
    // well outside it.
    drag({40, 100}, {260, 100});
    save();
    ASSERT_EQ(receiver->splashCalls, 1);
    EXPECT_TRUE(closed());
    auto first = receiver->picture;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth(), kPhotoW);
    EXPECT_EQ(first->pixelHeight(), kPhotoH);
    EXPECT_DOUBLE_EQ(first->scale(), 1);
    // Colour along the stroke, on both halves; grey away from it.
    for (int x : {60, 140, 160, 240}) {
        const auto on = first->colorAt(x, 100);
        EXPECT_FALSE(isGrey(on)) << x;
        EXPECT_LE(channelDifference(on, twoColourPhoto(kPhotoW, kPhotoH)->colorAt(x, 100)), 2) << x;
        // The rows at 30 and 170 lie 70 away from the stroke. For a 300 x 200 photo the slider
        // ends at 30, so even the widest brush reaches only 15 to each side.
        EXPECT_TRUE(isGrey(first->colorAt(x, 30))) << x;
        EXPECT_TRUE(isGrey(first->colorAt(x, 170))) << x;
    }
    EXPECT_TRUE(isGrey(first->colorAt(10, 100))) << "left of the stroke's start";

    // Wipe, switch to the brush and paint over the same line: grey again.
    splash = openSplash();
    ASSERT_TRUE(splash);
    drag({40, 100}, {260, 100});
    // The screen starts on the eraser, so one call switches to the pen. Without it the second drag
    // would only wipe the same line again.
    splash->eraseClick();
    EXPECT_EQ(splash->drawingView->drawTool(), BrushSplashViewController::kToolPen);
    drag({40, 100}, {260, 100});
    save();
    ASSERT_EQ(receiver->splashCalls, 2);
    for (int x : {60, 140, 160, 240}) EXPECT_TRUE(isGrey(receiver->picture->colorAt(x, 100))) << x;
}

TEST_F(ColorSplashScreenTest, TheEraserWipesToTransparencyAndAnswersWithItself) {
    auto eraser = openEraser();
    ASSERT_TRUE(eraser);
    ASSERT_TRUE(eraser->imageBg);
    // The view behind has to share the canvas's frame, or what shows through a wiped place would
    // not line up with the picture.
    const auto behind = eraser->imageBg->frame(), canvas = eraser->drawingView->frame();
    EXPECT_NEAR(behind.minX(), canvas.minX(), 1e-6);
    EXPECT_NEAR(behind.minY(), canvas.minY(), 1e-6);
    EXPECT_NEAR(behind.width(), canvas.width(), 1e-6);
    EXPECT_NEAR(behind.height(), canvas.height(), 1e-6);
    drag({40, 100}, {260, 100});
    save();
    ASSERT_EQ(receiver->eraserCalls, 1);
    // The local shared_ptr still owns the screen after it has closed, so the address compared here
    // belongs to a living object.
    EXPECT_EQ(receiver->eraser, eraser.get());
    EXPECT_TRUE(closed());
    // This is a reference to the receiver's own member and follows whatever it holds. After the
    // next save, read the member again, as the second half does.
    const auto& picture = receiver->picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), kPhotoW);
    for (int x : {60, 150, 240}) {
        // Wiped pixels must be fully transparent, not merely faded, while the row at y = 30, which
        // no stroke touched, keeps full alpha and its colour to within 1.
        EXPECT_EQ(picture->colorAt(x, 100).a, 0) << x;
        EXPECT_EQ(picture->colorAt(x, 30).a, 1) << x;
        EXPECT_LE(channelDifference(picture->colorAt(x, 30), twoColourPhoto(kPhotoW, kPhotoH)->colorAt(x, 30)), 1) << x;
    }

    // The brush paints the picture back where it was wiped.
    eraser = openEraser();
    ASSERT_TRUE(eraser);
    drag({40, 100}, {260, 100});
    eraser->eraseClick();
    drag({40, 100}, {260, 100});
    save();
    ASSERT_EQ(receiver->eraserCalls, 2);
    // Repainted pixels may differ by 2, one more than the pixels that no stroke touched.
    for (int x : {60, 150, 240})
        EXPECT_LE(channelDifference(receiver->picture->colorAt(x, 100), twoColourPhoto(kPhotoW, kPhotoH)->colorAt(x, 100)), 2) << x;
}

TEST_F(ColorSplashScreenTest, SavingWithoutStrokesGivesTheGreyCopyOrThePictureItself) {
    openSplash();
    save();
    ASSERT_EQ(receiver->splashCalls, 1);
    // One sample in each half shows that both colours turn grey, not just one of them.
    for (int x : {20, 280}) EXPECT_TRUE(isGrey(receiver->picture->colorAt(x, 100))) << x;

    openEraser();
    save();
    // Splash and eraser answers are counted apart, so this is 1 although the splash screen has
    // already answered once.
    ASSERT_EQ(receiver->eraserCalls, 1);
    EXPECT_LE(channelDifference(receiver->picture->colorAt(20, 100), twoColourPhoto(kPhotoW, kPhotoH)->colorAt(20, 100)), 1);
    EXPECT_EQ(receiver->picture->colorAt(280, 10).a, 1);
}

TEST_F(ColorSplashScreenTest, UndoAndRedoFollowTheStrokesAndANewStrokeEmptiesRedo) {
    auto splash = openSplash();
    ASSERT_TRUE(splash);
    EXPECT_FALSE(splash->undoButton->isEnabled());
    EXPECT_FALSE(splash->redoButton->isEnabled());
    tap(splash->undoButton);  // nothing to undo: nothing happens
    EXPECT_TRUE(splash->drawingView->pathArray().empty());

    // The strokes lie 80 apart and the later one at y = 100 is 40 from each. With a brush of at
    // most 30, every sample below can be coloured by one stroke only.
    drag({40, 60}, {260, 60});
    drag({40, 140}, {260, 140});
    EXPECT_TRUE(splash->undoButton->isEnabled());
    tap(splash->undoButton);
    EXPECT_EQ(splash->drawingView->pathArray().size(), 1u);
    EXPECT_TRUE(splash->redoButton->isEnabled());
    // Drawing after an undo drops the undone stroke for good. If redo kept it, the stroke at y =
    // 140 could come back on top of a newer history.
    drag({40, 100}, {260, 100});
    EXPECT_FALSE(splash->redoButton->isEnabled());
    save();
    ASSERT_TRUE(receiver->picture);
    EXPECT_FALSE(isGrey(receiver->picture->colorAt(150, 60)));
    EXPECT_TRUE(isGrey(receiver->picture->colorAt(150, 140))) << "the undone stroke stays undone";
    EXPECT_FALSE(isGrey(receiver->picture->colorAt(150, 100)));
}

TEST_F(ColorSplashScreenTest, TheCanvasFitsItsPictureAndBrushSizesFollowThePicture) {
    struct Case { int w, h; bool byWidth; };
    // Slider limits come from width plus height. 300 x 300 gives 600, so 3 to 30; 300 x 200 gives
    // 500, so 2.5 to 30, where the floor of 30 beats 25; 200 x 600 gives 800, so 4 to 40.
    const Case cases[] = {{300, 300, true}, {300, 200, true}, {200, 600, false}};
    for (const auto& c : cases) {
        auto splash = openSplash(twoColourPhoto(c.w, c.h));
        ASSERT_TRUE(splash);
        const auto scroll = splash->scrollVw->frame().size;
        const double zoom = c.byWidth ? scroll.width / c.w : scroll.height / c.h;
        EXPECT_NEAR(splash->scrollVw->zoomScale(), zoom, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(splash->scrollVw->minimumZoomScale(), zoom, 1e-9);
        // The canvas keeps the picture's own size and the zoom alone does the fitting, which is
        // why strokes can be given in picture coordinates.
        EXPECT_EQ(splash->drawingView->bounds().size, (foundation::Size{double(c.w), double(c.h)}));
        const double s = c.w + c.h;
        EXPECT_DOUBLE_EQ(splash->lineWidthSlider->minimumValue(), std::max(2.0, s / 200));
        EXPECT_DOUBLE_EQ(splash->lineWidthSlider->maximumValue(), std::max(30.0, s / 20));
        EXPECT_DOUBLE_EQ(splash->drawingView->lineWidth(), splash->lineWidthSlider->value()) << "raw until a pinch";
        // Each screen is closed before the next case opens its own.
        tap(splash->btnBack);
        EXPECT_TRUE(closed());
    }
    EXPECT_EQ(receiver->splashCalls, 0) << "back answers nothing";
}

TEST_F(ColorSplashScreenTest, APortraitPictureWiderThanTheScrollViewIsFittedByItsWidth) {
    auto splash = openSplash(twoColourPhoto(20, 10));  // any picture: the scroll view's size is what is read
    ASSERT_TRUE(splash);
    const auto scroll = splash->scrollVw->frame().size;
    tap(splash->btnBack);
    // Taller than wide, but relatively wider than the scroll view.
    const int h = 1000, w = int(std::ceil(h * scroll.width / scroll.height)) + 100;
    // The width is built to be just too wide for a fit by height. With a scroll view of 300 x 500,
    // for example, it is 600 + 100 = 700. The check fails if the scroll view's width comes near
    // nine tenths of its height, since no portrait picture of this height would then do.
    ASSERT_LT(w, h);
    splash = openSplash(twoColourPhoto(w, h));
    ASSERT_TRUE(splash);
    // In the same example a fit by height would zoom to 0.5 and make the picture 350 wide in a
    // view of 300; the fit by width gives 300 / 700.
    EXPECT_NEAR(splash->scrollVw->zoomScale(), scroll.width / w, 1e-9);
    const auto content = splash->scrollVw->contentSize();
    EXPECT_GE(content.width / splash->scrollVw->zoomScale() + 1e-6, double(w)) << "the picture does not stick out";
}

TEST_F(ColorSplashScreenTest, APinchSetsTheLineWidthToTheSliderOverTheZoom) {
    auto splash = openSplash();
    ASSERT_TRUE(splash);
    driver_->pinch(onScreen({150, 100}), 2);
    driver_->advance(1);
    const double zoom = splash->scrollVw->zoomScale();
    // This makes sure that the pinch really zoomed. Otherwise the division below would be checked
    // at the starting zoom only.
    ASSERT_GT(zoom, splash->scrollVw->minimumZoomScale() * 1.5);
    EXPECT_NEAR(splash->drawingView->lineWidth(), splash->lineWidthSlider->value() / zoom, 1e-9);
    EXPECT_TRUE(splash->drawingView->pathArray().empty()) << "two fingers draw nothing";
}

TEST_F(ColorSplashScreenTest, ASidewaysScaledPhotoIsMadeUprightAtScaleOneSoStrokesLandUnderTheFinger) {
    // Stored 200 x 300 at scale 2, shown turned a quarter: 300 x 200 pixels upright.
    auto stored = twoColourPhoto(200, 300);
    stored->setScale(2);
    stored->setOrientation(graphics::Orientation::Right);
    // The upright reference is made here from the stored photo, so the saved pixels are compared
    // with something the screen did not produce.
    auto upright = stored->normalizedOrientation();
    auto eraser = openEraser(stored);
    ASSERT_TRUE(eraser);
    EXPECT_DOUBLE_EQ(eraser->originalImage->scale(), 1);
    EXPECT_EQ(eraser->originalImage->orientation(), graphics::Orientation::Up);
    // Had the scale of 2 been kept, the canvas would measure 150 x 100 points and a drag to x =
    // 260 would run off it.
    EXPECT_EQ(eraser->drawingView->bounds().size, (foundation::Size{300, 200}));
    drag({40, 50}, {260, 50});
    save();
    ASSERT_TRUE(receiver->picture);
    EXPECT_EQ(receiver->picture->colorAt(150, 50).a, 0);
    EXPECT_EQ(receiver->picture->colorAt(150, 150).a, 1);
    EXPECT_LE(channelDifference(receiver->picture->colorAt(150, 150), upright->colorAt(150, 150)), 1);
}

TEST_F(ColorSplashScreenTest, ALargePhotoAtScreenScaleThreeWorksWithinThePixelBudget) {
    // Only the scale is changed in a copy of the current facts, and it is set before the screen
    // opens so that the canvas is made under it.
    auto facts = foundation::Device::current();
    facts.scale = 3;
    foundation::Device::set(facts);
    auto eraser = openEraser(graphics::Image::filled(4000, 3000, graphics::Color::rgba(0.2, 0.6, 0.3)));
    ASSERT_TRUE(eraser);
    const auto expected = effectCanvasSize({4000, 3000}, 3);
    // 4000 x 3000 at 3 would be 108 million pixels, so the scale has to drop to about 1.414. If it
    // did not, the rest of the test would prove nothing about the fallback.
    ASSERT_LT(expected.scale, 3);
    EXPECT_DOUBLE_EQ(eraser->canvasRenderScale(), expected.scale);
    const auto& cache = eraser->drawingView->image();
    ASSERT_TRUE(cache) << "the canvas picture was made";
    // The slack covers sides rounded up to whole pixels: 5657 x 4243 is 24,002,651, just over a
    // budget of 24 million.
    EXPECT_LE(int64_t(cache->pixelWidth()) * cache->pixelHeight(), kEffectPixelBudget + 10000);
    EXPECT_GE(cache->pixelWidth(), expected.pixelWidth);
    drag({500, 1500}, {3500, 1500});
    save();
    ASSERT_EQ(receiver->eraserCalls, 1);
    const auto& picture = *receiver->picture;
    // Pixel sides are whole numbers: the size in points is the photo's to a point.
    EXPECT_NEAR(picture.size().width, 4000, 1);
    EXPECT_NEAR(picture.size().height, 3000, 1);
    // The saved picture is larger in pixels than in points, so the samples are scaled: (2000,
    // 1500) on the stroke becomes pixel (2828, 2121), and y = 300 becomes 424.
    EXPECT_EQ(picture.colorAt(int(2000 * expected.scale), int(1500 * expected.scale)).a, 0);
    EXPECT_EQ(picture.colorAt(int(2000 * expected.scale), int(300 * expected.scale)).a, 1);
}

TEST_F(ColorSplashScreenTest, TheInstructionShowsOnAllThreeScreensUntilItsButtonIsTapped) {
    auto& defaults = foundation::UserDefaults::standard();
    // The three screens share this one key, so tapping the button on the blur screen also keeps
    // the hint off the eraser screen.
    defaults.setBool(SplashCanvasViewController::kInstructionKey, false);
    auto splash = open<ColorSplashCreatorViewController>("ColorSplashCreatorViewController", twoColourPhoto(kPhotoW, kPhotoH), false);
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->viewInstruction->superview());
    EXPECT_EQ(splash->btn->title(), "Let me try !");
    splash->dismissController();  // left without tapping it: it shows again
    driver_->advance(1);
    ASSERT_TRUE(closed());
    auto blur = open<BlurSplashCreatorViewController>("BlurSplashCreatorViewController", twoColourPhoto(kPhotoW, kPhotoH), false);
    ASSERT_TRUE(blur);
    EXPECT_TRUE(blur->viewInstruction->superview());
    tap(blur->btn);
    EXPECT_TRUE(defaults.boolForKey(SplashCanvasViewController::kInstructionKey));
    EXPECT_FALSE(blur->viewInstruction->superview());
    tap(blur->btnBack);
    ASSERT_TRUE(closed());
    auto eraser = open<ImageEraserViewController>("ImageEraserViewController", twoColourPhoto(kPhotoW, kPhotoH), false);
    ASSERT_TRUE(eraser);
    EXPECT_FALSE(eraser->viewInstruction->superview());
}

TEST_F(ColorSplashScreenTest, AScreenWithoutAReceiverStillCloses) {
    auto splash = openSplash();
    ASSERT_TRUE(splash);
    // The delegate is cleared after opening, so the save has nobody to answer and must still go on
    // to close the screen.
    splash->delegate = nullptr;
    save();
    EXPECT_TRUE(closed());
}

}  // namespace
}  // namespace velta::splashtest
