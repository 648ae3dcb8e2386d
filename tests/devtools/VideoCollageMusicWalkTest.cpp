// The video collage's music as a person adds it in the real program: a
// silent clip and a photo in the video collage, "Music", a song of the
// "Happy" category downloaded from the local back end and chosen, Save,
// and the movie the share screen saves to the album carries the song from
// its first second.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;

class VideoCollageMusicWalkTest : public walktest::WalkFixture {};

TEST_F(VideoCollageMusicWalkTest, ACatalogueSongIsMixedIntoTheCollageMovie) {
    testsupport::BackendProcess backend;
    auto videos = dir_ / "home" / "Videos";
    fs::create_directories(videos);
    fs::create_directories(pictures());
    auto clip = videos / "silent.mov", red = pictures() / "red.jpg";
    ASSERT_TRUE(velta::chaintest::writeClip(clip, {.width = 320, .height = 180, .seconds = 2}));
    ASSERT_LT(velta::chaintest::audioPeak(clip, 0, 1), 0.01) << "the source clip is silent";
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, graphics::Color::rgba(1, 0, 0)), red,
                                                0.95));
    turnAutoSaveOff();  // the share screen's Save puts the one movie into the album
    std::string script = walktest::kStartUp +
                         "tap \"Collage\"\nwait-for FreeCollage/CollageImageSelectionViewController\nwait 1\n"
                         "pick " + clip.string() + " " + red.string() + "\nwait 1\n"
                         "tap \"Layout 1\"\nwait-for FreeCollage/VideoCollageViewController\n"
                         "wait-for-title \"Play\"\nwait 1\n"
                         "drag 350 755 40 755\nwait 1\ntap \"Music\"\nwait 1\n" +
                         walktest::chooseSunnySteps("FreeCollage/VideoCollageViewController") +
                         walktest::kSaveThroughShare;
    auto run = walk({}, script,
                    foundation::Json{{"backEnd", backend.origin()}, {"topSongsFeedURL", backend.topSongsFeed()}}.dump());
    ASSERT_EQ(run.status, 0) << run.errors << backend.log();
    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    EXPECT_GT(velta::chaintest::audioPeak(movies.front(), 0, 1), 0.1);
}

}  // namespace
