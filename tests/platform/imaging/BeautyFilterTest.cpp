#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/imaging/BeautyCombinationFilter.h"
#include "platform/imaging/BilateralFilter.h"
#include "platform/imaging/CannyEdgeFilter.h"
#include "platform/imaging/FilterGroup.h"
#include "platform/imaging/HSBFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/Pixels.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

TEST(BeautyCombination, LiftCurveHasItsDocumentedValues) {
    EXPECT_FLOAT_EQ(BeautyCombinationFilter::lift(0), 0);
    EXPECT_NEAR(BeautyCombinationFilter::lift(1), 1, 1e-6);
    EXPECT_NEAR(BeautyCombinationFilter::lift(0.5f), 0.523, 0.0005);
    EXPECT_GT(BeautyCombinationFilter::lift(0.25f), 0.25f);
}

struct SkinCase {
    std::string name;
    Color colour;
    float edge;
    bool skin;
};

TEST(BeautyCombination, SkinTestFollowsTheRgbRule) {
    const std::vector<SkinCase> cases = {
        {"typical skin", Color::rgba(0.85, 0.6, 0.5), 0.0f, true},
        {"skin on an edge", Color::rgba(0.85, 0.6, 0.5), 0.2f, false},
        {"skin just off an edge", Color::rgba(0.85, 0.6, 0.5), 0.19f, true},
        {"too dark red", Color::rgba(0.37, 0.2, 0.1), 0.0f, false},
        {"grey", Color::rgba(0.6, 0.6, 0.6), 0.0f, false},
        {"bluish", Color::rgba(0.5, 0.3, 0.7), 0.0f, false},
        {"red equals green", Color::rgba(0.7, 0.68, 0.3), 0.0f, false},
        {"blue too low", Color::rgba(0.8, 0.5, 0.05), 0.0f, false},
    };
    for (const auto& c : cases) {
        float o[4] = {float(c.colour.r), float(c.colour.g), float(c.colour.b), 1};
        float e[4] = {c.edge, c.edge, c.edge, 1};
        EXPECT_EQ(BeautyCombinationFilter::isSkin(e, o), c.skin) << c.name;
    }
    // Skin mixes toward the blur by the degree; the rest only gets the lift.
    float b[4] = {0.7f, 0.5f, 0.4f, 1}, e[4] = {0, 0, 0, 1}, o[4] = {0.85f, 0.6f, 0.5f, 1}, out[4];
    BeautyCombinationFilter::combinePixel(b, e, o, 0.5f, out);
    EXPECT_NEAR(out[0], BeautyCombinationFilter::lift(0.775f), 1e-6);
    float grey[4] = {0.5f, 0.5f, 0.5f, 0.8f};
    BeautyCombinationFilter::combinePixel(b, e, grey, 1.0f, out);
    EXPECT_NEAR(out[0], 0.523, 0.0005);
    EXPECT_FLOAT_EQ(out[3], 0.8f);
}

// The combination filter over `blurred`, `edges` and `original` at each
// degree gives every pixel exactly the words combinePixel gives it.
void expectCombinationMatchesThePixelRule(const graphics::ImagePtr& blurred, const graphics::ImagePtr& edges,
                                          const graphics::ImagePtr& original, std::initializer_list<double> degrees) {
    const int w = blurred->pixelWidth(), h = blurred->pixelHeight();
    for (double d : degrees) {
        auto combination = std::make_shared<BeautyCombinationFilter>(d);
        auto edgeSource = PictureSource::make(edges), originalSource = PictureSource::make(original);
        edgeSource->addTarget(combination, 1);
        originalSource->addTarget(combination, 2);
        edgeSource->processImage();
        originalSource->processImage();
        auto out = filterStill(combination, blurred);
        ASSERT_TRUE(out);
        std::vector<float> b(4 * w), e(4 * w), o(4 * w), want(4 * w);
        std::vector<uint32_t> words(w);
        for (int y = 0; y < h; ++y) {
            unpackRow(blurred->row(y), b.data(), w);
            unpackRow(edges->row(y), e.data(), w);
            unpackRow(original->row(y), o.data(), w);
            for (int x = 0; x < w; ++x)
                BeautyCombinationFilter::combinePixel(&b[4 * x], &e[4 * x], &o[4 * x], float(d), &want[4 * x]);
            packRow(want.data(), words.data(), w);
            for (int x = 0; x < w; ++x) EXPECT_EQ(out->row(y)[x], words[x]) << "pixel " << x << ", " << y << " degree " << d;
        }
    }
}

// The filter over whole rows (eight pixels at a time where the processor
// allows) gives each pixel exactly what combinePixel gives it: skin and
// not, on and off an edge, half-transparent, rows not a multiple of eight.
TEST(BeautyCombination, RowsMatchThePixelRuleExactly) {
    const int w = 37, h = 3;
    auto hash = [](int x, int y, uint32_t k) { return ((uint32_t(x) * 2654435761u) ^ (uint32_t(y + 7) * k)) >> 9; };
    auto original = pictureOf(w, h, [&](int x, int y) {
        const double g = (hash(x, y, 40503u) % 61) / 200.0;
        const double a = x % 5 == 0 ? 0.6 : 1.0;
        return x % 3 == 0 ? Color::rgba(0.5 + g, 0.5 + g, 0.5 + g, a) : Color::rgba(0.7 + g, 0.45 + g / 2, 0.3 + g / 3, a);
    });
    auto blurred = pictureOf(w, h, [&](int x, int y) {
        const double g = (hash(x, y, 9176u) % 101) / 100.0;
        return Color::rgba(g, 0.5 * g, 0.4, 0.5 + g / 2);
    });
    auto edges = pictureOf(w, h, [&](int x, int y) {
        const double e = hash(x, y, 31u) % 4 == 0 ? 1.0 : (x % 7) * 0.05;
        return Color::rgba(e, e, e, 1);
    });
    expectCombinationMatchesThePixelRule(blurred, edges, original, {0.5, 1.0});
}

// Opaque rows (a camera's) go from words to words without the float rows
// between: each pixel still gets exactly what combinePixel gives it,
// including the rows' last pixels after the eight-pixel steps.
TEST(BeautyCombination, OpaqueRowsMatchThePixelRuleExactly) {
    const int w = 45, h = 4;
    auto original = cameraFrame(w, h * 8);  // face, wall and stripe colours
    auto blurred = pictureOf(w, h, [&](int x, int y) { return Color::rgba(0.9 - 0.01 * x, 0.5 + 0.05 * y, 0.35, 1); });
    auto edges = pictureOf(w, h, [&](int x, int y) {
        const double e = (x * 7 + y * 3) % 5 == 0 ? 1.0 : 0.1;
        return Color::rgba(e, e, e, 1);
    });
    original = pictureOf(w, h, [&](int x, int y) { return original->colorAt(x, 8 * y + 2); });
    expectCombinationMatchesThePixelRule(blurred, edges, original, {0.3, 0.5, 1.0});
}

// The skin-smoothing group as the camera and the retouch screen build it.
struct SkinGroup {
    std::shared_ptr<FilterGroup> group = std::make_shared<FilterGroup>();
    std::shared_ptr<BeautyCombinationFilter> combination;

    explicit SkinGroup(double intensity) {
        auto bilateral = std::make_shared<BilateralFilter>(4);
        auto canny = std::make_shared<CannyEdgeFilter>();
        combination = std::make_shared<BeautyCombinationFilter>(intensity);
        auto hsb = std::make_shared<HSBFilter>();
        hsb->adjustBrightness(1 + 0.1 * intensity);
        hsb->adjustSaturation(1 + 0.1 * intensity);
        bilateral->addTarget(combination, 0);
        canny->addTarget(combination, 1);
        combination->addTarget(hsb);
        for (auto f : std::vector<std::shared_ptr<Filter>>{bilateral, canny, combination, hsb}) group->addFilter(f);
        group->addInitialFilter(bilateral);
        group->addInitialFilter(canny);
        group->addInitialFilter(combination, 2);
        group->setTerminalFilter(hsb);
    }
};

TEST(BeautySkinGroup, SmoothsSkinGrainAndLeavesOtherColoursToTheLift) {
    // Grainy skin on the left, grainy blue on the right.
    auto picture = pictureOf(80, 40, [](int x, int y) {
        uint32_t hsh = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u);
        double g = ((hsh >> 7) % 41) / 1000.0 - 0.02;
        return x < 40 ? Color::rgba(0.8 + g, 0.58 + g, 0.48 + g) : Color::rgba(0.2 + g, 0.3 + g, 0.7 + g);
    });
    SkinGroup none(0.0), full(0.0);
    full.combination->setIntensity(1.0);  // changed on the running group: the HSB boost stays 1.0
    auto plain = filterStill(none.group, picture);
    auto smooth = filterStill(full.group, picture);
    ASSERT_TRUE(plain && smooth);
    double grainPlain = lumaStats(*plain, 8, 8, 32, 32).second;
    double grainSmooth = lumaStats(*smooth, 8, 8, 32, 32).second;
    EXPECT_LT(grainSmooth, grainPlain / 3);
    // Not skin: intensity changes nothing there.
    for (int y = 8; y < 32; y += 5)
        for (int x = 48; x < 72; x += 5) EXPECT_EQ(plain->row(y)[x], smooth->row(y)[x]);
    // At intensity 0 only the lift acts (HSB factor 1.0).
    Color in = picture->colorAt(60, 20), out = plain->colorAt(60, 20);
    EXPECT_NEAR(out.b, BeautyCombinationFilter::lift(float(in.b)), 1.5 / 255);

    // Built with 1.0: brightness and saturation rise by 10 %.
    SkinGroup boosted(1.0);
    auto brighter = filterStill(boosted.group, picture);
    EXPECT_GT(luma(brighter->colorAt(60, 20)), luma(smooth->colorAt(60, 20)));
}

}  // namespace
