// The video collage's cell tools in the real program: a tapped photo cell
// offers its turns and flips, a tapped clip cell its trim and volume, and
// Trim opens the cell trim screen.

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/SampleMovie.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

// Runs one script against the real program on a solid red photo and a one-second sample clip. Both
// files have to exist before the walk starts, because the script picks them by path. The screen
// checks are steps of the script itself, so the test body judges the whole walk by its final
// status and prints the walk's errors when that is not 0.
class VideoCollageCellToolsWalkTest : public walktest::WalkFixture {};

TEST_F(VideoCollageCellToolsWalkTest, EachCellOffersItsToolsAndTrimOpensTheTrimScreen) {
    auto videos = dir_ / "home" / "Videos";
    fs::create_directories(pictures());
    fs::create_directories(videos);
    auto red = pictures() / "red.jpg", clip = videos / "clip.mov";
    auto picture = graphics::Image::filled(64, 48, graphics::Color::rgba(1, 0, 0));
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*picture, red, 0.95));
    media::SampleMovie sample;
    sample.seconds = 1;
    std::string error;
    ASSERT_TRUE(sample.write(clip.string(), &error)) << error;

    // The photo is picked before the clip, so "Cell 1" is the photo and "Cell 2" the clip. Each
    // expect is paired with an expect-absent: the second pair shows that selecting the clip
    // replaces the photo's tools instead of adding to them.
    auto run = walk({}, walktest::kStartUp +
                    "tap \"Collage\"\n"
                    "wait-for FreeCollage/CollageImageSelectionViewController\n"
                    "wait 1\n"
                    "pick " + red.string() + " " + clip.string() + "\n"
                    "wait 1\n"
                    "tap \"Layout 1\"\n"
                    "wait-for FreeCollage/VideoCollageViewController\n"
                    "wait-for-title \"Play\"\n"
                    "wait 1\n"
                    "tap \"Cell 1\"\n"
                    "wait 1\n"
                    "expect \"Rotate\"\nexpect \"H-Flip\"\nexpect-absent \"Trim\"\n"
                    "tap \"Rotate\"\n"
                    "wait 0.5\n"
                    "tap \"Cell 2\"\n"
                    "wait 1\n"
                    "expect \"Trim\"\nexpect-absent \"Rotate\"\n"
                    "tap \"Trim\"\n"
                    "wait-for FreeCollage/TrimVideoCollageViewController\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

}  // namespace
