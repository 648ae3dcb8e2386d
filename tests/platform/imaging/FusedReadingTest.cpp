/*
 * Runs chains in which brightness, and in one test contrast, precede a whole-picture stage, and
 * compares the result with passes run one at a time. A stage with two inputs gives its picture
 * once both have arrived, so the tests choose which comes last. The capture request is made before
 * the processImage call that completes the round, and the picture is fetched after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/imaging/BlendFilter.h"
#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/LookupFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/SharpenFilter.h"
#include "tests/platform/imaging/TestMovies.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;

namespace {

// A whole-picture stage behind brightness and contrast, as a chain and as
// separate still passes.
struct StageCase {
    const char* name;
    // A factory, because each case needs two fresh stages: one wired into the chain and one run
    // alone.
    std::function<std::shared_ptr<Filter>()> make;
    std::function<void(const std::shared_ptr<Filter>&)> feedSecondInput;
};

TEST(FusedReading, WholePictureStagesApplyTheKernelsPendingOnTheirInput) {
    auto picture = variedPicture(64, 48);
    auto overlay = pictureOf(16, 16, [](int x, int y) { return graphics::Color::rgba(x / 16.0, y / 16.0, 0.5, 0.8); });
    auto table = channelRotatingTable();
    std::vector<std::shared_ptr<PictureSource>> keep;
    auto feed = [&](const graphics::ImagePtr& p) {
        // p is captured by value because this function outlives the feed call; keep lives in the
        // test body, so a reference to it stays valid.
        return [&, p](const std::shared_ptr<Filter>& f) {
            auto s = PictureSource::make(p);
            s->addTarget(f, 1);
            s->processImage();
            keep.push_back(s);
        };
    };
    // The lookup at intensity 0 is listed too: a stage whose own effect is turned down to nothing
    // must still apply the pending brightness and contrast.
    const StageCase cases[] = {
        {"sharpen", [] { return std::make_shared<SharpenFilter>(0.25); }, nullptr},
        {"lookup", [] { return std::make_shared<LookupFilter>(0.7); }, feed(table)},
        {"lookup at intensity 0", [] { return std::make_shared<LookupFilter>(0.0); }, feed(table)},
        {"overlay blend", [] { return std::make_shared<BlendFilter>(BlendMode::Overlay); }, feed(overlay)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bright = std::make_shared<BrightnessFilter>(0.15);
        auto contrast = std::make_shared<ContrastFilter>(1.4);
        auto stage = c.make();
        if (c.feedSecondInput) c.feedSecondInput(stage);
        auto source = PictureSource::make(picture);
        source->addTarget(bright);
        bright->addTarget(contrast);
        contrast->addTarget(stage, 0);
        stage->useNextFrameForImageCapture();
        source->processImage();
        auto chained = stage->imageFromCurrentFramebuffer();
        ASSERT_TRUE(chained);

        // Each run writes 8-bit levels before the next filter reads them; an error of half a level
        // after brightness becomes 0.7 after the contrast of 1.4.
        auto adjusted = run(std::make_shared<ContrastFilter>(1.4), run(std::make_shared<BrightnessFilter>(0.15), picture));
        auto alone = c.make();
        if (c.feedSecondInput) c.feedSecondInput(alone);
        auto separate = run(alone, adjusted);
        // The chain skips one 8-bit rounding, grown by the contrast gain.
        EXPECT_LE(worstDifference(*chained, *separate), 2);
        EXPECT_GT(worstDifference(*chained, *picture), 20) << "the pending kernels were applied";
    }
}

TEST(FusedReading, ABlendWaitingForItsOverlayKeepsThePendingKernels) {
    // The picture arrives first; the overlay later completes the round.
    auto picture = pictureOf(40, 30, [](int x, int y) { return graphics::Color::rgba(x / 40.0, y / 30.0, 0.3); });
    auto bright = std::make_shared<BrightnessFilter>(0.2);
    auto blend = std::make_shared<BlendFilter>(BlendMode::Multiply);
    auto source = PictureSource::make(picture);
    source->addTarget(bright);
    bright->addTarget(blend, 0);
    // Only input 0 has arrived here, so the blend has to hold on to the picture and its pending
    // brightness until white reaches input 1.
    source->processImage();
    auto white = PictureSource::make(graphics::Image::filled(8, 8, graphics::Color::whiteColor()));
    white->addTarget(blend, 1);
    blend->useNextFrameForImageCapture();
    white->processImage();
    auto out = blend->imageFromCurrentFramebuffer();
    ASSERT_TRUE(out);
    // Multiplying by white leaves the brightened picture.
    EXPECT_LE(worstDifference(*out, *run(std::make_shared<BrightnessFilter>(0.2), picture)), 1);
}

}  // namespace
