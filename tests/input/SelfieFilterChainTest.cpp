/*
 * Sends small pictures of known colours through the selfie filter chain and reads single pixels of
 * the result. Most tests connect the chain with neither source nor view, which builds the stages
 * from the settings, and then call filterFullSize, the path a capture takes. One test connects a
 * real source and view to compare the preview path with it. The maker of the beauty stage is
 * static, so the fixture removes it before a test and puts the default back afterwards.
 */
#include <gtest/gtest.h>

#include "input/SelfieFilterChain.h"
#include "input/SelfiePreviewScaleFilter.h"
#include "platform/graphics/ImageOps.h"
#include "platform/imaging/BeautifySkinFilter.h"
#include "platform/imaging/FilterGroup.h"
#include "platform/imaging/InvertFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/ViewTarget.h"

namespace velta {
namespace {

// Flat grey: sharpening leaves a flat picture as it is, so any change
// comes from the vignette, the focus blur or the lookup.
graphics::ImagePtr grey(int w, int h) { return graphics::Image::filled(w, h, graphics::Color::rgba(0.6, 0.6, 0.6)); }

// Black left half, white right half: the focus blur softens the edge.
graphics::ImagePtr halves(int w, int h) {
    // Columns below w / 2 are turned black on a white picture: at width 200 the last black column
    // is 99 and the first white one is 100.
    auto img = graphics::Image::filled(w, h, graphics::Color::whiteColor());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) img->row(y)[x] = 0xff000000u;
    img->markDirty();
    return img;
}

// One channel is enough, since the pictures and the expected results are grey.
double level(const graphics::Image& img, int x, int y) { return graphics::ImageOps::colorAt(img, x, y).r; }

class SelfieFilterChainTest : public ::testing::Test {
protected:
    // The chain's own stages without the skin smoothing, so levels can be
    // read exactly; the default maker is back for the next test.
    void SetUp() override { SelfieFilterChain::setBeautyStageMaker(nullptr); }
    // The maker outlives a test, and one test installs a lambda that refers to its own local
    // variables, so it must not stay in place.
    void TearDown() override { SelfieFilterChain::setBeautyStageMaker(SelfieFilterChain::makeBeautyStage); }
};

TEST_F(SelfieFilterChainTest, TheDefaultBeautyStageIsTheSkinSmoothingAtTheSettingsIntensity) {
    // SetUp took the maker away, and this test is about the default one.
    SelfieFilterChain::setBeautyStageMaker(SelfieFilterChain::makeBeautyStage);
    SelfieChainSettings s;
    s.beautyIntensity = 0.3;
    SelfieFilterChain chain;
    // The stages are built even without a source and a view, and filterFullSize below works on
    // them.
    chain.connect(nullptr, nullptr, s);
    ASSERT_EQ(chain.stages().links.size(), 4u) << "blur, vignette, sharpen, beauty";
    auto skin = std::dynamic_pointer_cast<imaging::BeautifySkinFilter>(chain.stages().links[3].input);
    ASSERT_TRUE(skin);
    EXPECT_DOUBLE_EQ(skin->intensity(), 0.3);
    chain.setBeautyIntensity(0.9);
    // The pointer was taken before the change, so the new value shows that the slider reaches the
    // existing filter and the stages are not rebuilt.
    EXPECT_DOUBLE_EQ(skin->intensity(), 0.9);
    // A mid grey comes out lifted, as the skin smoothing always does.
    auto out = chain.filterFullSize(grey(40, 40));
    ASSERT_TRUE(out);
    // The input is 0.6, so the limit asks for a clear lift beyond rounding.
    EXPECT_GT(level(*out, 20, 20), 0.62);
}

TEST_F(SelfieFilterChainTest, VignetteStepsDarkenTheCornersOnly) {
    struct Case {
        long step;
        bool cornerDarker;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        SelfieChainSettings s;
        s.vignetteStep = c.step;
        SelfieFilterChain chain;
        chain.connect(nullptr, nullptr, s);
        auto out = chain.filterFullSize(grey(120, 160));
        ASSERT_TRUE(out);
        // Column 60 and row 80 are the middle of the 120 by 160 picture, which must keep its 0.6
        // at every step. The corner is read at (1, 1).
        EXPECT_NEAR(level(*out, 60, 80), 0.6, 0.01) << "the centre stays";
        if (c.cornerDarker) {
            EXPECT_LT(level(*out, 1, 1), 0.5);
        } else {
            EXPECT_NEAR(level(*out, 1, 1), 0.6, 0.01);
        }
    }
    // The steps form a ring: after 3 comes 0, the step without darkening.
    EXPECT_EQ(SelfieFilterChain::vignetteStep(3).next, 0);
    EXPECT_DOUBLE_EQ(SelfieFilterChain::vignetteStep(2).start, 0.45);
}

TEST_F(SelfieFilterChainTest, FocusStepsBlurOutsideTheSharpCircle) {
    struct Case {
        long step;
        bool edgeBlurred;
    };
    // The black-white edge runs down the middle: inside the circle near the
    // centre, outside it near the top and bottom.
    const Case cases[] = {{0, false}, {1, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        SelfieChainSettings s;
        s.focusStep = c.step;
        SelfieFilterChain chain;
        chain.connect(nullptr, nullptr, s);
        auto out = chain.filterFullSize(halves(200, 200));
        ASSERT_TRUE(out);
        // Column 98 is black, two columns left of the first white one, and row 2 is far outside
        // the circle. Without blur it stays at 0; with blur white spreads into it and lifts it
        // above 0.05.
        const double nearEdge = level(*out, 98, 2);
        if (c.edgeBlurred) {
            EXPECT_GT(nearEdge, 0.05);
        } else {
            EXPECT_LT(nearEdge, 0.01);
        }
    }
    // Step 3 leads back to 0, where nothing is blurred. Step 2 is not in the table above and is
    // checked by its radius alone.
    EXPECT_EQ(SelfieFilterChain::nextFocusStep(3), 0);
    EXPECT_DOUBLE_EQ(SelfieFilterChain::focusRadius(2), 0.46875);
}

TEST_F(SelfieFilterChainTest, ThePreviewRunsSmallAndTheCaptureAtFullSize) {
    SelfieChainSettings s;
    s.vignetteStep = 1;
    auto source = imaging::PictureSource::make(grey(1280, 720));
    auto view = std::make_shared<imaging::ViewTarget>(320, 180);
    graphics::ImagePtr previewFrame;
    SelfieFilterChain chain;
    chain.connect(source, view, s);
    ASSERT_TRUE(chain.previewScale());
    // The last stage has to be told to keep its next frame before the source sends one, or there
    // would be nothing to read back afterwards.
    chain.stages().last()->useNextFrameForImageCapture();
    source->processImage();
    previewFrame = chain.stages().last()->imageFromCurrentFramebuffer();
    ASSERT_TRUE(previewFrame);
    EXPECT_EQ(previewFrame->pixelWidth(), SelfieFilterChain::kPreviewSide);
    // The width is brought down to the preview side and the height follows in proportion: 720
    // becomes 360, half the source.
    EXPECT_EQ(previewFrame->pixelHeight(), 360);
    ASSERT_TRUE(view->renderedImage());
    // The same connected chain is used, but the picture goes in directly and comes out at 1280 by
    // 720, so the preview's scaling is not part of this path.
    auto full = chain.filterFullSize(source->picture());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->pixelWidth(), 1280);
    EXPECT_EQ(full->pixelHeight(), 720);
    EXPECT_LT(level(*full, 1, 1), 0.5) << "the capture runs the same stages";
    // After a disconnect the source no longer feeds the chain.
    chain.disconnect();
    EXPECT_TRUE(source->targets().empty());
    // Fitting does not enlarge: 300 by 200 is already within 640 and keeps its size.
    EXPECT_EQ(SelfiePreviewScaleFilter::fittedSize(300, 200, 640), (foundation::Size{300, 200}));
}

TEST_F(SelfieFilterChainTest, TheBeautyStageComesFromItsMakerAndFollowsTheSlider) {
    SelfieChainSettings s;
    // SetUp left no maker, so the chain has three stages and no beauty link.
    EXPECT_FALSE(SelfieFilterChain::hasBeautyStage());
    EXPECT_EQ(SelfieFilterChain::makeStages(s).links.size(), 3u) << "blur, vignette, sharpen";

    // Collects the values from both ways in: the maker's argument when the stage is built, then
    // the changes made through the slider.
    std::vector<double> intensities;
    SelfieFilterChain::setBeautyStageMaker([&](double intensity) {
        intensities.push_back(intensity);
        // A group, as the skin-smoothing stage is: an inversion inside it.
        auto invert = std::make_shared<imaging::InvertFilter>();
        auto group = std::make_shared<imaging::FilterGroup>();
        group->addFilter(invert);
        // The group holds one filter, so the same one takes the input and gives the output.
        group->addInitialFilter(invert);
        group->setTerminalFilter(invert);
        SelfieFilterChain::BeautyStage stage;
        // The group is both the input and the output of the link, so the chain treats it as a
        // single stage.
        stage.link = {group, group};
        stage.changeIntensityTo = [&](double v) { intensities.push_back(v); };
        return stage;
    });
    s.beautyIntensity = 0.3;
    SelfieFilterChain chain;
    chain.connect(nullptr, nullptr, s);
    ASSERT_EQ(chain.stages().links.size(), 4u);
    EXPECT_EQ(chain.stages().links[3].input, chain.stages().beauty.link.input);
    chain.setBeautyIntensity(0.9);
    // Exactly two entries: 0.3 from building the stage in connect, and 0.9 from the slider. A
    // second call of the maker would add another.
    EXPECT_EQ(intensities, (std::vector<double>{0.3, 0.9}));
    // The capture passes the beauty stage too (here an inversion).
    auto out = chain.filterFullSize(grey(40, 40));
    ASSERT_TRUE(out);
    // The inversion turns 0.6 into 1 - 0.6 = 0.4.
    EXPECT_NEAR(level(*out, 20, 20), 0.4, 0.01);
}

TEST_F(SelfieFilterChainTest, ALookupStageFollowsTheFilterSlider) {
    // A table that maps every colour to black.
    auto table = graphics::Image::filled(512, 512, graphics::Color::black());
    SelfieChainSettings s;
    s.lookupImage = table;
    s.lookupIntensity = 1.0;
    SelfieFilterChain chain;
    chain.connect(nullptr, nullptr, s);
    ASSERT_TRUE(chain.stages().lookup);
    EXPECT_NEAR(level(*chain.filterFullSize(grey(32, 32)), 16, 16), 0.0, 0.01);
    chain.setLookupIntensity(0.5);
    // The intensity mixes the looked-up colour with the original: half of black and half of 0.6
    // gives 0.3. At 1.0 the result is black, and at 0 the grey comes back unchanged.
    EXPECT_NEAR(level(*chain.filterFullSize(grey(32, 32)), 16, 16), 0.3, 0.02);
    chain.setLookupIntensity(0);
    EXPECT_NEAR(level(*chain.filterFullSize(grey(32, 32)), 16, 16), 0.6, 0.01);
}

}  // namespace
}  // namespace velta
