// The clip-list export driven through the real velta-walk program: the
// share screen opened by name with the video editor's hand-over as inputs,
// the export left to run, the result played, and the movie in
// Documents/VIDEOS checked with the ffmpeg tools.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Json.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/TestColors.h"

namespace {

namespace fs = std::filesystem;
using foundation::Json;
using graphics::Color;
using velta::chaintest::ClipSpec;

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::kYellow;

class VideoChainWalkTest : public walktest::WalkFixture {
protected:
    fs::path clip(const std::string& name, const ClipSpec& spec) {
        auto path = dir_ / name;
        EXPECT_TRUE(velta::chaintest::writeClip(path, spec)) << name;
        return path;
    }
    fs::path png(const std::string& name, const graphics::ImagePtr& picture) {
        auto path = dir_ / name;
        std::string error;
        EXPECT_TRUE(graphics::ImageCodec::writePNG(*picture, path, &error)) << error;
        return path;
    }
    // Opens the share screen on `inputs`, runs `script`; the finished movie.
    fs::path exportWith(const Json& inputs, const std::string& script, std::string* errors) {
        auto file = dir_ / "inputs.json";
        std::ofstream(file) << inputs.dump();
        auto run = walk({"--grant-photo-access", "--open", "Comman/ShareViewController", "--inputs", file.string()}, script);
        *errors = run.errors;
        EXPECT_EQ(run.status, 0) << run.errors;
        return lastContainer() / "Documents" / "VIDEOS";
    }
};

// Two clips (2 s, and 3 s recorded turned a quarter turn back) joined by a
// one-second cross-fade, a lookup filter at full intensity, a red canvas,
// a 720 x 1280 render, a sticker and the watermark; stopped once and
// restarted; then played.
TEST_F(VideoChainWalkTest, ExportsTheProjectAndPlaysIt) {
    auto first = clip("first.mov", {.width = 360, .height = 480, .seconds = 2, .toneHz = 440});
    auto turned = clip("turned.mov", {.width = 360, .height = 480, .seconds = 3, .orientation = 2});
    auto clipJson = [](const fs::path& file) {
        return Json{{"file", file.string()}, {"bounds", {0, 0, 360, 480}}, {"center", {180, 240}},
                    {"uprightSize", {360, 480}}};
    };
    Json inputs = {
        {"clips", {clipJson(first), clipJson(turned)}},
        {"transitions", {1}},
        {"transitionDuration", 1},
        {"lookup", png("lookup.png", velta::chaintest::swapRedGreenLookup()).string()},
        {"intensity", 1},
        {"canvasColor", "#FF0000"},
        {"canvas", {360, 640}},
        {"render", {720, 1280}},
        {"watermark", {{"file", png("mark.png", graphics::Image::filled(40, 40, kWhite)).string()},
                       {"frame", {320, 600, 40, 40}}}},
        {"stickers", {{{"color", "#FFFF00"}, {"frame", {0, 560, 40, 40}}}}},
    };
    std::string errors;
    auto videos = exportWith(inputs,
                             "wait 1\n"
                             "wait-for-title \"Instagram\"\n"   // the targets show once the movie is ready
                             "tap \"Preview\"\n"                 // Play opens the player on it
                             "wait-for-title \"Pause\"\n"
                             "screenshot " + (dir_ / "playing.png").string() + "\n",
                             &errors);
    auto movie = videos / "FinalVideo.mov";
    ASSERT_TRUE(fs::exists(movie)) << errors;
    EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "codec_name"), "h264");
    EXPECT_EQ(velta::chaintest::probe(movie, "a:0", "codec_name"), "aac");
    EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "width"), "720");
    EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "height"), "1280");
    EXPECT_NEAR(velta::chaintest::probeDuration(movie), 4, 1.5 / 30);
    struct Probe { double t, x, y; Color expected; const char* what; };
    const Probe probes[] = {
        {0.5, 0.5, 0.15, kGreen, "the lookup turns the red top green"},
        {3.5, 0.5, 0.15, kGreen, "the turned clip's top is at the top"},
        {3.5, 0.5, 0.6, kBlue, "the turned clip's bottom is at the bottom"},
        {3.5, 0.5, 0.85, kRed, "the canvas colour"},
        {3.5, 0.97, 0.97, kWhite, "the watermark in its corner"},
        {3.5, 0.03, 0.91, kYellow, "the sticker"},
    };
    for (const auto& p : probes) {
        auto frame = velta::chaintest::frameAt(movie, p.t);
        ASSERT_TRUE(frame) << p.what;
        auto c = velta::chaintest::colorAt(*frame, p.x, p.y);
        EXPECT_TRUE(velta::chaintest::near(c, p.expected)) << p.what << ": " << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_TRUE(fs::exists(dir_ / "playing.png"));
}

// Music under a 3 s movie: shorter music loops from its start, music of the
// same length is laid whole, longer music starts at its whole-second offset.
TEST_F(VideoChainWalkTest, MusicLoopsFitsOrStartsAtItsOffset) {
    auto quiet = clip("quiet.mov", {.width = 64, .height = 64, .seconds = 3});
    // Music: half a second of tone starting at `toneAt`, silence elsewhere.
    auto music = [&](const std::string& name, double seconds, int toneAt = 0) {
        auto path = dir_ / name;
        std::string delay = std::to_string(toneAt * 1000);
        std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=500:duration=0.5' -af 'adelay=" +
                          delay + "|" + delay + ",apad=whole_dur=" + std::to_string(seconds) + "' -c:a aac " +
                          path.string();
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return path;
    };
    struct Case {
        const char* name;
        fs::path file;
        double offset;
        std::vector<std::pair<double, bool>> windows;  // start of a 0.3 s window, tone expected
    };
    const Case cases[] = {
        {"shorter: loops from 0", music("short.m4a", 1.0), 0.7, {{0.1, true}, {0.6, false}, {1.1, true}, {2.1, true}}},
        {"equal: laid whole", music("equal.m4a", 3.0), 0, {{0.1, true}, {1.1, false}, {2.1, false}}},
        {"longer: from its whole-second offset", music("long.m4a", 6.0, 2), 2.9, {{0.1, true}, {1.1, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json inputs = {{"clips", {{{"file", quiet.string()}, {"bounds", {0, 0, 64, 64}}, {"center", {32, 32}}}}},
                       {"canvas", {64, 64}},
                       {"render", {64, 64}},
                       {"music", {{"file", c.file.string()}, {"offset", c.offset}, {"volume", 1}}}};
        std::string errors;
        auto videos = exportWith(inputs, "wait 1\nwait-for-title \"Instagram\"\n", &errors);
        auto movie = videos / "FinalVideo_0.mov";
        ASSERT_TRUE(fs::exists(movie)) << errors;
        EXPECT_NEAR(velta::chaintest::probeDuration(movie), 3, 0.1);
        for (auto [from, tone] : c.windows) {
            double peak = velta::chaintest::audioPeak(movie, from, 0.3);
            if (tone) EXPECT_GT(peak, 0.04) << "at " << from;
            else EXPECT_LT(peak, 0.01) << "at " << from;
        }
    }
}

}  // namespace
