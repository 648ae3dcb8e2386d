// The grid split as a person uses it in the real program: a photo picked
// from the more-tools tile, split "3 X 3" and posted tile by tile, with the
// album working and failing; and a patterned layout whose covered tiles
// carry the fill colour at the chosen opacity.

#include <fstream>

#include "app/ColorPalette.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;
using walktest::kToMoreTools;

const graphics::Color kGridRed = graphics::Color::rgba(1, 0, 0);
const graphics::Color kGridBlue = graphics::Color::rgba(0, 0, 1);

class GridSplitWalkTest : public walktest::WalkFixture {
protected:
    // A blue photo in the library whose left third is red (PNG or JPEG by
    // the name's ending).
    fs::path redLeftPhoto(const std::string& name, int width, int height) {
        auto photo = graphics::Image::filled(width, height, kGridBlue);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 3; ++x) photo->row(y)[x] = kGridRed.premultipliedPixel();
        photo->markDirty();
        fs::create_directories(pictures());
        const fs::path file = pictures() / name;
        const bool written = file.extension() == ".png" ? graphics::ImageCodec::writePNG(*photo, file)
                                                        : graphics::ImageCodec::writeJPEG(*photo, file, 0.9);
        EXPECT_TRUE(written) << file;
        return file;
    }
};

bool sameColour(graphics::Color a, graphics::Color b, double tolerance = 0.03) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

graphics::Color tileCentre(const graphics::Image& picture) {
    return picture.colorAt(picture.pixelWidth() / 2, picture.pixelHeight() / 2);
}

// The tile cells of the posting screen are labelled "tile <number>".
const std::string kPickAndPostFirstTile =
    kToMoreTools +
    "tap \"Grids Tool\"\nwait 2\ntap \"Let's try\"\nwait 2\n"
    "pick PHOTO\n"
    "wait-for Tools/ImageCutViewController\nwait 2\n"
    "tap \"Done\"\n"
    "wait-for Tools/ImageCutShareViewController\nwait 2\n"
    "tap \"tile 1\"\n"
    "wait 8\n";  // the library writes on its own thread

TEST_F(GridSplitWalkTest, ASquarePhotoSplitThreeByThreePostsItsBottomRightTileFirst) {
    const fs::path file = redLeftPhoto("redLeftThird.png", 3000, 3000);
    std::string script = kPickAndPostFirstTile;
    script.replace(script.find("PHOTO"), 5, file.string());

    auto run = walk({}, script + "expect \"\u2713\"\nexpect \"2\"\n",
                    R"({"installedApps": ["instagram"]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u) << run.errors;
    auto tile = decode(files[0]);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->pixelWidth(), tile->pixelHeight()) << "a square tile";
    // A third of the photo at its own resolution, not of the screen.
    EXPECT_NEAR(tile->pixelWidth(), 1000, 2);
    EXPECT_TRUE(sameColour(tileCentre(*tile), kGridBlue)) << "number 1 is the bottom-right tile";
    // Instagram is opened on the saved item, its identifier encoded.
    const std::string prefix = "instagram://library?LocalIdentifier=";
    const size_t found = run.errors.find(prefix);
    ASSERT_NE(found, std::string::npos) << run.errors;
    const std::string rest = run.errors.substr(found + prefix.size());
    const std::string encoded = rest.substr(0, rest.find_first_of("\" \n"));
    EXPECT_FALSE(encoded.empty());
    EXPECT_EQ(encoded.find_first_of("/&=#?"), std::string::npos) << encoded;
    EXPECT_NE(encoded, foundation::percentDecode(encoded).value_or(encoded)) << "the identifier needed encoding";

    // The album fails: no tick, the failure is said, Instagram stays shut.
    fs::remove_all(pictures() / "Ridud Uvudar");
    std::ofstream(pictures() / "Ridud Uvudar") << "in the way";
    auto failed = walk({}, script + "expect-absent \"\u2713\"\nexpect \"1\"\n",
                       R"({"installedApps": ["instagram"]})");
    ASSERT_EQ(failed.status, 0) << failed.errors;
    EXPECT_NE(failed.errors.find("Grid split: the tile was not saved to the album"), std::string::npos);
    EXPECT_EQ(failed.errors.find(prefix), std::string::npos) << "nothing was opened";
    EXPECT_TRUE(fs::is_regular_file(pictures() / "Ridud Uvudar"));
}

// With the settings as they come (no Instagram on this system) every tap
// still puts its tile into the album and ticks it: a 4000 x 3000 photo
// split 3 x 3 leaves nine tiles of a third of its width.
TEST_F(GridSplitWalkTest, WithoutInstagramEveryTileOfAPhotoReachesTheAlbumAtThePhotosResolution) {
    const fs::path file = redLeftPhoto("wide.jpg", 4000, 3000);
    std::string script = kPickAndPostFirstTile;
    script.replace(script.find("PHOTO"), 5, file.string());
    const std::string firstTap = "tap \"tile 1\"\nwait 8\n";
    script.replace(script.find(firstTap), firstTap.size(),
                   "tap \"tile 1\"\nwait-for-title \"Instagram not installed.\"\nwait 8\n");
    for (int tile = 2; tile <= 9; ++tile) script += "tap \"tile " + std::to_string(tile) + "\"\nwait 8\n";
    auto run = walk({}, script + "expect \"\u2713\"\nexpect-absent \"9\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(openedAddresses(run.errors).empty()) << "nothing to open Instagram with";
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 9u) << run.errors;
    int red = 0;
    for (const auto& saved : files) {
        auto tile = decode(saved);
        ASSERT_TRUE(tile);
        EXPECT_NEAR(tile->pixelWidth(), 1333, 3) << saved;
        EXPECT_EQ(tile->pixelWidth(), tile->pixelHeight()) << saved;
        red += sameColour(tileCentre(*tile), kGridRed);
    }
    EXPECT_EQ(red, 3) << "the left column is red";
}

// Layout row 9 ("ImageCut10") keeps only the middle row of five as picture.
TEST_F(GridSplitWalkTest, CoveredTilesCarryTheFillColourAtThirtyPerCent) {
    // The opacity slider (350 points wide, 28-point thumb) on the open colour
    // panel: its thumb moves from 0.6 to 0.3.
    const double thumb0 = 20 + 14, track = 350 - 28, sliderY = 844 - 34 - 190 + 115;
    const std::string dragOpacity = "drag " + std::to_string(thumb0 + 0.6 * track) + " " + std::to_string(sliderY) +
                                    " " + std::to_string(thumb0 + 0.3 * track) + " " + std::to_string(sliderY) + "\n";
    auto run = walk({"--grant-photo-access", "--open", "Tools/ImageCutViewController"},
                    "wait-for Tools/ImageCutViewController\nwait 2\n"
                    "tap \"Layout\"\nwait 2\n"
                    "trace 370 730 10 730 10 730 10 730 10 730 10 730\nwait 2\n"  // held still: no fling
                    "tap \"ImageCut10\"\nwait 2\n"
                    "tap-at 195 300\nwait 2\n" +  // the canvas opens the colour panel
                        dragOpacity + "wait 1\n"
                        "tap \"C5\"\nwait 1\n"
                        "tap \"Done\"\n"
                        "wait-for Tools/ImageCutShareViewController\nwait 2\n"
                        "tap \"tile 1\"\nwait 8\n"   // bottom right: covered
                        "tap \"tile 8\"\nwait 8\n",  // the middle of the middle row: picture
                    R"({"installedApps": ["instagram"]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 2u) << run.errors;
    std::vector<graphics::Color> colours;
    for (const auto& file : files) {
        auto tile = decode(file);
        ASSERT_TRUE(tile);
        colours.push_back(tileCentre(*tile));
    }
    const auto c5 = velta::ColorPalette::getAllColor().at(4);
    // One tile is the bare picture; the other its 0.3 mix with C5.
    for (size_t covered = 0; covered < 2; ++covered) {
        const auto& under = colours[1 - covered];
        const auto mixed = graphics::Color::rgba(c5.r * 0.3 + under.r * 0.7, c5.g * 0.3 + under.g * 0.7,
                                                 c5.b * 0.3 + under.b * 0.7);
        if (sameColour(colours[covered], mixed)) return;
    }
    ADD_FAILURE() << "no tile is the 0.3 mix of C5 over the picture: " << run.errors;
}

}  // namespace
