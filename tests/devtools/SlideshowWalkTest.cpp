// The slideshow through the real program: three photos picked from the
// more-tools "Slide Show" tile, blue dragged first on the order screen,
// Fit and Square chosen, and the movie saved at two seconds a slide; a
// song chosen from the song screens (local back end) is heard in the movie
// the share screen saves to the album.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/Asset.h"
#include "platform/media/ImageGenerator.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;

class SlideshowWalkTest : public walktest::WalkFixture {
protected:
    fs::path photo(const std::string& name, Color colour) {
        fs::create_directories(pictures());
        auto file = pictures() / name;
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(300, 200, colour), file, 0.95));
        return file;
    }
};

// The frame a player shows at `seconds` (a slide's one picture lasts the
// whole slide, so a decoder that drops pictures starting before the asked
// time would see the next slide instead).
graphics::ImagePtr shownFrame(const fs::path& movie, double seconds) {
    auto asset = media::Asset::open(movie.string());
    if (!asset) return nullptr;
    auto generator = media::ImageGenerator::create(asset);
    generator->requestedTimeToleranceBefore = media::Time::zero();
    generator->requestedTimeToleranceAfter = media::Time::zero();
    return generator->copyImageAtTime(media::Time::makeWithSeconds(seconds, 600));
}

// Order-screen tiles on the default phone: four to a row of 87 points,
// 95.67 apart, the first row's centres 182.5 points down; item 0 is the
// add tile. A long press is a finger held still for 0.64 s.
std::string dragTile(int from, int to) {
    auto x = [](int item) { return std::to_string(int(8 + 43.5 + 95.67 * item)); };
    std::string trace = "trace";
    for (int i = 0; i < 9; ++i) trace += " " + x(from) + " 182";
    return trace + " " + x(to) + " 182\nwait 1\n";
}

TEST_F(SlideshowWalkTest, ThreePhotosReorderedBlueFirstMakeASixSecondMovie) {
    auto red = photo("red.jpg", Color::rgba(1, 0, 0));
    auto green = photo("green.jpg", Color::rgba(0, 1, 0));
    auto blue = photo("blue.jpg", Color::rgba(0, 0, 1));
    auto run = walk({}, walktest::kToMoreTools +
                            "tap \"Slide Show\"\nwait 2\n"
                            "pick " + red.string() + " " + green.string() + " " + blue.string() + "\n"
                            "wait-for Slideshow/ImageOrderInstructionViewController\nwait 1\n"
                            "tap \"Let me try !\"\n"
                            "wait-for Slideshow/ImageOrderViewController\nwait 1\n" +
                            dragTile(3, 1) +
                            "tap-at 145 113\nwait 1\n"  // "Fit"
                            "tap \"Format\"\nwait 1\ntap \"Square\"\nwait 1\n"
                            "tap \"Done\"\n"
                            "wait-for Slideshow/SlideShowViewController\nwait 2\n"
                            "expect-absent \"Processing..\"\n"
                            "tap \"Speed\"\nwait 1\nexpect \"Total Time : 6.0 [ 2.0 / Slide ]\"\n"
                            "tap \"Done\"\nwait 1\n"
                            "tap \"Save\"\n"
                            "wait-for Comman/ShareViewController\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto movie = container(1) / "Documents" / "VIDEOS" / "final_slideshow.mp4";
    ASSERT_TRUE(fs::exists(movie)) << run.errors;
    EXPECT_EQ(velta::chaintest::probe(movie, "v", "codec_name"), "h264");
    EXPECT_EQ(velta::chaintest::probe(movie, "a", "codec_type"), "");
    EXPECT_NEAR(velta::chaintest::probeDuration(movie), 6.0, 1.0 / 30);
    const std::pair<double, Color> frames[] = {
        {1, Color::rgba(0, 0, 1)}, {3, Color::rgba(1, 0, 0)}, {5, Color::rgba(0, 1, 0)}};
    for (const auto& [second, colour] : frames) {
        auto frame = shownFrame(movie, second);
        ASSERT_TRUE(frame) << second;
        EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.5), colour))
            << "frame at " << second << " s";
    }
}

TEST_F(SlideshowWalkTest, ASongFromTheSongScreensIsHeardInTheAlbumMovie) {
    testsupport::BackendProcess backend;
    auto red = photo("red.jpg", Color::rgba(1, 0, 0));
    auto green = photo("green.jpg", Color::rgba(0, 1, 0));
    turnAutoSaveOff();  // the share screen's Save puts the one movie into the album
    std::string script = walktest::kToMoreTools +
                         "tap \"Slide Show\"\nwait 2\n"
                         "pick " + red.string() + " " + green.string() + "\n"
                         "wait-for Slideshow/ImageOrderInstructionViewController\nwait 1\n"
                         "tap \"Let me try !\"\n"
                         "wait-for Slideshow/ImageOrderViewController\nwait 1\n"
                         "tap \"Done\"\n"
                         "wait-for Slideshow/SlideShowViewController\nwait 2\n"
                         "tap \"Music\"\nwait 1\n" +
                         walktest::chooseSunnySteps("Slideshow/SlideShowViewController") +
                         "tap \"Music Done\"\nwait 1\n" + walktest::kSaveThroughShare;
    auto run = walk({}, script,
                    foundation::Json{{"backEnd", backend.origin()}, {"topSongsFeedURL", backend.topSongsFeed()}}.dump());
    ASSERT_EQ(run.status, 0) << run.errors << backend.log();
    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    EXPECT_GT(velta::chaintest::audioPeak(movies.front(), 0, 1), 0.1);
}

TEST_F(SlideshowWalkTest, ASlideWhosePictureCannotBeHadEndsSaveWithAnErrorAndKeepsTheEditor) {
    auto red = photo("red.jpg", Color::rgba(1, 0, 0));
    auto green = photo("green.jpg", Color::rgba(0, 1, 0));
    // A library item whose picture never comes: a PNG with its size and no
    // pixels (the walk cannot take a file away while it runs; the editor
    // meets the same failed answer either way).
    auto broken = pictures() / "broken.png";
    {
        auto full = graphics::ImageCodec::encodePNG(*graphics::Image::filled(300, 200, Color::rgba(0, 0, 1)));
        ASSERT_GT(full.bytes.size(), 33u);
        std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(full.bytes.data()), 33);  // signature and IHDR
    }
    auto run = walk({}, walktest::kToMoreTools +
                            "tap \"Slide Show\"\nwait 2\n"
                            "pick " + red.string() + " " + green.string() + " " + broken.string() + "\n"
                            "wait-for Slideshow/ImageOrderInstructionViewController\nwait 1\n"
                            "tap \"Let me try !\"\n"
                            "wait-for Slideshow/ImageOrderViewController\nwait 1\n"
                            "tap \"Done\"\n"
                            "wait-for Slideshow/SlideShowViewController\nwait 2\n"
                            "tap \"Save\"\n"
                            "wait-for-title \"Error!\"\n"
                            "expect-absent \"Processing..\"\n"
                            "wait 3\n"
                            "wait-for Slideshow/SlideShowViewController\n"
                            "tap \"Next\"\nwait 1\nexpect \"2 / 3\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(container(1) / "Documents" / "VIDEOS" / "final_slideshow.mp4"));
}

}  // namespace
