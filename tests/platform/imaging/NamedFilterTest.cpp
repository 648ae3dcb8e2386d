/*
 * Drives filters that are looked up by name and configured through string keys, then checks the
 * pixels they return. Most tests go through applyNamed, which creates the filter, sets the input
 * picture, sets further values and asks for the output. The expected values come from synthetic
 * pictures, such as a colour ramp or a two-tone step, where a pixel's colour tells where it was
 * taken from. Two tests swap the global log sink to count messages and must put the previous one
 * back.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/imaging/NamedFilter.h"
#include "platform/imaging/PixellateEffect.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;
using graphics::Color;

namespace {

// Red grows with x and green with y, so a pixel's word identifies its position. At 120 x 90
// neighbouring columns are 255 / 120, about 2.1 levels of red apart, and neighbouring rows about
// 2.8 levels of green, so no two pixels share a colour.
graphics::ImagePtr ramp(int w = 120, int h = 90) {
    return pictureOf(w, h, [&](int x, int y) { return Color::rgba(double(x) / w, double(y) / h, 0.5); });
}

// An unknown name is recorded as a failure and gives null, so callers that dereference the result
// need a name that exists. The map hands over the extra values in alphabetical key order, not in
// the order the caller wrote them.
graphics::ImagePtr applyNamed(const std::string& name, const graphics::ImagePtr& input,
                         const std::map<std::string, FilterValue>& values = {}) {
    auto f = NamedFilter::filterWithName(name);
    EXPECT_TRUE(f) << name;
    if (!f) return nullptr;
    f->setValue("inputImage", input);
    for (const auto& [k, v] : values) f->setValue(k, v);
    return f->outputImage();
}

TEST(NamedFilter, EveryNameFiltersAtItsDefaultsAndKeepsTheSize) {
    const std::vector<std::string> names = {"CIColorControls", "CIComicEffect", "CICrystallize", "CIHexagonalPixellate",
                                            "CILineOverlay", "CIBumpDistortion", "CIBoxBlur", "CIGaussianBlur", "CIPixellate"};
    auto input = variedPicture(200, 160);
    // A scale other than 1 shows whether the output takes over its input's scale; the pixel size
    // stays 200 x 160.
    input->setScale(2);
    for (const auto& n : names) {
        auto out = applyNamed(n, input);
        ASSERT_TRUE(out) << n;
        EXPECT_EQ(out->pixelWidth(), 200) << n;
        EXPECT_EQ(out->pixelHeight(), 160) << n;
        EXPECT_EQ(out->scale(), 2) << n;
        // The colour controls are left out here because their defaults change nothing, which is
        // checked after the loop.
        if (n != "CIColorControls") {
            EXPECT_FALSE(samePixels(*out, *input)) << n;
        }
    }
    EXPECT_TRUE(samePixels(*applyNamed("CIColorControls", input), *input)) << "neutral defaults";
    EXPECT_EQ(NamedFilter::filterWithName("CISepiaTone"), nullptr);
    auto f = NamedFilter::filterWithName("CIBoxBlur");
    EXPECT_EQ(f->outputImage(), nullptr) << "no input picture";
}

TEST(NamedFilter, WrongKeysAndKindsAreLoggedAndIgnored) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so the previous sink has to be back in place
    // before this test returns.
    auto previous = foundation::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    auto f = NamedFilter::filterWithName("CIPixellate");
    // Two different mistakes: a key this filter does not take, then a known key given a point
    // where it holds a number. Each costs one log line, and inputScale keeps its default of 8.
    f->setValue("inputRadius", 3.0);
    f->setValue("inputScale", foundation::Point{1, 2});
    foundation::setLogSink(previous);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::get<double>(*f->value("inputScale")), 8.0);
}

TEST(NamedFilter, ColorControlsSaturationZeroMakesGrey) {
    auto out = applyNamed("CIColorControls", variedPicture(), {{"inputSaturation", 0.0}});
    for (int x = 0; x < 40; x += 7) {
        Color c = out->colorAt(x, 10);
        EXPECT_NEAR(c.r, c.g, 1.0 / 255);
        EXPECT_NEAR(c.g, c.b, 1.0 / 255);
    }
}

TEST(NamedFilter, PixellatesFillCellsWithTheirCentreColour) {
    auto input = ramp(120, 90);
    auto square = applyNamed("CIPixellate", input, {{"inputScale", 10.0}, {"inputCenter", foundation::Point{0, 90}}});
    // The centre (0, 90) from the bottom is the top-left corner: cells 10 x 10 from there.
    EXPECT_EQ(square->row(21)[33], input->row(25)[35]);
    EXPECT_EQ(square->row(29)[39], input->row(25)[35]);
    EXPECT_NE(square->row(30)[39], input->row(25)[35]);

    auto hex = applyNamed("CIHexagonalPixellate", input, {{"inputScale", 30.0}});
    // Cell centres on the ramp have different colours, so counting pixels per colour measures the
    // area of each hexagon.
    std::map<uint32_t, int> area;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) area[hex->row(y)[x]]++;
    // Whole hexagons cover 30^2 * sqrt(3) / 2 = 779 pixels; cells cut by the
    // border are smaller.
    int biggest = 0;
    for (auto [c, n] : area) biggest = std::max(biggest, n);
    EXPECT_NEAR(biggest, 779, 60);
    // The picture has 120 x 90 = 10800 pixels, room for about 14 whole hexagons of 779, so ten
    // colours is a cautious lower limit.
    EXPECT_GE(area.size(), 10u);
}

TEST(NamedFilter, CrystallizeMakesCellsOfInputColours) {
    auto input = ramp(120, 90);
    std::set<uint32_t> inputColours;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) inputColours.insert(input->row(y)[x]);
    auto out = applyNamed("CICrystallize", input, {{"inputRadius", 15.0}});
    std::set<uint32_t> cells;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            // A cell must copy a colour that exists in the input; an average of several pixels
            // could produce a word that is not in the set.
            EXPECT_TRUE(inputColours.count(out->row(y)[x]));
            cells.insert(out->row(y)[x]);
        }
    // About one cell per 15 x 15 square.
    EXPECT_GT(cells.size(), 25u);
    EXPECT_LT(cells.size(), 80u);
}

TEST(NamedFilter, BumpDistortionEnlargesOrShrinksAroundItsCentre) {
    auto input = ramp(200, 200);
    // Centre (100, 100) in bottom-left coordinates is the middle.
    auto at = [&](double scale) {
        auto out = applyNamed("CIBumpDistortion", input, {{"inputCenter", foundation::Point{100, 100}}, {"inputRadius", 80.0}, {"inputScale", scale}});
        // Red rises to the right, so the value read here tells which column was sampled: about
        // 0.65 is column 130 itself, and 0.6 would be column 120, nearer the centre.
        return out->colorAt(130, 100).r;  // 30 pixels right of the centre
    };
    double plain = input->colorAt(130, 100).r;
    EXPECT_EQ(at(0), plain);
    EXPECT_LT(at(0.5), plain) << "enlarged: shows a point nearer the centre";
    EXPECT_LT(at(1.0), at(0.5));
    EXPECT_GT(at(-0.5), plain) << "shrunk: shows a point farther out";
    auto out = applyNamed("CIBumpDistortion", input, {{"inputCenter", foundation::Point{100, 100}}, {"inputRadius", 80.0}});
    // Pixel (10, 10) lies about 127 pixels from the centre, well past the radius of 80, so it must
    // be unchanged to the bit.
    EXPECT_EQ(out->row(10)[10], input->row(10)[10]) << "outside the radius";
}

TEST(NamedFilter, BlursKeepEdgesOpaqueAndSmoothSteps) {
    auto step = pictureOf(60, 60, [](int x, int) { return x < 30 ? Color::black() : Color::white(1); });
    for (std::string name : {"CIBoxBlur", "CIGaussianBlur"}) {
        auto out = applyNamed(name, step, {{"inputRadius", 5.0}});
        // Samples beyond the border must not count as transparent, or alpha would drop below 1
        // here.
        EXPECT_EQ(out->colorAt(0, 0).a, 1.0) << name << ": no transparent fringe";
        EXPECT_EQ(out->colorAt(0, 30).r, 0.0) << name;
        EXPECT_GT(out->colorAt(30, 30).r, 0.2) << name;
        EXPECT_LT(out->colorAt(30, 30).r, 0.8) << name;
    }
}

TEST(NamedFilter, BlendWithMaskCutsOutWhereTheMaskIsBlack) {
    auto photo = ramp(40, 20);
    // The 4 x 2 mask is stretched over the 40 x 20 photo, so a mask pixel covers 10 columns: 0 to
    // 19 are white and 20 to 39 black. Columns 5 and 35 sit in the middle of the outer mask
    // pixels, away from any blending at the change.
    auto mask = pictureOf(4, 2, [](int x, int) { return x < 2 ? Color::white(1) : Color::black(); });
    auto cut = applyNamed("CIBlendWithMask", photo, {{"inputMaskImage", mask}});
    EXPECT_EQ(cut->row(10)[5], photo->row(10)[5]);
    // Without a background picture the masked-out part is fully transparent, which in
    // premultiplied form is the word 0.
    EXPECT_EQ(cut->row(10)[35], 0u);
    auto back = graphics::Image::filled(40, 20, Color::rgba(0, 0, 1));
    auto blended = applyNamed("CIBlendWithMask", photo, {{"inputMaskImage", mask}, {"inputBackgroundImage", back}});
    EXPECT_EQ(blended->row(10)[35], back->row(0)[0]);
    EXPECT_EQ(applyNamed("CIBlendWithMask", photo), nullptr) << "no mask";
}

TEST(NamedFilter, ColorCubeChecksItsDimension) {
    std::vector<float> identity;
    // Red runs fastest, then green, then blue, with four floats per entry: 2 x 2 x 2 x 4 = 32
    // values.
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) identity.insert(identity.end(), {float(r), float(g), float(b), 1});
    auto input = variedPicture();
    auto out = applyNamed("CIColorCube", input, {{"inputCubeDimension", 2.0}, {"inputCubeData", identity}});
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->colorAt(10, 10).r, input->colorAt(10, 10).r, 1.0 / 255);
    std::vector<std::string> lines;
    auto previous = foundation::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // A dimension of 3 needs 3 x 3 x 3 x 4 = 108 floats but 32 are given, so there is no output
    // and exactly one message.
    EXPECT_EQ(applyNamed("CIColorCube", input, {{"inputCubeDimension", 3.0}, {"inputCubeData", identity}}), nullptr);
    foundation::setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(NamedFilter, LineArtFiltersDrawInkOnTheStepOnly) {
    auto step = pictureOf(60, 60, [](int x, int) { return x < 30 ? Color::rgba(0.8, 0.3, 0.2) : Color::rgba(0.1, 0.2, 0.7); });
    auto lines = applyNamed("CILineOverlay", step);
    EXPECT_EQ(lines->colorAt(10, 30).a, 0.0) << "flat areas are transparent";
    EXPECT_GT(lines->colorAt(30, 30).a, 0.9);
    EXPECT_EQ(lines->colorAt(30, 30).r, 0.0);
    auto comic = applyNamed("CIComicEffect", step);
    EXPECT_LT(luma(comic->colorAt(30, 30)), 0.05) << "ink on the edge";
    // 0.8 x 6 = 4.8, which rounds to 5, hence 5/6.
    EXPECT_NEAR(comic->colorAt(10, 30).r, 5.0 / 6, 1.0 / 255) << "flat colour quantised to sixths";
}

}  // namespace
