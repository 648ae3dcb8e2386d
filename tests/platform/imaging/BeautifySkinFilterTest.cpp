#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/imaging/BeautifySkinFilter.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

// Grainy skin on the left half, plain mid grey on the right half.
graphics::ImagePtr skinAndGrey() {
    return pictureOf(80, 40, [](int x, int y) {
        uint32_t hsh = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u);
        double g = ((hsh >> 7) % 41) / 1000.0 - 0.02;
        return x < 40 ? Color::rgba(0.8 + g, 0.58 + g, 0.48 + g) : Color::rgba(0.5, 0.5, 0.5);
    });
}

struct BuildCase {
    std::string name;
    std::shared_ptr<BeautifySkinFilter> filter;
    double changedTo;  // < 0: left as built
    double intensity, boost;
};

TEST(BeautifySkinFilter, BoostIsFixedAtConstructionAndIntensityChangesLive) {
    const std::vector<BuildCase> cases = {
        {"plain init", BeautifySkinFilter::init(), -1, 0.5, 1.1},
        {"built with 0", BeautifySkinFilter::initWithIntensity(0), -1, 0, 1.0},
        {"built with 1", BeautifySkinFilter::initWithIntensity(1), -1, 1, 1.1},
        {"0.2 raised to 1 while running", BeautifySkinFilter::initWithIntensity(0.2), 1.0, 1.0, 1.02},
        {"out of range is clamped", BeautifySkinFilter::initWithIntensity(0.5), 3.0, 1.0, 1.05},
    };
    const auto picture = skinAndGrey();
    for (const auto& c : cases) {
        if (c.changedTo >= 0) {
            ASSERT_TRUE(filterStill(c.filter, picture)) << c.name;  // running before the change
            c.filter->changeIntensityTo(c.changedTo);
        }
        EXPECT_DOUBLE_EQ(c.filter->intensity(), c.intensity) << c.name;
        EXPECT_NEAR(c.filter->boost(), c.boost, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(c.filter->bilateralFilter->distanceNormalizationFactor(), 4) << c.name;
        auto out = filterStill(c.filter, picture);
        ASSERT_TRUE(out) << c.name;
        ASSERT_EQ(out->pixelWidth(), 80);
        // Grey is never smoothed: the lift, then the boost on brightness
        // (saturation leaves grey alone).
        const double expected = std::min(1.0, BeautyCombinationFilter::lift(0.5f) * c.boost);
        EXPECT_NEAR(out->colorAt(60, 20).r, expected, 1.5 / 255) << c.name;
        EXPECT_NEAR(out->colorAt(60, 20).b, expected, 1.5 / 255) << c.name;
    }
}

TEST(BeautifySkinFilter, FullIntensitySmoothsSkinGrainAndZeroKeepsIt) {
    const auto picture = skinAndGrey();
    auto none = filterStill(BeautifySkinFilter::initWithIntensity(0), picture);
    auto full = filterStill(BeautifySkinFilter::initWithIntensity(1), picture);
    ASSERT_TRUE(none && full);
    const double grainIn = lumaStats(*picture, 8, 8, 32, 32).second;
    const double grainNone = lumaStats(*none, 8, 8, 32, 32).second;
    const double grainFull = lumaStats(*full, 8, 8, 32, 32).second;
    EXPECT_GT(grainNone, grainIn / 2);  // 0: only the curve, the grain stays
    EXPECT_LT(grainFull, grainNone / 3);
}

TEST(BeautifySkinFilter, SkinOnAStrongEdgeStaysSharp) {
    // Skin beside a dark stripe: the edge between them is not blurred across.
    auto picture = pictureOf(60, 30, [](int x, int) {
        return x < 30 ? Color::rgba(0.85, 0.6, 0.5) : Color::rgba(0.05, 0.05, 0.05);
    });
    auto out = filterStill(BeautifySkinFilter::initWithIntensity(1), picture);
    ASSERT_TRUE(out);
    // The last skin column keeps its colour (lifted and boosted), no dark bleed.
    const double expected = std::min(1.0, BeautyCombinationFilter::lift(0.85f) * 1.1);
    EXPECT_GT(out->colorAt(29, 15).r, expected - 0.06);
    EXPECT_LT(out->colorAt(31, 15).r, 0.1);
}

}  // namespace
