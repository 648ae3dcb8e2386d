// The add-music tool as a person reaches it in the real program: "Add
// Music" on the more-tools screen, a short silent movie picked, a song of
// the "Happy" category downloaded from the local back end and chosen, Save,
// and the movie saved to the album carries the song from its first second.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Json.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;

class AddMusicWalkTest : public walktest::WalkFixture {};

TEST_F(AddMusicWalkTest, ACatalogueSongIsLaidUnderAMovieSavedToTheAlbum) {
    testsupport::BackendProcess backend;
    auto videos = dir_ / "home" / "Videos";
    fs::create_directories(videos);
    auto movie = videos / "silent.mov";
    ASSERT_TRUE(velta::chaintest::writeClip(movie, {.width = 320, .height = 180, .seconds = 2}));
    ASSERT_LT(velta::chaintest::audioPeak(movie, 0, 1), 0.01) << "the source movie is silent";
    turnAutoSaveOff();  // the share screen's Save puts the one movie into the album
    std::string script = walktest::kToMoreTools + "drag 200 700 200 400\nwait 2\n" +
                         "tap \"Add Music\"\nwait 2\ntap \"Let's try\"\nwait 2\n"
                         "pick " + movie.string() + "\nwait-for Tools/AddMusicToVideoToolViewController\nwait 1\n" +
                         walktest::chooseSunnySteps("Tools/AddMusicToVideoToolViewController") +
                         walktest::kSaveThroughShare;
    auto run = walk({}, script,
                    foundation::Json{{"backEnd", backend.origin()}, {"topSongsFeedURL", backend.topSongsFeed()}}.dump());
    ASSERT_EQ(run.status, 0) << run.errors << backend.log();
    EXPECT_TRUE(fs::is_regular_file(lastContainer() / "Documents" / "MUSIC" / "Happy_Sunny_Steps.m4a"));
    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    EXPECT_GT(velta::chaintest::audioPeak(movies.front(), 0, 1), 0.1);
}

}  // namespace
