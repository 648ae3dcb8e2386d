// The video collage's cell trim screen in the real app, opened by name
// through velta-walk with a clip made on the spot: the strip scrolled by a
// finger, the marks set at the playhead and saved; marks that meet are
// refused on screen.

#include <fstream>
#include <string>

#include "platform/media/SampleMovie.h"
#include "tests/devtools/WalkFixture.h"

namespace {

class TrimVideoCollageWalkTest : public walktest::WalkFixture {};

constexpr const char* kScreen = "FreeCollage/TrimVideoCollageViewController";

TEST_F(TrimVideoCollageWalkTest, ScrollMarkAndSave) {
    const auto clip = dir_ / "clip.mov";
    media::SampleMovie sample;
    sample.seconds = 4;
    std::string why;
    ASSERT_TRUE(sample.write(clip.string(), &why)) << why;
    const auto inputs = dir_ / "inputs.json";
    std::ofstream(inputs) << R"({"clip": ")" << clip.string() << R"("})";
    // The strip runs across the screen under the preview; a finger drag
    // from right to left moves the playhead on.
    auto run = walk({"--grant-photo-access", "--open", kScreen, "--inputs", inputs.string()},
                    "wait 1\n"
                    "wait-for FreeCollage/TrimVideoCollageViewController\n"
                    "expect \"Back\" \"Save\"\n"
                    "expect \"00:00.0\" \"TOTAL : 00:04.0\" \"00:04.0\"\n"
                    "expect \"START HERE\" \"END HERE\"\n"
                    "check-layout\n"
                    "drag 300 560 200 560\nwait 1\n"
                    "tap \"START HERE\"\n"
                    "tap \"END HERE\"\n"
                    "expect \"TOTAL : 00:00.0\"\n"
                    "tap \"Save\"\n"
                    "expect \"The end must come after the start.\"\n"
                    "wait 3\n"
                    "drag 300 560 200 560\nwait 1\n"
                    "tap \"END HERE\"\n"
                    "expect-absent \"TOTAL : 00:00.0\"\n"
                    "tap \"Save\"\n"
                    "expect-absent \"The end must come after the start.\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

TEST_F(TrimVideoCollageWalkTest, InputsWithoutAReadableClipAreRefused) {
    const auto inputs = dir_ / "inputs.json";
    std::ofstream(inputs) << R"({"clip": ")" << (dir_ / "missing.mov").string() << R"("})";
    auto run = walk({"--open", kScreen, "--inputs", inputs.string()}, "wait 1\n");
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_NE(run.errors.find("the clip has no picture to trim"), std::string::npos) << run.errors;
}

}  // namespace
