/*
 * Records a generated tone named by an environment variable, or no source at all, and checks the
 * finish callback, the meters, the timing and the written file. The recorded length follows from
 * the amounts passed to advance: 0.5 + 0.7 gives 1.2 s.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/media/AudioRecorder.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/PlaybackFixtures.h"

using namespace media;
using namespace mediatest;

namespace {

class AudioRecorderTest : public PlaybackTest {
protected:
    void TearDown() override {
        // The environment belongs to the whole process, so a source left set would reach later
        // tests.
        unsetenv("VELTA_MICROPHONE_SOURCE");
        PlaybackTest::TearDown();
    }
};

TEST_F(AudioRecorderTest, WithoutAMicrophoneItFinishesUnsuccessfullyAtOnce) {
    unsetenv("VELTA_MICROPHONE_SOURCE");
    auto path = (tempDir_ / "voice.m4a").string();
    auto recorder = AudioRecorder::create(path);
    std::vector<bool> finished;
    recorder->onFinish = [&](bool ok) { finished.push_back(ok); };
    EXPECT_FALSE(recorder->record());
    EXPECT_FALSE(recorder->isRecording());
    loop().drain();
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_FALSE(recorder->error().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AudioRecorderTest, RecordsTheMicrophoneIntoAnAacFileWithMeters) {
    MovieSpec spec;
    spec.video = "";
    spec.audio = "sine=frequency=440";  // amplitude 1/8
    spec.seconds = 3;
    setenv("VELTA_MICROPHONE_SOURCE", makeMovie(tempDir_, "mic.m4a", spec).c_str(), 1);

    auto path = (tempDir_ / "voice.m4a").string();
    auto recorder = AudioRecorder::create(path);
    recorder->meteringEnabled = true;
    std::vector<bool> finished;
    recorder->onFinish = [&](bool ok) { finished.push_back(ok); };
    ASSERT_TRUE(recorder->record()) << recorder->error();
    advance(0.5);
    recorder->updateMeters();
    // A sine of amplitude 1/8 peaks at 20 * log10(0.125) = -18.1 dB; its mean power is 3 dB lower,
    // at -21.1.
    EXPECT_NEAR(recorder->peakPowerForChannel(0), -18.1, 0.5);
    EXPECT_NEAR(recorder->averagePowerForChannel(0), -21.1, 0.5);
    EXPECT_FALSE(std::filesystem::exists(path)) << "the file appears only when complete";
    advance(0.7);
    recorder->stop();
    // Checked without draining the loop, so the callback must have run by the time stop() returns.
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_NEAR(recorder->currentTime(), 1.2, 0.01);
    EXPECT_EQ(probeStream(path, "a:0", "codec_name"), "aac");
    EXPECT_NEAR(probeDuration(path), 1.2, 0.1);
    // The tone peaks at 0.125, so 0.1 leaves a little room for lossy coding.
    EXPECT_GT(audioPeak(path, 0.2, 0.5), 0.1);
}

}  // namespace
