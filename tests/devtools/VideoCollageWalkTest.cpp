// The video collage as a person reaches it in the real program: home's
// "Collage" entry opens the picker, two photos and a clip are picked and
// the first layout for three items opens the video collage with three
// cells; nothing plays until Play is tapped, and then the clip's cell
// changes while it plays.

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/SampleMovie.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

class VideoCollageWalkTest : public walktest::WalkFixture {
protected:
    fs::path videos() const { return dir_ / "home" / "Videos"; }
    // Pixels of `a` and `b` (the same size) whose colours differ visibly.
    static size_t differingPixels(const graphics::Image& a, const graphics::Image& b) {
        size_t count = 0;
        for (int y = 0; y < a.pixelHeight(); y += 2)
            for (int x = 0; x < a.pixelWidth(); x += 2)
                if (distance(a.colorAt(x, y), b.colorAt(x, y)) > 40) ++count;
        return count;
    }
};

TEST_F(VideoCollageWalkTest, TwoPhotosAndAClipOpenInThreeCellsAndTheClipPlaysOnlyWhenAsked) {
    fs::create_directories(pictures());
    fs::create_directories(videos());
    auto red = pictures() / "red.jpg", blue = pictures() / "blue.jpg", clip = videos() / "clip.mov";
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, graphics::Color::rgba(1, 0, 0)), red, 0.95));
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, graphics::Color::rgba(0, 0, 1)), blue, 0.95));
    media::SampleMovie sample;
    sample.seconds = 2;
    sample.secondsPerColor = 0.25;
    std::string error;
    ASSERT_TRUE(sample.write(clip.string(), &error)) << error;

    auto still1 = dir_ / "still1.png", still2 = dir_ / "still2.png";
    auto playing1 = dir_ / "playing1.png", playing2 = dir_ / "playing2.png";
    auto run = walk({}, walktest::kStartUp +
                    "tap \"Collage\"\n"
                    "wait-for FreeCollage/CollageImageSelectionViewController\n"
                    "wait 1\n"
                    "pick " + red.string() + " " + clip.string() + " " + blue.string() + "\n"
                    "wait 1\n"
                    "tap \"Layout 1\"\n"
                    "wait-for FreeCollage/VideoCollageViewController\n"
                    "wait-for-title \"Play\"\n"
                    "wait 1\n"
                    "expect-absent \"Processing..\"\n"
                    "expect \"Cell 1\"\nexpect \"Cell 2\"\nexpect \"Cell 3\"\n"
                    "expect-absent \"Cell 4\"\n"
                    "screenshot " + still1.string() + "\n"
                    "wait 0.5\n"
                    "screenshot " + still2.string() + "\n"
                    "tap \"Play\"\n"
                    "wait 0.1\n"
                    "screenshot " + playing1.string() + "\n"
                    "wait 0.5\n"
                    "screenshot " + playing2.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    auto a = decode(still1), b = decode(still2), c = decode(playing1), d = decode(playing2);
    ASSERT_TRUE(a && b && c && d);
    ASSERT_EQ(c->pixelWidth(), d->pixelWidth());
    EXPECT_EQ(differingPixels(*a, *b), 0u) << "nothing plays by itself";
    EXPECT_GT(differingPixels(*c, *d), 100u) << "the clip's cell shows the clip playing";
}

}  // namespace
