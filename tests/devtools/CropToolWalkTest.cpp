// The crop tool as a person reaches it in the real program: "Crop" on the
// more-tools screen, a turned recording picked, "1:1", the box dragged into
// the picture's top-left corner, Done; the share screen exports the movie
// and saves it to the album, where it is checked with the ffmpeg tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;

const Color kGround = Color::rgba(0, 0, 1);
const Color kMarker = Color::rgba(1, 1, 0);

class CropToolWalkTest : public walktest::WalkFixture {
protected:
    // A 2 s library movie stored 1920 x 1080 and turned by `orientation`,
    // blue with the marker in its shown top-left corner.
    fs::path turnedSource(const std::string& name, int orientation) {
        auto videos = dir_ / "home" / "Videos";
        fs::create_directories(videos);
        const bool quarter = orientation == 1 || orientation == 2;
        velta::chaintest::ClipSpec spec;
        spec.width = quarter ? 1080 : 1920;
        spec.height = quarter ? 1920 : 1080;
        spec.seconds = 2;
        spec.top = spec.bottom = kGround;
        spec.marker = kMarker;
        spec.orientation = orientation;
        auto movie = videos / (name + ".mov");
        EXPECT_TRUE(velta::chaintest::writeClip(movie, spec)) << movie;
        return movie;
    }
    // More Tools, "Crop", the movie picked, "1:1", the box dragged from the
    // preview's centre `from` by (dx, dy) in 5-point steps (the step that
    // would leave the picture is refused, so it stops at the edge), Done,
    // and the share screen left to export and save to the album.
    static std::string cropSquare(const fs::path& movie, double fromX, double fromY, double dx, double dy) {
        std::string trace = "trace";
        for (int i = 0; i <= 10; ++i)
            trace += " " + std::to_string(fromX + dx * i / 10) + " " + std::to_string(fromY + dy * i / 10);
        return walktest::kToMoreTools + "drag 200 700 200 400\nwait 2\n" +
               "tap \"Crop\"\nwait 2\ntap \"Let's try\"\nwait 2\n"
               "pick " + movie.string() + "\nwait-for Video/CropVideoViewController\nwait 2\n"
               "tap \"1:1\"\nwait 1\n" + trace + "\nwait 1\n" +
               "tap \"Done\"\nwait-for Comman/ShareViewController\nwait 1\nwait-for-title \"Instagram\"\n"
               "wait-for-title \"Saved to your album\"\n";
    }
    std::vector<fs::path> albumMovies() const {
        auto files = albumFiles();
        std::vector<fs::path> movies;
        std::copy_if(files.begin(), files.end(), std::back_inserter(movies),
                     [](const fs::path& f) { return f.extension() == ".mov" || f.extension() == ".mp4"; });
        return movies;
    }
};

TEST_F(CropToolWalkTest, ASquareOfATurnedRecordingComesOutUprightIn1080) {
    // The preview (358 x 506 points at most, from (16, 107)) shows a quarter-
    // turned movie 285 points wide with the square box centred at (195, 360),
    // so it is dragged up; a half-turned one 201 points high with the box at
    // (195, 208), so it is dragged left.
    struct Case {
        const char* name;
        int orientation;
        double fromX, fromY, dx, dy;
    };
    const Case cases[] = {
        {"turned clockwise", 1, 195, 360, 0, -200},
        {"turned anticlockwise", 2, 195, 360, 0, -200},
        {"upside down", 3, 195, 208, -200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = albumMovies();
        auto source = turnedSource(std::to_string(c.orientation), c.orientation);
        auto run = walk({}, cropSquare(source, c.fromX, c.fromY, c.dx, c.dy));
        ASSERT_EQ(run.status, 0) << run.errors;
        auto after = albumMovies();
        ASSERT_EQ(after.size(), before.size() + 1) << run.errors;
        fs::path saved;
        for (const auto& f : after)
            if (std::find(before.begin(), before.end(), f) == before.end()) saved = f;
        EXPECT_EQ(velta::chaintest::probe(saved, "v:0", "width"), "1080");
        EXPECT_EQ(velta::chaintest::probe(saved, "v:0", "height"), "1080");
        auto frame = velta::chaintest::frameAt(saved, 1.0);
        ASSERT_TRUE(frame);
        // Upright: the marker (270 pixels square in the source) at the top
        // left and nowhere else.
        EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.1, 0.1), kMarker));
        for (auto [fx, fy] : {std::pair{0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}})
            EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, fx, fy), kGround)) << fx << ", " << fy;
    }
}

}  // namespace
