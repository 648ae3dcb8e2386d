// A voice recorded in the video editor as a person does it in the real
// program: the tool menu's "Music", "Record", the start button, the 3-2-1
// countdown, the microphone (a tone file stands in for it) recorded while
// the 2 s sample clip plays, the recording ending with the preview. The
// recording lands in Documents/MUSIC/RECORDING/<time>.m4a and becomes the
// project's music.
// Without a microphone the editor says the recording failed and keeps no
// file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/SoundFiles.h"

namespace {

namespace fs = std::filesystem;

class VoiceRecordingWalkTest : public walktest::WalkFixture {};

const std::string kToRecording = "wait 3\ntap \"Layers\"\nwait 1\ntap \"Music\"\nwait 1\n"
                                 "tap \"Record\"\nwait 1\ntap \"Start or stop recording\"\n";

TEST_F(VoiceRecordingWalkTest, ARecordingBecomesTheMusicAndAMissingMicrophoneSaysSo) {
    struct Case {
        const char* name;
        bool microphone;
        std::string script;
    };
    const Case cases[] = {
        {"a microphone playing a tone", true,
         kToRecording + "wait 9\nexpect \"Recordeing\"\n"},
        {"no microphone", false, kToRecording + "wait 4\nexpect \"The recording failed; your music is unchanged.\"\n"},
    };
    auto tone = dir_ / "microphone.m4a";
    std::string error;
    ASSERT_TRUE(testsupport::writeToneFile(tone, 20, "", &error)) << error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        environment_ = {"VELTA_MICROPHONE_SOURCE=" + (c.microphone ? tone : dir_ / "no-such-microphone.m4a").string()};
        const double started = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        auto run = walk({"--grant-photo-access", "--open", "Video/VideoEditorViewController"}, c.script);
        ASSERT_EQ(run.status, 0) << run.errors;
        std::vector<fs::path> recordings;
        for (const auto& entry : fs::directory_iterator(lastContainer() / "Documents" / "MUSIC" / "RECORDING"))
            recordings.push_back(entry.path());
        if (!c.microphone) {
            EXPECT_TRUE(recordings.empty());
            continue;
        }
        ASSERT_EQ(recordings.size(), 1u);
        EXPECT_EQ(recordings[0].extension(), ".m4a");
        // Named by the time it was made, in seconds since 1970 (the walk's
        // clock may run ahead of the wall clock, never behind it).
        EXPECT_GE(std::strtod(recordings[0].stem().c_str(), nullptr), started - 5);
        EXPECT_GT(velta::chaintest::audioPeak(recordings[0], 0, 1), 0.1) << "the microphone's tone was recorded";
    }
}

}  // namespace
