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

// Two seconds of strip dragged under the playhead, the finger held still
// before it lifts so the strip stops where it was left.
const std::string kTwoSecondsOn = "trace 300 502 250 502 200 502 150 502 100 502 100 502 100 502 100 502\nwait 2\n";

class TrimToolWalkTest : public walktest::WalkFixture {
protected:
    // A 10 s library movie, red for 5 s, then blue.
    fs::path redThenBlue() {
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
        EXPECT_TRUE(sample.write(movie.string(), &why)) << why;
        return movie;
    }
    static std::string toTrimTool(const fs::path& movie) {
        return walktest::kToMoreTools + "drag 200 700 200 400\nwait 2\n" +
               "tap \"Trim\"\nwait 2\ntap \"Let's try\"\nwait 2\n"
               "pick " + movie.string() + "\nwait-for Tools/TrimVideoToolViewController\nwait 3\n";
    }
    std::vector<fs::path> moviesIn(const std::string& folder, const std::string& prefix) const {
        std::vector<fs::path> movies;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(lastContainer() / "Documents" / folder, ec))
            if (entry.path().extension() == ".mov" && entry.path().filename().string().rfind(prefix, 0) == 0)
                movies.push_back(entry.path());
        return movies;
    }
    static Color centre(const fs::path& movie, double t) {
        auto frame = velta::chaintest::frameAt(movie, t);
        return frame ? velta::chaintest::colorAt(*frame, 0.5, 0.5) : Color::clear();
    }
};

TEST_F(TrimToolWalkTest, TwoSecondsKeptFromARedThenBlueMovie) {
    auto movie = redThenBlue();
    std::string script = toTrimTool(movie) + kTwoSecondsOn + "tap \"START HERE\"\nwait 1\n" + kTwoSecondsOn + "tap \"END HERE\"\nwait 1\n" +
                         "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 1\nwait-for-title \"Instagram\"\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto movies = moviesIn("VIDEOS", "CropVideo_");
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    EXPECT_NEAR(velta::chaintest::probeDuration(movies[0]), 2.0, 1.0 / 30 + 1e-3);
    for (double t : {0.1, 1.0, 1.9}) EXPECT_TRUE(velta::chaintest::near(centre(movies[0], t), Color::rgba(1, 0, 0))) << t;
}

TEST_F(TrimToolWalkTest, CuttingTwoToEightLeavesFourSeconds) {
    auto movie = redThenBlue();
    std::string script = toTrimTool(movie) + "tap-at 240 741\nwait 1\n" +  // the "Cut" segment
                         kTwoSecondsOn + "tap \"START HERE\"\nwait 1\n" +
                         kTwoSecondsOn + kTwoSecondsOn + kTwoSecondsOn + "tap \"END HERE\"\nwait 1\n" +
                         "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 1\nwait-for-title \"Instagram\"\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto movies = moviesIn("TRIM", "");
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    EXPECT_NEAR(velta::chaintest::probeDuration(movies[0]), 4.0, 1.0 / 30 + 1e-3);
    EXPECT_TRUE(velta::chaintest::near(centre(movies[0], 1.0), Color::rgba(1, 0, 0)));
    EXPECT_TRUE(velta::chaintest::near(centre(movies[0], 3.0), Color::rgba(0, 0, 1)));
}

}  // namespace
