// The single video tools driven through the real velta-walk program: the
// share screen opened by name with a tool's inputs, the export left to
// run, and the movie it wrote checked with the ffmpeg tools.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Json.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/TestColors.h"

namespace {

namespace fs = std::filesystem;
using foundation::Json;
using graphics::Color;
using velta::chaintest::ClipSpec;

using testsupport::kBlue;
using testsupport::kRed;

class VideoToolsWalkTest : public walktest::WalkFixture {
protected:
    // Runs the tool on `source`; the movies in the container's folder `folder`.
    std::vector<fs::path> runTool(Json tool, const std::string& folder) {
        auto file = dir_ / "inputs.json";
        std::ofstream(file) << Json{{"tool", tool}}.dump();
        auto run = walk({"--grant-photo-access", "--open", "Comman/ShareViewController", "--inputs", file.string()},
                        "wait 1\nwait-for-title \"Instagram\"\n");  // the targets show once the movie is ready
        EXPECT_EQ(run.status, 0) << run.errors;
        std::vector<fs::path> movies;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(lastContainer() / "Documents" / folder, ec))
            if (entry.path().extension() == ".mov") movies.push_back(entry.path());
        return movies;
    }
};

TEST_F(VideoToolsWalkTest, SpeedCutAndCropOfATurnedRecording) {
    // 10 s, recorded turned a quarter turn clockwise: red above, blue below.
    auto source = dir_ / "turned.mov";
    ASSERT_TRUE(velta::chaintest::writeClip(source, {.width = 64, .height = 96, .seconds = 10, .orientation = 1,
                                                     .toneHz = 440}));
    struct Case {
        const char* name;
        Json tool;
        const char* folder;
        double length;
        Color top, bottom;
        int width, height;
    };
    const Case cases[] = {
        {"speed 2", {{"type", "Speed"}, {"file", source.string()}, {"speed", 2}}, "VIDEOS", 5, kRed, kBlue, 64, 96},
        {"cut 2-5", {{"type", "Cut"}, {"file", source.string()}, {"start", 2}, {"end", 5}}, "TRIM", 7, kRed, kBlue, 64,
         96},
        {"crop of the top half", {{"type", "Crop"}, {"file", source.string()}, {"crop", {0, 0, 64, 48}}}, "VIDEOS", 10,
         kRed, kRed, 64, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto movies = runTool(c.tool, c.folder);
        ASSERT_EQ(movies.size(), 1u);
        const auto& movie = movies.front();
        EXPECT_NEAR(velta::chaintest::probeDuration(movie), c.length, 0.15);
        EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "width"), std::to_string(c.width));
        EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "height"), std::to_string(c.height));
        auto frame = velta::chaintest::frameAt(movie, 0.5);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.1), c.top)) << "upright";
        EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.9), c.bottom));
    }
    EXPECT_NEAR(velta::chaintest::probeDuration(source), 10, 0.15) << "the source is untouched";
}

}  // namespace
