#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/LookupFilter.h"
#include "platform/imaging/PictureSource.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

// A 512 x 512 table whose entry for (red level r, green level g, tile q)
// is f(r, g, q) in 0..255 per channel.
using Entry = std::function<std::array<int, 3>(int r, int g, int q)>;

graphics::ImagePtr makeTable(const Entry& f, int size = 512) {
    auto img = graphics::Image::create(size, size);
    cairo_surface_flush(img->surface());
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int q = (py / 64) * 8 + px / 64;
            auto c = f(px % 64, py % 64, q);
            img->row(py)[px] = 0xff000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
        }
    img->markDirty();
    return img;
}

int level(int i) { return static_cast<int>(std::lround(i * 255.0 / 63.0)); }
const Entry identityTable = [](int r, int g, int q) { return std::array<int, 3>{level(r), level(g), level(q)}; };
// Swaps channels: red out = blue level, green out = red level, blue out = green level.
const Entry swapTable = [](int r, int g, int q) { return std::array<int, 3>{level(q), level(r), level(g)}; };

// The documented arithmetic, in double, for one channel of the table.
double expectedLookup(const Entry& table, int channel, double r, double g, double b) {
    auto sample = [&](int q) {
        double x = 63 * r, y = 63 * g;
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        int x1 = std::min(x0 + 1, 63), y1 = std::min(y0 + 1, 63);
        double fx = x - x0, fy = y - y0;
        auto at = [&](int xx, int yy) { return double(table(xx, yy, q)[channel]); };
        return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
    };
    double blue = b * 63;
    int q1 = int(std::floor(blue)), q2 = int(std::ceil(blue));
    double f = blue - q1;
    return sample(q1) * (1 - f) + sample(q2) * f;
}

graphics::ImagePtr lookUp(const graphics::ImagePtr& table, const graphics::ImagePtr& picture, double intensity) {
    auto lookup = std::make_shared<LookupFilter>(intensity);
    auto tableSource = PictureSource::make(table);
    tableSource->addTarget(lookup, 1);
    tableSource->processImage();
    return filterStill(lookup, picture);
}

struct TableCase {
    std::string name;
    Entry table;
};

TEST(LookupFilter, FollowsTheTileArithmeticExactly) {
    const std::vector<TableCase> tables = {{"identity", identityTable}, {"channel swap", swapTable}};
    // 0, 85, 170 and 255 land exactly on levels 0, 21, 42 and 63; the others
    // fall between tiles and between pixels.
    const std::vector<std::array<int, 3>> inputs = {
        {0, 0, 0}, {255, 255, 255}, {85, 170, 255}, {255, 0, 85}, {170, 85, 0},
        {128, 64, 200}, {3, 250, 1}, {100, 101, 129}, {37, 211, 90},
    };
    for (const auto& t : tables) {
        auto table = makeTable(t.table);
        auto picture = pictureOf(int(inputs.size()), 1, [&](int x, int) {
            return Color::rgba(inputs[x][0] / 255.0, inputs[x][1] / 255.0, inputs[x][2] / 255.0);
        });
        auto out = lookUp(table, picture, 1.0);
        ASSERT_TRUE(out);
        for (size_t i = 0; i < inputs.size(); ++i) {
            uint32_t px = out->row(0)[i];
            int got[3] = {int(px >> 16 & 0xff), int(px >> 8 & 0xff), int(px & 0xff)};
            for (int c = 0; c < 3; ++c) {
                double want = expectedLookup(t.table, c, inputs[i][0] / 255.0, inputs[i][1] / 255.0, inputs[i][2] / 255.0);
                EXPECT_LE(std::fabs(got[c] - want), 0.5 + 1e-3)
                    << t.name << " input " << i << " channel " << c << " want " << want << " got " << got[c];
            }
        }
    }
    // Exact levels come out unchanged through the identity table and
    // rotated through the swapping one.
    auto picture = pictureOf(1, 1, [](int, int) { return Color::rgba(85 / 255.0, 170 / 255.0, 1.0); });
    EXPECT_EQ(lookUp(makeTable(identityTable), picture, 1.0)->row(0)[0], 0xff55aaffu);
    EXPECT_EQ(lookUp(makeTable(swapTable), picture, 1.0)->row(0)[0], 0xffff55aau);
}

TEST(LookupFilter, IntensityMixesWithTheInputAndKeepsAlpha) {
    auto table = makeTable(swapTable);
    auto picture = pictureOf(2, 1, [](int x, int) {
        return x == 0 ? Color::rgba(1, 0, 0) : Color::rgba(1, 0, 0, 0.5);
    });
    EXPECT_TRUE(samePixels(*lookUp(table, picture, 0.0), *picture));
    auto half = lookUp(table, picture, 0.5);
    Color c = half->colorAt(0, 0);  // red -> (0, 1, 0) through the swap; half way:
    EXPECT_NEAR(c.r, 0.5, 1.0 / 255);
    EXPECT_NEAR(c.g, 0.5, 1.0 / 255);
    EXPECT_NEAR(half->colorAt(1, 0).a, 0.5, 1.0 / 255);
    EXPECT_NEAR(half->colorAt(1, 0).g, 0.5, 2.0 / 255);
}

TEST(LookupFilter, RefusesATableOfTheWrongSizeWithALogLine) {
    std::vector<std::string> lines;
    auto previous = foundation::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    auto picture = variedPicture();
    auto out = lookUp(makeTable(swapTable, 256), picture, 1.0);
    foundation::setLogSink(previous);
    ASSERT_TRUE(out);
    EXPECT_TRUE(samePixels(*out, *picture));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("256 x 256"), std::string::npos) << lines[0];
}

// A chain re-run over one still picture (source -> lookup -> brightness,
// as an editor's slider re-runs it) must give what a fresh lookup of the
// current pixels gives, whatever changed between runs: the lookup may
// answer its kept output only while the picture, the intensity and that
// output are all as they were.
TEST(LookupFilter, RerunsOfAStillPictureFollowEveryChange) {
    struct Step {
        std::string name;
        std::function<void(graphics::Image& picture, LookupFilter& lookup, BrightnessFilter& brightness)> change;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [](graphics::Image&, LookupFilter&, BrightnessFilter&) {}},
        {"a later stage's setting", [](graphics::Image&, LookupFilter&, BrightnessFilter& b) { b.setBrightness(0.2); }},
        {"one pixel written in place",
         [](graphics::Image& p, LookupFilter&, BrightnessFilter&) {
             p.row(70)[5] = Color::rgba(0.9, 0.1, 0.6).premultipliedPixel();
             p.markDirty();
         }},
        {"the intensity", [](graphics::Image&, LookupFilter& l, BrightnessFilter&) { l.setIntensity(0.4); }},
        {"nothing changed again", [](graphics::Image&, LookupFilter&, BrightnessFilter&) {}},
        {"the first row written in place",
         [](graphics::Image& p, LookupFilter&, BrightnessFilter&) {
             for (int x = 0; x < p.pixelWidth(); ++x) p.row(0)[x] = Color::rgba(0.2, 0.3, 0.9, 0.5).premultipliedPixel();
             p.markDirty();
         }},
    };
    auto table = makeTable(swapTable);
    auto picture = variedPicture(64, 80);
    auto lookup = std::make_shared<LookupFilter>(0.8);
    auto tableSource = PictureSource::make(table);
    tableSource->addTarget(lookup, 1);
    tableSource->processImage();
    auto brightness = std::make_shared<BrightnessFilter>(0.05);
    auto source = PictureSource::make(picture);
    source->addTarget(lookup, 0);
    lookup->addTarget(brightness, 0);
    for (int pass = 0; pass < 2; ++pass)  // from the second pass on the picture counts as sent again
        for (const auto& step : steps) {
            step.change(*picture, *lookup, *brightness);
            brightness->useNextFrameForImageCapture();
            source->processImage();
            auto got = brightness->imageFromCurrentFramebuffer();
            auto expected = run(std::make_shared<BrightnessFilter>(brightness->brightness()),
                                lookUp(table, picture->copy(), lookup->intensity()));
            ASSERT_TRUE(got && expected) << step.name;
            EXPECT_TRUE(samePixels(*got, *expected)) << step.name << " (pass " << pass << ")";
        }
}

// The lookup as the last stage hands its output out; what the caller then
// writes into it must not come back as a later run's result.
TEST(LookupFilter, OutputWrittenByTheCallerIsNotAnsweredAgain) {
    auto table = makeTable(swapTable);
    auto picture = variedPicture(64, 80);
    auto lookup = std::make_shared<LookupFilter>(1.0);
    auto tableSource = PictureSource::make(table);
    tableSource->addTarget(lookup, 1);
    tableSource->processImage();
    auto source = PictureSource::make(picture);
    source->addTarget(lookup, 0);
    const auto expected = lookUp(table, picture, 1.0);
    for (int runIndex = 0; runIndex < 4; ++runIndex) {
        lookup->useNextFrameForImageCapture();
        source->processImage();
        auto got = lookup->imageFromCurrentFramebuffer();
        ASSERT_TRUE(got);
        EXPECT_TRUE(samePixels(*got, *expected)) << "run " << runIndex;
        for (int y = 0; y < got->pixelHeight(); ++y) got->row(y)[y % got->pixelWidth()] = 0xff00ff00u;
        got->markDirty();
    }
}

}  // namespace

// The word table the filter uses where the processor allows gives the very
// floats of the float table, for every corner case of the arithmetic:
// levels 0 and 63 (no upper neighbour), exact tiles, values between them,
// values outside 0..1, and rows whose length is not a multiple of eight.
TEST(LookupFilter, WordTableGivesTheFloatTablesResultsExactly) {
    const auto warm = [](int r, int g, int q) {
        return std::array<int, 3>{std::min(255, level(r) + 10), level(g), std::max(0, level(q) - 10)};
    };
    for (const Entry& entry : {identityTable, swapTable, Entry(warm)}) {
        const auto table = LookupFilter::tableFromPicture(*makeTable(entry));
        const auto levels = LookupFilter::levelsFromTable(table);
        ASSERT_EQ(levels.size(), table.size() / 4);
        std::vector<float> pixels;
        uint32_t seed = 7;
        const float fixed[] = {0.f, 1.f, 1.f / 63, 0.5f, 62.5f / 63, -0.2f, 1.3f, 85 / 255.f};
        for (float v : fixed)
            for (float u : fixed) pixels.insert(pixels.end(), {v, u, fixed[(seed++) % 8], 1.f});
        for (int i = 0; i < 203; ++i) {
            float c[3];
            for (float& x : c) {
                seed = seed * 1664525u + 1013904223u;
                x = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
            }
            pixels.insert(pixels.end(), {c[0], c[1], c[2], 0.5f});
        }
        for (float intensity : {1.f, 0.75f}) {
            std::vector<float> plain = pixels, fast = pixels;
            const int count = static_cast<int>(pixels.size() / 4);
            LookupFilter::lookupRow(table.data(), intensity, plain.data(), count);
            LookupFilter::lookupRow(table.data(), levels.data(), intensity, fast.data(), count);
            for (size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(plain[i], fast[i]) << "value " << i << " input " << pixels[i] << " intensity " << intensity;
        }
    }
    // A table that is not made of 8-bit levels has no word form.
    std::vector<float> odd(64 * 64 * 64 * 4, 0.f);
    odd[4] = 0.3f;
    EXPECT_TRUE(LookupFilter::levelsFromTable(odd).empty());
}
