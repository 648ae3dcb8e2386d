// The collage as a person reaches it in the real program: home's
// "Collage" entry opens the picker; three photos, red, green and blue, are
// picked and the free-collage tile opens the free collage with them (its
// first-use hint dismissed); "Save" hands the rendered collage to the
// share screen, whose "Save" writes it into the album.

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

using CollageWalkTest = walktest::WalkFixture;
namespace fs = std::filesystem;

TEST_F(CollageWalkTest, ThreePicksMakeAFreeCollageWhoseSavedPictureShowsEachPhotoInItsCell) {
    struct Photo {
        const char* name;
        graphics::Color color;
    };
    const Photo photos[] = {{"red.jpg", graphics::Color::rgba(1, 0, 0)},
                            {"green.jpg", graphics::Color::rgba(0, 1, 0)},
                            {"blue.jpg", graphics::Color::rgba(0, 0, 1)}};
    std::string picks = "pick";
    fs::create_directories(pictures());
    for (const auto& photo : photos) {
        auto file = pictures() / photo.name;
        ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, photo.color), file, 0.95));
        picks += " " + file.string();
    }
    turnAutoSaveOff();
    std::string script = walktest::kStartUp +
                         "tap \"Collage\"\n"
                         "wait-for FreeCollage/CollageImageSelectionViewController\n" +
                         picks + "\n"
                         "tap \"Layout 1\"\n"
                         "wait-for FreeCollage/FreeCollageInstructionViewController\n"
                         "tap \"Let me try !\"\n"
                         "wait-for FreeCollage/FreeCollageViewController\n"
                         "wait 1\n"
                         "expect-absent \"Processing..\"\n"
                         "tap \"Save\"\n"
                         "wait-for Comman/ShareViewController\n"
                         "wait 2\n"
                         "tap \"Save\"\n"
                         "wait 3\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    // The shared picture: 2048 pixels a side (quality 2, square canvas); the
    // three photos in a 2 x 2 grid, the first column filled first.
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u);
    auto saved = decode(files[0]);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->pixelWidth(), 2048);
    EXPECT_EQ(saved->pixelHeight(), 2048);
    struct Centre {
        double fx, fy;
        graphics::Color color;
    };
    const Centre centres[] = {{0.25, 0.25, photos[0].color}, {0.25, 0.75, photos[1].color}, {0.75, 0.25, photos[2].color}};
    for (const auto& c : centres) {
        SCOPED_TRACE(c.color.r * 4 + c.color.g * 2 + c.color.b);
        auto at = saved->colorAt(int(c.fx * 2048), int(c.fy * 2048));
        EXPECT_LE(distance(at, c.color), 30);
    }
    // The empty fourth cell shows the canvas, not a photo.
    EXPECT_GT(distance(saved->colorAt(int(0.75 * 2048), int(0.75 * 2048)), photos[2].color), 100);
}

}  // namespace
