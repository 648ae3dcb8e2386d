/*
 * Exercises the blur and mosaic brush screen by dragging strokes on its canvas, saving, and
 * comparing pixels of the delivered picture with the source photo or with the screen's prepared
 * blurred and mosaic copies. Strokes are given in canvas points and pixels are read from the
 * picture, so a stroke at y = 75 is checked in row 150. The fixture keeps the opened photo in a
 * member, and each new opening replaces it, so comparisons refer to the latest one. Other tests
 * check the link between mode, panel, border and line width, and the slider pop-ups.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/kit/DrawingTestSupport.h"
#include "tests/tools/effects/SplashScreenFixture.h"

namespace velta::splashtest {
namespace {

constexpr int kW = 400, kH = 300;  // the canvas is 200 x 150 points

// At screen scale 2 the half-size canvas holds the picture's own pixels.
class BlurSplashScreenTest : public SplashScreenTest {
protected:
    void SetUp() override {
        SplashScreenTest::SetUp();
        auto facts = foundation::Device::current();
        // Only the scale is changed, in a copy of the current device facts. With 200 x 150 points
        // at scale 2 the canvas has 400 x 300 pixels, so a save needs no resampling and exact
        // comparisons are possible.
        facts.scale = 2;
        foundation::Device::set(facts);
    }
    // Remembers the picture in `photo` before opening, because the tests compare the saved result
    // with it.
    std::shared_ptr<BlurSplashCreatorViewController> openBlur(graphics::ImagePtr picture = checkerPhoto(kW, kH)) {
        photo = picture;
        return open<BlurSplashCreatorViewController>("BlurSplashCreatorViewController", photo);
    }
    // A canvas row from x 30 to 170.
    void strokeRow(double y) { drag({30, y}, {170, y}); }
    graphics::ImagePtr saved() {
        save();
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // picture is recorded as a failure and null is still returned.
        EXPECT_TRUE(receiver->picture);
        return receiver->picture;
    }
    graphics::ImagePtr photo;
};

TEST_F(BlurSplashScreenTest, AMosaicStrokeThenUndoLeavesThePictureUnchanged) {
    auto blur = openBlur();
    ASSERT_TRUE(blur);
    tap(blur->btnPixcel);
    EXPECT_EQ(blur->mode(), BlurSplashCreatorViewController::Mode::Mosaic);
    strokeRow(75);
    tap(blur->undoButton);
    EXPECT_TRUE(blur->redoButton->isEnabled());
    auto picture = saved();
    ASSERT_EQ(receiver->splashCalls, 1);
    EXPECT_TRUE(closed());
    // The tolerance is zero: an undone stroke may not leave even a rounding trace.
    EXPECT_EQ(drawtest::maxPixelDifference(picture, photo), 0);

    // Without the undo the stroke is there: the picture shows the mosaic along it.
    blur = openBlur();
    tap(blur->btnPixcel);
    strokeRow(75);
    picture = saved();
    // The pixel positions below are only valid at full size, so a wrong width stops the test here.
    ASSERT_EQ(picture->pixelWidth(), kW);
    EXPECT_DOUBLE_EQ(picture->scale(), 1);
    // The stroke runs from x = 30 to 170 points, which is 60 to 340 pixels, so these three columns
    // lie well inside it. Row 20 is 10 points down, far from the stroke, and must be the untouched
    // photo.
    for (int x : {100, 200, 300}) {
        EXPECT_LE(channelDifference(picture->colorAt(x, 150), blur->pixcelratedImage->colorAt(x, 150)), 3) << x;
        EXPECT_EQ(picture->colorAt(x, 20), photo->colorAt(x, 20)) << x;
    }
}

TEST_F(BlurSplashScreenTest, BlurAndMosaicStrokesKeepTheirLooksAndTheEraserRemovesThem) {
    // Red left of x = 200, blue right of it: the blur strength shows near the edge.
    auto blur = openBlur(twoColourPhoto(kW, kH));
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->mode(), BlurSplashCreatorViewController::Mode::Blur);
    strokeRow(40);  // picture row 80
    // Keeps the first blurred copy alive, since the slider change below replaces the one the
    // screen holds.
    const auto firstBlur = blur->blurImage;
    // A stronger blur applies to new strokes only.
    blur->sliderIntensityBlur->setValue(blur->sliderIntensityBlur->maximumValue());
    // The handler is called by hand with the Ended phase, as at the end of a drag on the slider.
    blur->blurIntensityChange(ui::TouchPhase::Ended);
    ASSERT_NE(blur->blurImage, firstBlur);
    // Column 175 is 25 pixels left of the colour edge. If the two blurs looked alike there, the
    // row checks below could not tell which one a stroke had used.
    EXPECT_GT(channelDifference(firstBlur->colorAt(175, 80), blur->blurImage->colorAt(175, 80)), 20)
        << "the two strengths look different near the edge";
    strokeRow(110);  // picture row 220
    tap(blur->btnPixcel);
    strokeRow(75);  // picture row 150
    auto picture = saved();
    for (int x : {100, 175, 225, 300}) {
        // Row 80 was painted before the strength changed and must still match the first copy,
        // while row 220 must match the new one. Columns 175 and 225 lie on either side of the
        // edge, where the strengths differ.
        EXPECT_LE(channelDifference(picture->colorAt(x, 80), firstBlur->colorAt(x, 80)), 3) << x;
        EXPECT_LE(channelDifference(picture->colorAt(x, 220), blur->blurImage->colorAt(x, 220)), 3) << x;
        EXPECT_LE(channelDifference(picture->colorAt(x, 150), blur->pixcelratedImage->colorAt(x, 150)), 3) << x;
    }

    blur = openBlur();
    strokeRow(40);
    tap(blur->btnPixcel);
    strokeRow(75);
    tap(blur->btnEraser);
    EXPECT_EQ(blur->drawingView->drawTool(), BlurSplashCreatorViewController::kToolEraser);
    // The eraser goes over the same two rows, so blur and mosaic strokes must both give way to the
    // photo underneath.
    strokeRow(40);
    strokeRow(75);
    picture = saved();
    for (int x : {100, 200, 300}) {
        EXPECT_LE(channelDifference(picture->colorAt(x, 80), photo->colorAt(x, 80)), 1) << x;
        EXPECT_LE(channelDifference(picture->colorAt(x, 150), photo->colorAt(x, 150)), 1) << x;
    }
}

TEST_F(BlurSplashScreenTest, ModesSetPanelsBordersAndLineWidths) {
    auto blur = openBlur();
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->drawingView->bounds().size, (foundation::Size{kW / 2.0, kH / 2.0}));
    EXPECT_EQ(blur->blurImage->size(), blur->drawingView->bounds().size) << "the copies measure the canvas";
    EXPECT_EQ(blur->pixcelratedImage->size(), blur->drawingView->bounds().size);
    // Here s = 200 + 300 = 500. Then s / 80 = 6.25 and s / 20 = 25, so the lower limits win and
    // the expected values are 10 and 30.
    const double s = kW / 2.0 + kH;
    EXPECT_DOUBLE_EQ(blur->sliderSize->value(), std::max(10.0, s / 80));
    EXPECT_DOUBLE_EQ(blur->sliderSizeBlur->maximumValue(), std::max(30.0, s / 20));
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("NewBrush"));

    struct Case {
        ui::ButtonPtr button;
        ui::ViewPtr panel;
        std::shared_ptr<ui::ValueTrackingSlider> size;
        int tool;
    };
    // Blur comes last because the screen opens in that mode; this way each tap is a real change.
    // Blur and mosaic share the pen tool, and only the eraser has its own.
    const Case cases[] = {{blur->btnPixcel, blur->viewPixcel, blur->sliderSizePixcel, BlurSplashCreatorViewController::kToolPen},
                          {blur->btnEraser, blur->viewEraser, blur->sliderSize, BlurSplashCreatorViewController::kToolEraser},
                          {blur->btnBlur, blur->viewBlur, blur->sliderSizeBlur, BlurSplashCreatorViewController::kToolPen}};
    for (const auto& c : cases) {
        // The slider is moved by code before the tap, so the new width must be read from it when
        // the mode is chosen.
        c.size->setValue(c.size->maximumValue() - 1);
        tap(c.button);
        EXPECT_EQ(blur->drawingView->drawTool(), c.tool);
        // The width is divided by the zoom so that a stroke looks equally thick on screen: a
        // slider value of 30 gives 30 at zoom 1 and 15 at zoom 2.
        EXPECT_NEAR(blur->drawingView->lineWidth(), c.size->value() / blur->zoomScale(), 1e-9);
        for (const auto& panel : {blur->viewBlur, blur->viewPixcel, blur->viewEraser})
            EXPECT_EQ(panel->isHidden(), panel != c.panel);
        for (const auto& button : {blur->btnBlur, blur->btnPixcel, blur->btnEraser, blur->btnSize})
            EXPECT_EQ(button->borderColor(), button == c.button ? graphics::Color::whiteColor() : graphics::Color::white(0.2));
    }

    // Size: nothing selected, the tool kept; a pinch then gives no width until a mode is chosen.
    tap(blur->btnSize);
    EXPECT_EQ(blur->mode(), BlurSplashCreatorViewController::Mode::None);
    EXPECT_EQ(blur->drawingView->drawTool(), BlurSplashCreatorViewController::kToolPen);
    for (const auto& panel : {blur->viewBlur, blur->viewPixcel, blur->viewEraser}) EXPECT_TRUE(panel->isHidden());
    driver_->pinch(onScreen({100, 75}), 2);
    driver_->advance(1);
    // With no mode chosen there is no slider to take a width from, so the zoom change leaves 0.
    // Choosing Blur again brings back a width worked out for the new zoom.
    EXPECT_EQ(blur->drawingView->lineWidth(), 0);
    tap(blur->btnBlur);
    EXPECT_NEAR(blur->drawingView->lineWidth(), blur->sliderSizeBlur->value() / blur->zoomScale(), 1e-9);
}

TEST_F(BlurSplashScreenTest, SliderPopUpsReadThePositionFromTheDefaultInPercent) {
    auto blur = openBlur();
    ASSERT_TRUE(blur);
    for (const auto& slider : {blur->sliderSizeBlur, blur->sliderIntensityPixcel, blur->sliderSize}) {
        ASSERT_TRUE(slider->defaultValue());
        // The default sits at the minimum, so the pop-up runs from 0 to 100 over the slider's
        // range and the midpoint reads 50 whatever the limits are.
        EXPECT_EQ(*slider->defaultValue(), slider->minimumValue());
        slider->setValue(slider->minimumValue());
        EXPECT_EQ(slider->popUpText(), "0");
        slider->setValue(slider->maximumValue());
        EXPECT_EQ(slider->popUpText(), "100");
        slider->setValue((slider->minimumValue() + slider->maximumValue()) / 2);
        EXPECT_EQ(slider->popUpText(), "50");
    }
}

TEST_F(BlurSplashScreenTest, SavingWithoutStrokesReturnsThePictureUnchanged) {
    openBlur();
    auto picture = saved();
    // With no strokes, opening and saving alone must not change a single pixel.
    EXPECT_EQ(drawtest::maxPixelDifference(picture, photo), 0);
    EXPECT_EQ(receiver->splashCalls, 1);
}

}  // namespace
}  // namespace velta::splashtest
