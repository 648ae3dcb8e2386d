/*
 * Plays a short generated tone through AudioPlayer on a clock that the tests move with advance, so
 * positions can be checked to a millionth of a second. Each case gets a new player from tone().
 * The checks cover looping, the finish callback, playback rate, pausing and the refusal of files
 * that hold no sound.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/media/AudioPlayer.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/PlaybackFixtures.h"

using namespace media;
using namespace mediatest;

namespace {

class AudioPlayerTest : public PlaybackTest {
protected:
    // The file is made on the first call and reused, while each call returns a new player. A
    // failed load is only recorded here, because ASSERT macros need a void function, so callers
    // assert the pointer.
    std::shared_ptr<AudioPlayer> tone() {
        MovieSpec spec;
        spec.video = "";
        spec.audio = "sine=frequency=440";
        spec.seconds = 0.5;
        if (tone_.empty()) tone_ = makeMovie(tempDir_, "tone.m4a", spec);
        std::string error;
        auto player = AudioPlayer::createWithContentsOfPath(tone_, &error);
        EXPECT_TRUE(player) << error;
        return player;
    }
    std::string tone_;
};

TEST_F(AudioPlayerTest, LoopsFromTheStartThenFinishes) {
    for (int loops : {0, 2, -1}) {
        SCOPED_TRACE(loops);
        auto player = tone();
        ASSERT_TRUE(player);
        const double d = player->duration();
        EXPECT_NEAR(d, 0.5, 0.05);
        std::vector<bool> finished;
        player->onFinish = [&](bool ok) { finished.push_back(ok); };
        player->setNumberOfLoops(loops);
        player->setCurrentTime(0.1);
        ASSERT_TRUE(player->play());
        double elapsed = 0;
        if (loops != 0) {
            elapsed = d - 0.1 + 0.2;  // into the second pass, which starts at 0
            advance(elapsed);
            EXPECT_NEAR(player->currentTime(), 0.2, 1e-6);
        }
        // Play starts at 0.1, so the first pass lasts d - 0.1 and each loop adds d. With d = 0.5
        // and two loops that is 0.4 + 1.0 = 1.4 s, and the checks fall at 1.39 and 1.41.
        const double playsFor = loops < 0 ? 20 * d : (d - 0.1) + loops * d;
        advance(playsFor - elapsed - 0.01);
        EXPECT_TRUE(finished.empty());
        EXPECT_TRUE(player->isPlaying());
        advance(0.02);
        if (loops < 0) {
            EXPECT_TRUE(finished.empty());
            EXPECT_TRUE(player->isPlaying());
            player->stop();
        } else {
            EXPECT_EQ(finished, std::vector<bool>{true});
            EXPECT_FALSE(player->isPlaying());
            EXPECT_EQ(player->currentTime(), 0);
        }
        advance(5 * d);
        // Further time must not bring a second callback; the limit of one leaves open whether
        // stop() reports.
        EXPECT_LE(finished.size(), 1u);
    }
}

TEST_F(AudioPlayerTest, RateAppliesOnlyWhenEnabled) {
    struct Case { bool enable; double rate; double after; double time; };
    // Rate 9 reaches 0.2 after 0.1 s, the same as rate 2, so the rate is capped at 2.
    for (const auto& c : {Case{true, 2, 0.1, 0.2}, Case{false, 2, 0.1, 0.1}, Case{true, 9, 0.1, 0.2}, Case{true, 0.5, 0.2, 0.1}}) {
        auto player = tone();
        ASSERT_TRUE(player);
        player->enableRate = c.enable;
        player->setRate(c.rate);
        player->play();
        advance(c.after);
        EXPECT_NEAR(player->currentTime(), c.time, 1e-6) << c.enable << " " << c.rate;
        player->pause();
        advance(1);
        EXPECT_NEAR(player->currentTime(), c.time, 1e-6) << "paused";
    }
}

TEST_F(AudioPlayerTest, FilesWithoutSoundAreRefused) {
    std::ofstream(tempDir_ / "junk.m4a") << "junk";
    MovieSpec silent;
    const std::string paths[] = {(tempDir_ / "junk.m4a").string(), (tempDir_ / "none.m4a").string(),
                                 makeMovie(tempDir_, "silent.mov", silent)};
    for (const auto& path : paths) {
        std::string error;
        EXPECT_FALSE(AudioPlayer::createWithContentsOfPath(path, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

}  // namespace
