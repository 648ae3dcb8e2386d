/*
 * Exercises chains of filters from a picture source through stages to a recorder or a view.
 * Targets are connected first, then processImage pushes the picture through, and results are read
 * from a stage, from the recorder or from the view. The tests pin down two rules about memory: a
 * stage's output buffer is reused by the next run, while a picture captured from a stage stays as
 * it was. The view test checks how rotation and fill mode combine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/ViewTarget.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

// Records the pictures that reach the end of a chain.
class Recorder : public Input {
public:
    // Materializing turns the incoming frame into a picture, including work that earlier stages
    // left pending. The stored pointer may refer to a buffer that the next run writes again, so
    // copy it to keep its pixels.
    void receiveFrame(const Frame& frame, int) override { seen.push_back(frame.materialize()); }
    std::vector<graphics::ImagePtr> seen;
};

TEST(Pipeline, FusedPerPixelStagesGiveWhatSeparatePassesGive) {
    auto picture = variedPicture();
    auto b = std::make_shared<BrightnessFilter>(0.1);
    auto c = std::make_shared<ContrastFilter>(1.2);
    auto s = std::make_shared<SaturationFilter>(1.4);
    auto source = PictureSource::make(picture);
    source->addTarget(b);
    b->addTarget(c);
    c->addTarget(s);
    // The request comes before the run it is meant for; other tests here read a stage without it.
    s->useNextFrameForImageCapture();
    source->processImage();
    auto chained = s->imageFromCurrentFramebuffer();

    auto separate = run(std::make_shared<SaturationFilter>(1.4),
                        run(std::make_shared<ContrastFilter>(1.2), run(std::make_shared<BrightnessFilter>(0.1), picture)));
    ASSERT_TRUE(chained);
    // Fusing skips the 8-bit rounding between stages; the separate passes'
    // half-level roundings grow through the contrast and saturation gains
    // (1.2 x 1.4), so they may differ by up to two levels.
    EXPECT_LE(worstDifference(*chained, *separate), 2);
    EXPECT_FALSE(samePixels(*chained, *picture));
    // A stage in the middle can still be read.
    auto middle = c->imageFromCurrentFramebuffer();
    ASSERT_TRUE(middle);
    // Here a single earlier rounding is amplified: half a level x 1.2 = 0.6, which can move the
    // final rounded value by one level at most.
    EXPECT_LE(worstDifference(*middle, *run(std::make_shared<ContrastFilter>(1.2), run(std::make_shared<BrightnessFilter>(0.1), picture))), 1);
}

TEST(Pipeline, ReRunAfterAParameterChangeReusesTheSameBuffers) {
    auto picture = variedPicture();
    auto sharpen = std::make_shared<SharpenFilter>(0.4);
    auto bright = std::make_shared<BrightnessFilter>(0.1);
    auto recorder = std::make_shared<Recorder>();
    auto source = PictureSource::make(picture);
    source->addTarget(sharpen);
    sharpen->addTarget(bright);
    bright->addTarget(recorder);

    source->processImage();
    auto first = recorder->seen.back();
    // The second run overwrites the buffer that first points to, so the brightness comparison
    // below needs this copy; otherwise the picture would be compared with itself.
    auto firstCopy = first->copy();
    bright->setBrightness(-0.1);
    source->processImage();
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[1].get(), first.get()) << "the output buffer is reused";
    EXPECT_LT(luma(recorder->seen[1]->colorAt(10, 10)), luma(firstCopy->colorAt(10, 10)));
}

TEST(Pipeline, ACapturedPictureIsNotOverwrittenByTheNextRun) {
    auto picture = variedPicture();
    auto sharpen = std::make_shared<SharpenFilter>(0.4);
    auto source = PictureSource::make(picture);
    source->addTarget(sharpen);
    source->processImage();
    auto captured = sharpen->imageFromCurrentFramebuffer();
    // An independent copy is the yardstick, because an overwritten capture would still equal
    // itself.
    auto before = captured->copy();
    sharpen->setSharpness(-2);
    source->processImage();
    EXPECT_TRUE(samePixels(*captured, *before));
    // Proves that the second run really changed the output, without which the check above would
    // say nothing.
    EXPECT_FALSE(samePixels(*sharpen->imageFromCurrentFramebuffer(), *before));
}

TEST(Pipeline, NeutralStagesPassThePictureButHandOutCopies) {
    auto picture = variedPicture();
    auto b = std::make_shared<BrightnessFilter>(0);
    auto source = PictureSource::make(picture);
    source->addTarget(b);
    source->processImage();
    auto out = b->imageFromCurrentFramebuffer();
    ASSERT_TRUE(out);
    // This compares pointers: the capture must be a separate object even though a brightness of 0
    // changes no pixel, so that editing it cannot alter the source picture.
    EXPECT_NE(out, picture);
    EXPECT_TRUE(samePixels(*out, *picture));
}

// The view size applies after the turn, and the check points are in view pixels with the origin at
// the top left.
struct ViewCase {
    InputRotation rotation;
    FillMode mode;
    int viewW, viewH;
    // (view pixel, expected colour) pairs
    std::vector<std::tuple<int, int, Color>> checks;
};

TEST(ViewTarget, RotatesThenFillsTheView) {
    // 40 x 20: left half red, right half blue, with a green top-left 10 x 10 corner.
    auto picture = pictureOf(40, 20, [](int x, int y) {
        // The green corner breaks the symmetry, so a turn in the wrong direction or a mirrored
        // picture shows up.
        if (x < 10 && y < 10) return Color::rgba(0, 1, 0);
        return x < 20 ? Color::rgba(1, 0, 0) : Color::rgba(0, 0, 1);
    });
    const Color red = Color::rgba(1, 0, 0), blue = Color::rgba(0, 0, 1), green = Color::rgba(0, 1, 0), black = Color::black();
    // Traced by hand: stretching to 80 x 40 doubles the picture, so view (30, 30) shows picture
    // (15, 15), red. Filling 20 x 20 cuts 10 columns on the left, so (2, 2) shows (12, 2), red.
    // Fitting into 40 x 40 leaves bars of 10 rows above and below, so (20, 2) is black and (5, 15)
    // shows (5, 5), green. Turned right, (17, 2) shows (2, 2), green.
    const std::vector<ViewCase> cases = {
        {InputRotation::None, FillMode::Stretch, 80, 40, {{2, 2, green}, {30, 30, red}, {70, 30, blue}}},
        // Aspect fill of 40 x 20 into 20 x 20 crops the sides: the middle 20 columns.
        {InputRotation::None, FillMode::AspectFill, 20, 20, {{2, 2, red}, {17, 17, blue}}},
        {InputRotation::None, FillMode::AspectFit, 40, 40, {{20, 2, black}, {5, 15, green}, {30, 25, blue}}},
        // A quarter turn clockwise puts the top-left corner at the top right.
        {InputRotation::Right, FillMode::Stretch, 20, 40, {{17, 2, green}, {5, 15, red}, {10, 35, blue}}},
        {InputRotation::Left, FillMode::Stretch, 20, 40, {{2, 37, green}, {10, 5, blue}, {15, 25, red}}},
        {InputRotation::Rotate180, FillMode::Stretch, 40, 20, {{37, 17, green}, {5, 5, blue}, {30, 5, red}}},
    };
    for (const auto& c : cases) {
        auto view = std::make_shared<ViewTarget>(c.viewW, c.viewH);
        view->setInputRotation(c.rotation);
        view->setFillMode(c.mode);
        graphics::ImagePtr notified;
        view->onFrameRendered = [&](const graphics::ImagePtr& p) { notified = p; };
        auto source = PictureSource::make(picture);
        source->addTarget(view);
        source->processImage();
        auto shown = view->renderedImage();
        ASSERT_TRUE(shown);
        // The callback must have run during processImage and handed over the very picture that the
        // view now reports, not a copy.
        EXPECT_EQ(shown, notified);
        EXPECT_EQ(shown->pixelWidth(), c.viewW);
        for (auto [x, y, want] : c.checks) {
            Color got = shown->colorAt(x, y);
            // The points lie away from colour borders, so the tolerance has to cover just small
            // resampling differences.
            EXPECT_NEAR(got.r, want.r, 0.05) << int(c.rotation) << "/" << int(c.mode) << " at " << x << "," << y;
            EXPECT_NEAR(got.g, want.g, 0.05) << int(c.rotation) << "/" << int(c.mode) << " at " << x << "," << y;
            EXPECT_NEAR(got.b, want.b, 0.05) << int(c.rotation) << "/" << int(c.mode) << " at " << x << "," << y;
        }
    }
}

}  // namespace
