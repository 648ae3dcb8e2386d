/*
 * Runs the photo editing pipeline on small pictures and checks single pixels, sizes or
 * whole-picture differences against values worked out by hand. A test sets fields on a pipeline,
 * calls universalImageEdit() and reads back the picture and the flag for the compare button.
 * Settings stay on the pipeline between runs, so tests that reuse one build each step on the last,
 * while the table-driven tests make a new pipeline for each row. The checks go from neutral
 * settings through single adjustments, the order of steps, frames, lookup, overlays, effects and
 * focus to the pictures that come with the app.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editors/photo/PhotoEditPipeline.h"
#include "kit/PhotoEffects.h"
#include "tests/kit/PipelinePictures.h"

namespace {

using namespace pipelinetest;
using velta::PhotoAdjustments;
using velta::PhotoEditPipeline;

// The working copy is 64 x 48 pixels, which the probe positions and expected sizes in the tests
// rely on. A test that swaps the working copy and selects a frame has to set mainImagePixelSize to
// match.
class PhotoEditPipelineTest : public ::testing::Test {
protected:
    // The pixel size and the on-screen size are set to different values on purpose of the checks:
    // frame tests depend on the first, the focus blur's proportions on the second. The resource
    // hook reads the map when it is called, so a test may add pictures after SetUp; a name that is
    // not in the map gives null.
    void SetUp() override {
        pipeline.subImage = photo();
        pipeline.mainImagePixelSize = {64, 48};
        pipeline.mainImageSize = {320, 240};
        pipeline.resourcePicture = [this](const std::string& name) -> ImagePtr {
            auto found = resources.find(name);
            return found == resources.end() ? nullptr : found->second;
        };
    }
    // Runs the whole pipeline again on each call, so it sees whatever the test changed since the
    // last probe. It returns a value, which rules out ASSERT_TRUE here; a missing picture is
    // recorded as a failure and read as clear instead of being dereferenced.
    Color probe(int x, int y) {
        auto result = pipeline.universalImageEdit();
        EXPECT_TRUE(result.picture);
        return result.picture ? result.picture->colorAt(x, y) : Color::clear();
    }

    PhotoEditPipeline pipeline;
    std::map<std::string, ImagePtr> resources;
};

// ---- Neutral state.

TEST_F(PhotoEditPipelineTest, EverythingAtDefaultsShowsTheWorkingCopyAndHidesCompare) {
    // Taken before the run, so an edit made in place on the working copy would show up as a
    // difference instead of being compared with itself.
    auto before = pipeline.subImage->copy();
    auto result = pipeline.universalImageEdit();
    ASSERT_TRUE(result.picture);
    // Compares pointers, not pixels: even with nothing to do, the result has to be a separate
    // image object.
    EXPECT_NE(result.picture, pipeline.subImage);
    EXPECT_EQ(maxDifference(*result.picture, *before), 0);
    EXPECT_FALSE(result.showsCompareButton);
    EXPECT_FALSE(pipeline.selectiveBlur()) << "no focus blur is made while focus stays at its default";
}

// Two kinds of neutral are covered: steps that are switched off or not selected, and steps that do
// run but whose arithmetic gives the input back, such as darken with white or lighten with black.
// Both must match to the last bit, hence a difference of 0 and no tolerance.
TEST_F(PhotoEditPipelineTest, EachStepAtItsNeutralSettingLeavesThePictureExactly) {
    struct Case {
        const char* name;
        std::function<void(PhotoEditPipeline&)> set;
    };
    const std::vector<Case> cases = {
        {"lookup at intensity 0", [](PhotoEditPipeline& p) { p.lutImageForFilter = invertingTable(); p.filterIntensity = 0; }},
        {"effect row 0", [](PhotoEditPipeline& p) { p.selectedFilterCategory = "EFFECT"; p.selectedFilterRow = 0; }},
        {"another category's row", [](PhotoEditPipeline& p) { p.selectedFilterCategory = "COLOR"; p.selectedFilterRow = 4; }},
        {"overlay darken with white", [](PhotoEditPipeline& p) { p.lutImageForOverlay = solid(3, 3, Color::whiteColor()); p.overlayType = 1; }},
        {"overlay lighten with black", [](PhotoEditPipeline& p) { p.lutImageForOverlay = solid(3, 3, Color::black()); p.overlayType = 4; }},
        {"frame 0", [](PhotoEditPipeline& p) { p.selectedIndexFrame = 0; }},
        {"grain changed", [](PhotoEditPipeline& p) { p.adjustments.valueGrain = 0.7; }},
        {"values equal to moved defaults", [](PhotoEditPipeline& p) {
             // Neutral means equal to the defaults field, not equal to a fixed number. A
             // brightness of 0.1 would normally lift each channel by 0.1, but with the default
             // moved to 0.1 as well it must change nothing.
             p.defaults.valueBrightness = p.adjustments.valueBrightness = 0.1;
             p.defaults.valueVigneta = p.adjustments.valueVigneta = 0.8;
         }},
    };
    for (const auto& c : cases) {
        // A new pipeline for each row keeps one row's lookup, overlay or moved defaults from
        // leaking into the next.
        PhotoEditPipeline fresh;
        fresh.subImage = pipeline.subImage;
        fresh.mainImagePixelSize = pipeline.mainImagePixelSize;
        c.set(fresh);
        auto result = fresh.universalImageEdit();
        ASSERT_TRUE(result.picture) << c.name;
        EXPECT_EQ(maxDifference(*result.picture, *pipeline.subImage), 0) << c.name;
    }
}

// ---- Each adjustment changes the picture in its documented direction.

TEST_F(PhotoEditPipelineTest, EachAdjustmentMovesItsProbeTheDocumentedWay) {
    struct Case {
        const char* name;
        std::function<void(PhotoAdjustments&)> set;
        int x, y;  // the probe
        // In the lambdas below, b is the colour before and a the colour after, so a.b is the blue
        // after the run and b.r the red before it.
        std::function<bool(Color before, Color after)> holds;
    };
    const int centreX = 32, centreY = 20;
    // The formulas can be checked by hand. Contrast stretches around 0.5: at 1.2 a grey of 0.2
    // goes to (0.2 - 0.5) * 1.2 + 0.5 = 0.14 and one of 0.8 to 0.86. The light grey must gain over
    // 0.05, so its probe has to be brighter than 0.75. Exposure 1 doubles, so its probe has to be
    // dark enough to stay below 1. The 0.004 allowed for sharpening is about one step of an 8-bit
    // channel.
    const std::vector<Case> cases = {
        {"brightness up", [](PhotoAdjustments& a) { a.valueBrightness = 0.15; }, centreX, centreY,
         [](Color b, Color a) { return std::abs(a.r - (b.r + 0.15)) < 0.01 && std::abs(a.g - (b.g + 0.15)) < 0.01; }},
        {"contrast up darkens a dark grey", [](PhotoAdjustments& a) { a.valueContrast = 1.2; }, 2, 2,
         [](Color b, Color a) { return std::abs(a.r - ((b.r - 0.5) * 1.2 + 0.5)) < 0.01; }},
        {"contrast up lightens a light grey", [](PhotoAdjustments& a) { a.valueContrast = 1.2; }, 2, 46,
         [](Color b, Color a) { return a.r > b.r + 0.05; }},
        {"sharpen strengthens a checker edge", [](PhotoAdjustments& a) { a.valueSharpen = 0.4; }, 50, 37,
         [](Color b, Color a) { return b.r > 0.5 ? a.r >= b.r : a.r <= b.r + 0.004; }},
        {"highlights down darken a light grey", [](PhotoAdjustments& a) { a.valueHighlights = 0.3; }, 2, 46,
         [](Color b, Color a) { return a.r < b.r - 0.01; }},
        {"shadows up lift a dark grey", [](PhotoAdjustments& a) { a.valueShadow = 0.8; }, 2, 2,
         [](Color b, Color a) { return a.r > b.r + 0.01; }},
        {"saturation 0 greys a colour", [](PhotoAdjustments& a) { a.valueSaturation = 0; }, centreX, centreY,
         [](Color b, Color a) { return std::abs(a.r - a.b) < 0.01 && std::abs(a.r - luma(b)) < 0.01; }},
        {"saturation up spreads the channels", [](PhotoAdjustments& a) { a.valueSaturation = 1.5; }, centreX, 2,
         [](Color b, Color a) { return std::abs(a.b - a.r) > std::abs(b.b - b.r) + 0.05; }},
        {"exposure up doubles", [](PhotoAdjustments& a) { a.valueExposure = 1; }, 2, 4,
         [](Color b, Color a) { return std::abs(a.r - 2 * b.r) < 0.01; }},
        {"sepia warms a grey", [](PhotoAdjustments& a) { a.valueSepia = 1; }, 2, 24,
         [](Color, Color a) { return a.r > a.g && a.g > a.b; }},
        {"warmth up adds red over blue", [](PhotoAdjustments& a) { a.valueWarmth = 7500; }, centreX, centreY,
         [](Color b, Color a) { return a.r - a.b > b.r - b.b + 0.02; }},
        {"tint up adds magenta", [](PhotoAdjustments& a) { a.valueTint = 80; }, 2, 24,
         [](Color b, Color a) { return a.g < b.g - 0.01 && a.r > a.g; }},
        {"vignette below 1.5 darkens the corner", [](PhotoAdjustments& a) { a.valueVigneta = 0.6; }, 63, 0,
         [](Color b, Color a) { return luma(a) < luma(b) - 0.05; }},
        {"vignette above 1.5 whitens the corner", [](PhotoAdjustments& a) { a.valueVigneta = 2.4; }, 63, 0,
         [](Color b, Color a) { return luma(a) > luma(b) + 0.05; }},
        {"vignette leaves the centre", [](PhotoAdjustments& a) { a.valueVigneta = 0.6; }, centreX, 24,
         [](Color b, Color a) { return std::abs(a.r - b.r) < 0.01; }},
        {"focus blurs the checkerboard outside the circle", [](PhotoAdjustments& a) { a.valueSelectiveBlur = 0.1; }, 60, 44,
         [](Color, Color a) { return a.r > 0.15 && a.r < 0.85; }},
    };
    for (const auto& c : cases) {
        PhotoEditPipeline run;
        run.subImage = pipeline.subImage;
        run.mainImageSize = {64, 48};
        c.set(run.adjustments);
        auto result = run.universalImageEdit();
        ASSERT_TRUE(result.picture) << c.name;
        // The before colour is read from the shared working copy after the run, which is valid
        // only because a run leaves that copy unchanged; TheWorkingCopyIsNeverChanged checks this.
        const Color before = pipeline.subImage->colorAt(c.x, c.y), after = result.picture->colorAt(c.x, c.y);
        EXPECT_TRUE(c.holds(before, after)) << c.name << ": before " << before.r << "," << before.g << "," << before.b
                                            << " after " << after.r << "," << after.g << "," << after.b;
        // Moving any one of these sliders is enough to offer the compare button, including the row
        // whose probe is expected to stay as it was.
        EXPECT_TRUE(result.showsCompareButton) << c.name;
    }
}

TEST_F(PhotoEditPipelineTest, VignetteEndAndColourFollowTheSlider) {
    // 2.5 gives a white vignette ending at 0.5, the same reach as 0.5 in black:
    // the two runs are mirror images about the picture at a probe.
    auto grey = solid(40, 40, Color::white(0.5));
    // Reads the far corner of a plain grey square, where the vignette is strongest and no picture
    // detail can disturb the value.
    auto run = [&](double value) {
        PhotoEditPipeline p;
        p.subImage = grey;
        p.adjustments.valueVigneta = value;
        return p.universalImageEdit().picture->colorAt(39, 39).r;
    };
    // Grey 0.5 lies midway between black and white, so mixing in the same share m of either moves
    // it equally far: to 0.5 + 0.5m or 0.5 - 0.5m. If 2.5 gave 0.7, then 0.5 would have to give
    // 0.3.
    EXPECT_NEAR(run(2.5) - 0.5, 0.5 - run(0.5), 0.01);
    // Needed beside the mirror check, which would also pass with 0 on both sides if no vignette
    // were drawn at all.
    EXPECT_GT(run(2.5), 0.55);
    // 1.6: white, ending farther out (1.4), so the corner is lighter but less so.
    EXPECT_GT(run(1.6), 0.5);
    EXPECT_LT(run(1.6), run(2.5));
}

// Lookup, brightness and overlay are all active, so an in-place write by any of these three steps
// would show up in the comparison.
TEST_F(PhotoEditPipelineTest, TheWorkingCopyIsNeverChanged) {
    auto before = pipeline.subImage->copy();
    pipeline.adjustments.valueBrightness = 0.2;
    pipeline.lutImageForFilter = invertingTable();
    pipeline.lutImageForOverlay = solid(2, 2, Color::rgba(1, 0, 0));
    pipeline.overlayType = 2;
    ASSERT_TRUE(pipeline.universalImageEdit().picture);
    EXPECT_EQ(maxDifference(*pipeline.subImage, *before), 0);
}

// ---- Order of the steps.

TEST_F(PhotoEditPipelineTest, StepsRunLookupOrEffectThenAdjustmentsInOrderThenOverlay) {
    // Read once from the working copy and used in every formula below. The settings pile up from
    // one stage to the next, and each stage clears the ones it no longer wants.
    const Color base = pipeline.subImage->colorAt(2, 10);
    // Brightness before contrast: (x + b - 0.5) c + 0.5.
    pipeline.adjustments.valueBrightness = 0.1;
    pipeline.adjustments.valueContrast = 1.2;
    // The order shows in the number. For a base of 0.2, brightness first gives (0.3 - 0.5) * 1.2 +
    // 0.5 = 0.26, while contrast first would give 0.14 + 0.1 = 0.24. That gap of 0.02 is twice the
    // tolerance.
    EXPECT_NEAR(probe(2, 10).r, (base.r + 0.1 - 0.5) * 1.2 + 0.5, 0.01);
    // The lookup before the adjustments: invert first, then brighten and stretch.
    pipeline.lutImageForFilter = invertingTable();
    pipeline.filterIntensity = 1;
    // For a base of 0.2 the inverted 0.8 is brightened to 0.9 and stretched to 0.98. Inverting
    // last would give 1 - 0.26 = 0.74, far outside the tolerance.
    EXPECT_NEAR(probe(2, 10).r, (1 - base.r + 0.1 - 0.5) * 1.2 + 0.5, 0.015);
    // The overlay after the adjustments: dissolve mixes the adjusted picture half and half.
    pipeline.lutImageForFilter = nullptr;
    pipeline.lutImageForOverlay = solid(5, 5, Color::black());
    pipeline.overlayType = 0;
    // With the lookup cleared, the adjusted value for a base of 0.2 is 0.26 again, and half black
    // brings it to 0.13.
    EXPECT_NEAR(probe(2, 10).r, 0.5 * ((base.r + 0.1 - 0.5) * 1.2 + 0.5), 0.01);
    // An effect runs before the adjustments: invert, then brighten and stretch.
    pipeline.lutImageForOverlay = nullptr;
    // The lookup is still null and filterIntensity still 1 from the earlier stage, so the
    // inversion can only come from the effect row.
    pipeline.selectedFilterCategory = "EFFECT";
    pipeline.selectedFilterRow = 14;
    EXPECT_NEAR(probe(2, 10).r, (1 - base.r + 0.1 - 0.5) * 1.2 + 0.5, 0.015);
}

TEST_F(PhotoEditPipelineTest, TheFrameIsDrawnLastAroundTheAdjustedPicture) {
    resources["Frame_2"] = solid(100, 100, Color::rgba(0, 0, 1, 1));
    pipeline.subImage = solid(64, 48, Color::white(0.5));
    pipeline.mainImagePixelSize = {64, 48};
    pipeline.adjustments.valueBrightness = 0.2;
    pipeline.selectedIndexFrame = 2;
    // side round(48 * 0.2) = 10, inset 3, border 1.5.
    auto result = pipeline.universalImageEdit();
    ASSERT_TRUE(result.picture);
    // The picture grows by the border on both sides: 64 + 2 * 1.5 = 67 and 48 + 2 * 1.5 = 51.
    EXPECT_EQ(result.picture->pixelWidth(), 67);
    EXPECT_EQ(result.picture->pixelHeight(), 51);
    EXPECT_TRUE(result.showsCompareButton);
    // The brightened photo would have a blue of 0.5 + 0.2 = 0.7, so a value above 0.9 can only be
    // the frame.
    const Color edge = result.picture->colorAt(0, 25);
    EXPECT_GT(edge.b, 0.9) << "the frame lies over the picture's edge";
    // A frame that covers the whole picture (an opaque picture) shows only the frame.
    const Color centre = result.picture->colorAt(33, 25);
    EXPECT_GT(centre.b, 0.9);
}

TEST_F(PhotoEditPipelineTest, AnOpenFrameShowsTheAdjustedPictureInside) {
    // A ring: opaque border 20 % of the side, transparent inside.
    auto ring = Image::create(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool border = x < 20 || y < 20 || x >= 80 || y >= 80;
            ring->row(y)[x] = border ? pack(Color::rgba(1, 0, 0)) : 0;
        }
    // The pixels were written straight into the rows, so the image is marked as changed before the
    // pipeline gets to read it.
    ring->markDirty();
    resources["Frame_7"] = ring;
    pipeline.subImage = solid(200, 100, Color::white(0.5));
    pipeline.mainImagePixelSize = {200, 100};
    pipeline.adjustments.valueBrightness = 0.2;
    pipeline.selectedIndexFrame = 7;
    auto result = pipeline.universalImageEdit();
    ASSERT_TRUE(result.picture);
    const auto g = velta::FrameGeometry::forPhoto({200, 100}, {100, 100});
    // For this photo the side is round(100 * 0.2) = 20, the inset 20 / 2 - 2 = 8 and the border 4,
    // so the result is 208 pixels wide.
    EXPECT_EQ(result.picture->pixelWidth(), static_cast<int>(std::lround(200 + 2 * g.border)));
    EXPECT_GT(result.picture->colorAt(1, 50).r, 0.9);
    EXPECT_LT(result.picture->colorAt(1, 50).g, 0.1);
    // Green tells the two layers apart: the ring has none, while the photo's 0.5 plus the
    // brightness of 0.2 gives 0.7.
    EXPECT_NEAR(result.picture->colorAt(100, 50).g, 0.7, 0.01) << "inside: the brightened photo";
}

TEST(FrameGeometryTest, ThicknessFollowsThePhotosShorterSide) {
    struct Case {
        foundation::Size photo, frame;
        double side, inset, border;
    };
    // The side is a fifth of the photo's shorter side, rounded. For these square frames the inset
    // is half the side less 2, and the border is half the inset: 600 gives 120, 58 and 29. The 100
    // x 50 frame scaled to a width of 120 is 60 high, so its inset is 60 / 2 - 2 = 28. The 12.5
    // wide photo shows that a negative inset is passed on and not raised to 0.
    const std::vector<Case> cases = {
        {{1000, 600}, {50, 50}, 120, 58, 29},        // the square frame of a 1000 x 600 photo
        {{600, 1000}, {300, 300}, 120, 58, 29},      // turned photo, larger frame picture
        {{1000, 600}, {100, 50}, 120, 28, 14},       // a wide frame fits by its width
        {{12.5, 40}, {10, 10}, 3, -0.5, -0.25},      // 2.5 rounds away from zero
        {{1003, 603}, {10, 10}, 121, 58.5, 29.25},   // 120.6 rounds up
    };
    for (const auto& c : cases) {
        auto g = velta::FrameGeometry::forPhoto(c.photo, c.frame);
        EXPECT_DOUBLE_EQ(g.side, c.side) << c.photo.width << "x" << c.photo.height;
        EXPECT_DOUBLE_EQ(g.inset, c.inset) << c.photo.width << "x" << c.photo.height;
        EXPECT_DOUBLE_EQ(g.border, c.border) << c.photo.width << "x" << c.photo.height;
    }
}

// The shorter side of 600 gives a side of 120, an inset of 58 and a border of 29, so both
// dimensions grow by 58.
TEST_F(PhotoEditPipelineTest, AFrameOnA1000By600PhotoMakesIt1058By658) {
    resources["Frame_1"] = solid(40, 40, Color::rgba(0, 1, 0));
    pipeline.subImage = solid(1000, 600, Color::white(0.3));
    pipeline.mainImagePixelSize = {1000, 600};
    pipeline.selectedIndexFrame = 1;
    auto result = pipeline.universalImageEdit();
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.picture->pixelWidth(), 1058);
    EXPECT_EQ(result.picture->pixelHeight(), 658);
}

// The compare button follows the selected frame number, not whether a frame was drawn: the picture
// is identical, yet the button shows.
TEST_F(PhotoEditPipelineTest, AMissingFramePictureLeavesThePhotoUncropped) {
    pipeline.selectedIndexFrame = 13;  // no "Frame_13" among the resources
    auto result = pipeline.universalImageEdit();
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(maxDifference(*result.picture, *pipeline.subImage), 0);
    EXPECT_TRUE(result.showsCompareButton);
}

// ---- The colour lookup at its intensity.

TEST_F(PhotoEditPipelineTest, TheLookupMixesByTheIntensitySlider) {
    pipeline.lutImageForFilter = invertingTable();
    const Color base = pipeline.subImage->colorAt(2, 5);
    // The result moves in a straight line from the base to its inverse. A base of 0.2 at intensity
    // 0.25 gives 0.2 + 0.6 * 0.25 = 0.35, and at 0.5 any base ends at 0.5.
    for (double intensity : {0.0, 0.25, 0.5, 1.0}) {
        pipeline.filterIntensity = intensity;
        const Color out = probe(2, 5);
        EXPECT_NEAR(out.r, base.r + (1 - 2 * base.r) * intensity, 0.012) << intensity;
    }
    EXPECT_TRUE(pipeline.universalImageEdit().showsCompareButton);
}

// ---- Overlay blend types.

TEST(OverlayTypeTest, TheStripsSixteenRowsReadModulo16) {
    using imaging::BlendMode;
    // Rows 3 and 14 share one mode, so the table cannot be inverted. Past the end the numbers
    // wrap: 16 reads as 0 and 18 as 2. In C++ -1 % 16 is -1, so a plain remainder is not enough to
    // bring -1 to row 15.
    const std::vector<std::pair<long, BlendMode>> cases = {
        {0, BlendMode::Dissolve},   {1, BlendMode::Darken},      {2, BlendMode::Multiply},
        {3, BlendMode::ColorBurn},  {4, BlendMode::Lighten},     {5, BlendMode::Screen},
        {6, BlendMode::ColorDodge}, {7, BlendMode::Overlay},     {8, BlendMode::SoftLight},
        {9, BlendMode::HardLight},  {10, BlendMode::Difference}, {11, BlendMode::Exclusion},
        {12, BlendMode::Hue},       {13, BlendMode::Saturation}, {14, BlendMode::ColorBurn},
        {15, BlendMode::Luminosity}, {16, BlendMode::Dissolve},  {18, BlendMode::Multiply},
        {-1, BlendMode::Luminosity},
    };
    for (const auto& [type, mode] : cases)
        EXPECT_EQ(PhotoEditPipeline::blendModeForOverlayType(type), mode) << type;
}

TEST_F(PhotoEditPipelineTest, TheOverlayIsStretchedOverThePictureAndBlendedByType) {
    // A two-column overlay: red on the left half, blue on the right.
    auto overlay = Image::create(2, 1);
    overlay->row(0)[0] = pack(Color::rgba(1, 0, 0));
    overlay->row(0)[1] = pack(Color::rgba(0, 0, 1));
    overlay->markDirty();
    pipeline.subImage = solid(64, 48, Color::white(0.6));
    pipeline.lutImageForOverlay = overlay;
    pipeline.overlayType = 2;  // multiply
    auto result = pipeline.universalImageEdit();
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.picture->pixelWidth(), 64);
    EXPECT_EQ(result.picture->pixelHeight(), 48);
    // The probes lie near the outer edges, well away from the seam at column 32, where stretching
    // could mix the two colours. Multiplying grey 0.6 by pure red keeps red at 0.6 and takes blue
    // to 0; the right half is the reverse.
    const Color left = result.picture->colorAt(3, 24), right = result.picture->colorAt(60, 24);
    EXPECT_NEAR(left.r, 0.6, 0.01);
    EXPECT_NEAR(left.b, 0.0, 0.01);
    EXPECT_NEAR(right.b, 0.6, 0.01);
    EXPECT_NEAR(right.r, 0.0, 0.01);
    EXPECT_TRUE(result.showsCompareButton);
    // Row 14 blends exactly like row 3.
    pipeline.overlayType = 3;
    auto three = pipeline.universalImageEdit().picture;
    pipeline.overlayType = 14;
    auto fourteen = pipeline.universalImageEdit().picture;
    EXPECT_EQ(maxDifference(*three, *fourteen), 0);
}

// ---- Effects.

TEST_F(PhotoEditPipelineTest, EffectRowsApplyOnlyInTheEffectCategory) {
    const Color base = pipeline.subImage->colorAt(40, 10);
    pipeline.selectedFilterCategory = "EFFECT";
    pipeline.selectedFilterRow = 14;  // colour invert
    auto inverted = probe(40, 10);
    EXPECT_NEAR(inverted.r, 1 - base.r, 0.01);
    EXPECT_NEAR(inverted.b, 1 - base.b, 0.01);
    EXPECT_TRUE(pipeline.universalImageEdit().showsCompareButton);
    // Only the category changes and row 14 stays selected, so a leftover row number must neither
    // alter the picture nor show the compare button.
    pipeline.selectedFilterCategory = "COLOR";
    EXPECT_NEAR(probe(40, 10).r, base.r, 0.004);
    EXPECT_FALSE(pipeline.universalImageEdit().showsCompareButton);
}

TEST_F(PhotoEditPipelineTest, EffectRowsChangeThePictureAsDescribed) {
    struct Case {
        long row;
        // Goes into filterIntensity, the same slider that mixes a lookup; here it sets the value
        // the effect works with.
        double v;
        int width, height;  // of the result, in multiples of the photo
        std::function<bool(const Image& before, const Image& after)> holds;
    };
    const std::vector<Case> cases = {
        {2, 1, 2, 2, [](const Image& b, const Image& a) {  // red top left, blue bottom right
             // One source pixel is followed into two quarters: (30, 10) keeps its place in the top
             // left one and lands at (94, 58) in the bottom right one. The first keeps only its
             // red and the second only its blue.
             Color tl = a.colorAt(30, 10), br = a.colorAt(64 + 30, 48 + 10), src = b.colorAt(30, 10);
             return std::abs(tl.r - src.r) < 0.01 && tl.g < 0.01 && br.b > 0.1 && br.r < 0.01;
         }},
        {4, 1, 2, 2, [](const Image& b, const Image& a) {  // without tables every quarter is the photo
             return std::abs(a.colorAt(64 + 10, 48 + 10).r - b.colorAt(10, 10).r) < 0.01;
         }},
        {6, 1, 1, 1, [](const Image&, const Image& a) { Color c = a.colorAt(40, 10); return std::abs(c.r - c.b) < 0.01; }},
        {15, 0, 1, 1, [](const Image&, const Image& a) {  // threshold 0.5: black or white only
             Color c = a.colorAt(2, 2), d = a.colorAt(2, 46);
             return c.r < 0.01 && d.r > 0.99;
         }},
        {13, 0.5, 1, 1, [](const Image& b, const Image& a) {  // relief at the grey quarter's edge
             return std::abs(a.colorAt(16, 10).g - b.colorAt(16, 10).g) > 0.05;
         }},
        {19, 0.5, 1, 1, [](const Image& b, const Image& a) { return maxDifference(a, b) > 0; }},
    };
    for (const auto& c : cases) {
        PhotoEditPipeline run;
        run.subImage = pipeline.subImage;
        // No resources are found here, so row 4 has to fall back to four plain copies of the
        // photo.
        run.resourcePicture = [](const std::string&) { return ImagePtr(); };
        run.selectedFilterCategory = "EFFECT";
        run.selectedFilterRow = c.row;
        run.filterIntensity = c.v;
        auto result = run.universalImageEdit().picture;
        ASSERT_TRUE(result) << c.row;
        EXPECT_EQ(result->pixelWidth(), 64 * c.width) << c.row;
        EXPECT_EQ(result->pixelHeight(), 48 * c.height) << c.row;
        // EXPECT_EQ does not stop the test, and the grid checks read pixels beyond column 64. A
        // result of the wrong width is therefore not probed.
        if (result->pixelWidth() == 64 * c.width) {
            EXPECT_TRUE(c.holds(*pipeline.subImage, *result)) << c.row;
        }
    }
}

// The blur object is created by the first run that needs it and then kept. Later runs update its
// circle radius from the slider but leave the centre and the aspect ratio alone.
TEST_F(PhotoEditPipelineTest, TheFocusBlurIsMadeOnceAndKeepsItsCircle) {
    pipeline.mainImageSize = {300, 150};
    pipeline.adjustments.valueSelectiveBlur = 0.3;
    ASSERT_TRUE(pipeline.universalImageEdit().picture);
    auto focus = pipeline.selectiveBlur();
    ASSERT_TRUE(focus);
    EXPECT_DOUBLE_EQ(focus->blurRadiusInPixels(), 15);
    // Height over width of mainImageSize at creation: 150 / 300 = 0.5. The later size of 100 x 400
    // would give 4.
    EXPECT_DOUBLE_EQ(focus->aspectRatio(), 0.5);
    EXPECT_DOUBLE_EQ(focus->excludeCircleRadius(), 0.3);
    // The centre is stored only on the blur object, so building a new one on the next run would
    // lose the user's position.
    focus->setExcludeCirclePoint({0.2, 0.7});  // a focus gesture
    pipeline.mainImageSize = {100, 400};
    pipeline.adjustments.valueSelectiveBlur = 0.6;
    ASSERT_TRUE(pipeline.universalImageEdit().picture);
    EXPECT_EQ(pipeline.selectiveBlur(), focus);
    EXPECT_DOUBLE_EQ(focus->excludeCircleRadius(), 0.6);
    EXPECT_DOUBLE_EQ(focus->excludeCirclePoint().x, 0.2);
    EXPECT_DOUBLE_EQ(focus->aspectRatio(), 0.5) << "the aspect ratio stays the one of its creation";
}

TEST_F(PhotoEditPipelineTest, ATurnedWorkingCopyComesOutUpright) {
    // The pixels stay 64 x 48 and only the orientation tag says a quarter turn. The result must
    // have the turn applied to its pixels, so width and height swap and the tag goes back to Up.
    auto turned = photo(64, 48);
    turned->setOrientation(graphics::Orientation::Right);
    pipeline.subImage = turned;
    auto result = pipeline.universalImageEdit();
    ASSERT_TRUE(result.picture);
    EXPECT_EQ(result.picture->pixelWidth(), 48);
    EXPECT_EQ(result.picture->pixelHeight(), 64);
    EXPECT_EQ(result.picture->orientation(), graphics::Orientation::Up);
    EXPECT_DOUBLE_EQ(result.picture->scale(), 1);
}

// The button is decided from the settings alone: the changed brightness turns it on even though
// there is nothing to show.
TEST_F(PhotoEditPipelineTest, WithoutAWorkingCopyThereIsNoPicture) {
    pipeline.subImage = nullptr;
    pipeline.adjustments.valueBrightness = 0.1;
    auto result = pipeline.universalImageEdit();
    EXPECT_FALSE(result.picture);
    EXPECT_TRUE(result.showsCompareButton);
}


// The app's own frames and look tables, as the pipeline finds them by default.
TEST(PhotoEditPipelineResourcesTest, FramesAndLookTablesComeWithTheApp) {
    // The resource hook is left as the pipeline sets it up, so these lookups go to the app's own
    // pictures and not to a test map.
    PhotoEditPipeline pipeline;
    for (int n = 1; n <= 13; ++n) {
        auto frame = pipeline.resourcePicture("Frame_" + std::to_string(n));
        ASSERT_TRUE(frame) << n;
        // The frame is drawn last, over the photo, so a middle that is not transparent would cover
        // the picture.
        EXPECT_LT(frame->colorAt(frame->pixelWidth() / 2, frame->pixelHeight() / 2).a, 0.01) << "open middle " << n;
        EXPECT_GT(frame->colorAt(1, frame->pixelHeight() / 2).a, 0.99) << "solid edge " << n;
    }
    for (const char* name : {"LUTSet1-1", "LUTSet1-2", "LUTSet1-3", "LUTSet1-4", "LUTSet2-1", "LUTSet2-2"}) {
        auto table = pipeline.resourcePicture(name);
        ASSERT_TRUE(table) << name;
        EXPECT_EQ(table->pixelWidth(), 512) << name;
        EXPECT_EQ(table->pixelHeight(), 512) << name;
    }
    EXPECT_TRUE(pipeline.resourcePicture("WaterdropsImage"));

    // A framed photo: the frame's colour on the border, the photo inside.
    pipeline.subImage = solid(300, 200, Color::rgba(0.2, 0.9, 0.2));
    pipeline.mainImagePixelSize = {300, 200};
    pipeline.selectedIndexFrame = 4;
    auto framed = pipeline.universalImageEdit().picture;
    ASSERT_TRUE(framed);
    // The inset depends on the frame picture's proportions as well as on the photo, so the
    // expected size is worked out from the real frame's size.
    const auto g = velta::FrameGeometry::forPhoto({300, 200}, pipeline.resourcePicture("Frame_4")->size());
    EXPECT_EQ(framed->pixelWidth(), static_cast<int>(std::lround(300 + 2 * g.border)));
    // The photo's green is 0.9, so a value below 0.5 at the edge shows the frame there, and about
    // 0.9 in the middle shows the photo through the opening.
    EXPECT_LT(framed->colorAt(1, framed->pixelHeight() / 2).g, 0.5);
    EXPECT_NEAR(framed->colorAt(framed->pixelWidth() / 2, framed->pixelHeight() / 2).g, 0.9, 0.01);

    // The four-look grid shows four different looks.
    pipeline.selectedIndexFrame = 0;
    pipeline.selectedFilterCategory = "EFFECT";
    pipeline.selectedFilterRow = 4;
    auto grid = pipeline.universalImageEdit().picture;
    ASSERT_TRUE(grid);
    std::vector<uint32_t> quarters;
    // The 300 x 200 photo makes a 600 x 400 grid, and these are the centres of its quarters: rows
    // 100 and 300, columns 150 and 450. For i = 3 that is row 300, column 450. The photo is one
    // flat colour, so any difference comes from the looks.
    for (int i = 0; i < 4; ++i) quarters.push_back(grid->row(100 + (i / 2) * 200)[150 + (i % 2) * 300]);
    std::sort(quarters.begin(), quarters.end());
    // Sorting puts equal colours side by side, and unique() returns the end only if it found no
    // such pair, so all four must differ.
    EXPECT_EQ(std::unique(quarters.begin(), quarters.end()), quarters.end());
}

// A working copy at scale 2 is worked on as its pixels: the effect grid
// doubles the pixel size, not the point size.
TEST(PhotoEditPipelineScaleTest, EffectsWorkOnThePixelsOfAScaledWorkingCopy) {
    PhotoEditPipeline pipeline;
    auto scaled = photo(64, 48);
    // The copy now measures 32 x 24 points but still 64 x 48 pixels. Doubling the points would
    // give a 64 x 48 grid; doubling the pixels gives the expected 128 x 96.
    scaled->setScale(2);
    pipeline.subImage = scaled;
    pipeline.resourcePicture = [](const std::string&) { return ImagePtr(); };
    pipeline.selectedFilterCategory = "EFFECT";
    pipeline.selectedFilterRow = 2;
    auto grid = pipeline.universalImageEdit().picture;
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->pixelWidth(), 128);
    EXPECT_EQ(grid->pixelHeight(), 96);
    EXPECT_DOUBLE_EQ(grid->scale(), 1);
    EXPECT_DOUBLE_EQ(scaled->scale(), 2) << "the working copy keeps its scale";
}

}  // namespace
