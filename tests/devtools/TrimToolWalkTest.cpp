// The trim tool as a person reaches it in the real program: "Trim" on the
// more-tools screen, a 10 s movie picked (red for 5 s, then blue), the strip
// dragged to set the start and the end at the playhead, Save; the movie the
// share screen wrote is checked with the ffmpeg tools.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/media/SampleMovie.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;

using TrimToolWalkTest = walktest::WalkFixture;

// Two seconds of strip dragged under the playhead, the finger held still
// before it lifts so the strip stops where it was left.
const std::string kTwoSecondsOn = "trace 300 502 250 502 200 502 150 502 100 502 100 502 100 502 100 502\nwait 2\n";

TEST_F(TrimToolWalkTest, TwoSecondsKeptFromARedThenBlueMovie) {
    auto videos = dir_ / "home" / "Videos";
    fs::create_directories(videos);
    media::SampleMovie sample;
    sample.width = 320;
    sample.height = 180;
    sample.seconds = 10;
    sample.secondsPerColor = 5;
    sample.colors = {Color::rgba(1, 0, 0), Color::rgba(0, 0, 1)};
    auto movie = videos / "redblue.mov";
    std::string why;
    ASSERT_TRUE(sample.write(movie.string(), &why)) << why;

    std::string script = walktest::kToMoreTools + "drag 200 700 200 400\nwait 2\n" +
                         "tap \"Trim\"\nwait 2\ntap \"Let's try\"\nwait 2\n"
                         "pick " + movie.string() + "\nwait-for Tools/TrimVideoToolViewController\nwait 3\n" +
                         kTwoSecondsOn + "tap \"START HERE\"\nwait 1\n" + kTwoSecondsOn + "tap \"END HERE\"\nwait 1\n" +
                         "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 1\nwait-for-title \"Instagram\"\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<fs::path> movies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(lastContainer() / "Documents" / "VIDEOS", ec))
        if (entry.path().filename().string().rfind("CropVideo_", 0) == 0) movies.push_back(entry.path());
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    EXPECT_NEAR(velta::chaintest::probeDuration(movies[0]), 2.0, 1.0 / 30 + 1e-3);
    for (double t : {0.1, 1.0, 1.9}) {
        auto frame = velta::chaintest::frameAt(movies[0], t);
        ASSERT_TRUE(frame) << t;
        EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.5), Color::rgba(1, 0, 0))) << t;
    }
}

}  // namespace
