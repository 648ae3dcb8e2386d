// The collage picker as a person reaches it in the real program: home's
// "Collage" entry opens it; three picks offer their layouts; the free
// collage tile says that editor is not available yet, and the picker keeps
// its picks and stays usable.

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

using CollageWalkTest = walktest::WalkFixture;
namespace fs = std::filesystem;

TEST_F(CollageWalkTest, HomeCollagePicksThreeAndTheFreeCollageTileSaysItIsNotAvailableYet) {
    std::string picks = "pick";
    for (const char* name : {"one.jpg", "two.jpg", "three.jpg"}) {
        fs::create_directories(pictures());
        auto file = pictures() / name;
        ASSERT_TRUE(graphics::ImageCodec::writeJPEG(
            *graphics::Image::filled(64, 48, graphics::Color::rgba(0.6, 0.3, 0.2)), file, 0.9));
        picks += " " + file.string();
    }
    std::string script = walktest::kStartUp +
                         "tap \"Collage\"\n"
                         "wait-for FreeCollage/CollageImageSelectionViewController\n" +
                         picks + "\n"
                         "expect \"Layout 1\"\n"
                         "tap \"Layout 1\"\n"
                         "wait 0.5\n"
                         "expect \"The collage editor is not available yet.\"\n"
                         "expect-absent \"Processing..\"\n"
                         "wait-for FreeCollage/CollageImageSelectionViewController\n"
                         // Three picks still offer their layouts: tile 2 is a
                         // three-cell layout, which needs the picks.
                         "expect \"Layout 2\"\n"
                         "expect-absent \"Please select upto 9 photos to create Layout/Grid.\"\n"
                         // The message holds touches while it shows.
                         "wait 3\n"
                         "tap \"Back\"\n"
                         "wait-for Home/HomeSelectionViewController\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("FreeCollage/FreeCollageViewController is not available"), std::string::npos);
}

}  // namespace
