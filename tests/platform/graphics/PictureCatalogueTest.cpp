/*
 * Checks how a catalogue turns a name into a picture, from a registered painter or from a file in
 * an added folder. The fixture writes real image files into a temporary folder before handing that
 * folder to the catalogue, and the tests then ask by name and look at pixel size, scale and frame
 * count. Painters win over files of the same name, and names that give nothing are logged once.
 */
#include "platform/graphics/PictureCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace graphics;
using foundation::Size;

namespace {

ImagePtr solid(int side, Color c) { return Image::filled(side, side, c); }

using testsupport::LogCapture;

class PictureCatalogueFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "pics");
        ASSERT_TRUE(ImageCodec::writePNG(*solid(4, Color::rgba(1, 0, 0, 1)), dir / "pics/plain.png"));
        ASSERT_TRUE(ImageCodec::writePNG(*solid(8, Color::rgba(0, 1, 0, 1)), dir / "pics/sharp@2x.png"));
        auto spin = Image::animated({solid(6, Color::rgba(1, 0, 0, 1)), solid(6, Color::rgba(0, 0, 1, 1)),
                                     solid(6, Color::rgba(0, 1, 0, 1))},
                                    {0.1, 0.1, 0.1});
        ASSERT_TRUE(ImageCodec::writeGIF(*spin, dir / "pics/spin.gif"));
        // This is a good picture one level above the catalogue's folder, and .hidden.png a good
        // one inside it. A lookup that gives nothing for them therefore refuses the name, not the
        // content.
        ASSERT_TRUE(ImageCodec::writePNG(*solid(4, Color::rgba(1, 1, 1, 1)), dir / "escape.png"));
        ASSERT_TRUE(ImageCodec::writePNG(*solid(4, Color::rgba(1, 1, 1, 1)), dir / "pics/.hidden.png"));
        std::ofstream(dir / "pics/broken.png") << "not a picture";
        catalogue.addFolder(dir / "pics");
    }
    testsupport::TempDir dir;
    PictureCatalogue catalogue;
};

TEST(PictureCatalogue, PaintersDrawAtTheAskedScaleAndAreKept) {
    PictureCatalogue catalogue;
    int paints = 0;
    catalogue.addPainter("bar", {10, 6}, [&](Context& c, Size s) {
        ++paints;
        c.setFillColor(Color::rgba(0, 0, 1, 1));
        c.fillRect({0, 0, s.width / 2, s.height});
    });
    ImagePtr twice = catalogue.picture("bar", 2);
    ASSERT_TRUE(twice);
    // The painter works in points: 10 x 6 at scale 2 makes 20 x 12 pixels. Its bar fills the left
    // 5 points, pixel columns 0 to 9, so column 2 is opaque and column 18 clear.
    EXPECT_EQ(twice->pixelWidth(), 20);
    EXPECT_EQ(twice->pixelHeight(), 12);
    EXPECT_EQ(twice->size(), (Size{10, 6}));
    EXPECT_EQ(twice->colorAt(2, 2).a, 1.0);
    EXPECT_EQ(twice->colorAt(18, 2).a, 0.0);
    // The same pointer and an unchanged paint count show the kept picture was returned. Scale 3
    // below needs a picture of its own, 30 pixels wide.
    EXPECT_EQ(catalogue.picture("bar", 2), twice);
    EXPECT_EQ(paints, 1);
    ImagePtr thrice = catalogue.picture("bar", 3);
    ASSERT_TRUE(thrice);
    EXPECT_EQ(thrice->pixelWidth(), 30);
    EXPECT_TRUE(catalogue.contains("bar"));
}

TEST_F(PictureCatalogueFolder, FindsFilesByNameWithOrWithoutTheExtension) {
    struct Case { std::string name; int pixels; double scale; size_t frames; };
    // The @2x in a file name is no part of the name asked for; it shows up as scale 2. Still
    // pictures report 0 frames, not 1.
    const Case cases[] = {
        {"plain", 4, 1, 0},     {"plain.png", 4, 1, 0}, {"sharp", 8, 2, 0},
        {"sharp.png", 8, 2, 0}, {"spin", 6, 1, 3},      {"spin.gif", 6, 1, 3},
    };
    for (const Case& c : cases) {
        ImagePtr img = catalogue.picture(c.name);
        ASSERT_TRUE(img) << c.name;
        EXPECT_EQ(img->pixelWidth(), c.pixels) << c.name;
        EXPECT_EQ(img->scale(), c.scale) << c.name;
        EXPECT_EQ(img->frames().size(), c.frames) << c.name;
    }
}

TEST_F(PictureCatalogueFolder, MissingUnsafeOrBrokenNamesGiveNothingAndLogOnce) {
    LogCapture log;
    const std::string names[] = {"nothing", "../escape", "broken", "", "../pics/plain", ".hidden"};
    for (int round = 0; round < 2; ++round)
        for (const auto& name : names) EXPECT_FALSE(catalogue.picture(name)) << name;
    // Two rounds over six names make twelve failed lookups but six lines, in the order the names
    // were first asked for.
    EXPECT_EQ(log.lines.size(), std::size(names));
    for (size_t i = 0; i < std::size(names) && i < log.lines.size(); ++i)
        EXPECT_NE(log.lines[i].find("\"" + names[i] + "\""), std::string::npos) << log.lines[i];
    EXPECT_FALSE(catalogue.contains("nothing"));
}

TEST_F(PictureCatalogueFolder, PaintersComeBeforeFiles) {
    catalogue.addPainter("plain", {3, 3}, [](Context& c, Size s) { c.fillRect({0, 0, s.width, s.height}); });
    ImagePtr img = catalogue.picture("plain", 1);
    ASSERT_TRUE(img);
    // The painted picture is 3 pixels wide and plain.png is 4, so the width tells which source
    // answered.
    EXPECT_EQ(img->pixelWidth(), 3);
}

}  // namespace
