/*
 * Checks that many players share one audio output, which mixes them by volume and mute and closes
 * when the last one goes. The tests pull samples themselves with render(): the first measures the
 * peak of the mix, the second pulls from another thread while players are released one by one.
 * Counts of open outputs are compared with the count at the start of the test, since the output is
 * shared by the whole process.
 */
#include "platform/media/SharedAudioOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/media/Player.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/PlaybackFixtures.h"

using namespace media;
using namespace mediatest;

namespace {

// The loudest sample of the next tenth of a second the shared output plays.
float mixPeak() {
    auto& output = SharedAudioOutput::shared();
    const int frames = output.format().sampleRate / 10;
    std::vector<float> samples(static_cast<size_t>(frames * output.format().channels));
    output.render(samples.data(), frames);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

class SharedAudioOutputTest : public PlaybackTest {
protected:
    // Nine players of one movie with a steady tone, ready to play.
    std::vector<PlayerPtr> ninePlayers() {
        MovieSpec spec;
        spec.seconds = 3;
        // At 441 Hz one period is 100 samples, so each tenth of a second measured holds about 44
        // full swings and its peak does not depend on where it starts.
        spec.audio = "sine=frequency=441:sample_rate=44100";
        auto movie = makeMovie(tempDir_, "tone.mov", spec);
        std::vector<PlayerPtr> players;
        for (int i = 0; i < 9; ++i) {
            auto item = PlayerItem::createWithPath(movie);
            players.push_back(Player::create(item));
            EXPECT_TRUE(loop().runUntil([&] { return item->status() != PlayerItemStatus::Unknown; }));
            EXPECT_EQ(item->status(), PlayerItemStatus::ReadyToPlay) << item->error();
        }
        return players;
    }
};

TEST_F(SharedAudioOutputTest, NinePlayersPlayThroughOneOutputEachWithItsOwnVolume) {
    const int before = AudioOutput::openCount();
    auto players = ninePlayers();
    for (auto& p : players) p->play();
    EXPECT_EQ(AudioOutput::openCount(), before + 1);
    EXPECT_EQ(SharedAudioOutput::shared().sourceCount(), 9u);

    // One player alone, then its volume and mute.
    for (auto& p : players) p->pause();
    players[0]->play();
    const float alone = mixPeak();
    // Without this, silence would pass the comparisons below, as every share of 0 is 0.
    ASSERT_GT(alone, 0.05f);
    struct Case { float volume; bool muted; float share; };
    // The last row puts player 0 back to full volume and unmuted, which the steps after the loop
    // count on.
    const Case cases[] = {{0.5f, false, 0.5f}, {1, true, 0}, {0.25f, false, 0.25f}, {1, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << (c.muted ? " muted" : ""));
        players[0]->setVolume(c.volume);
        players[0]->setMuted(c.muted);
        EXPECT_NEAR(mixPeak(), alone * c.share, 0.02);
    }
    // Two started together at one time play the same samples: they add up.
    players[0]->pause();
    // Restarted along with player 1 so that both tones are in step; out of step, their sum would
    // peak below twice one player.
    players[0]->play();
    players[1]->play();
    EXPECT_NEAR(mixPeak(), 2 * alone, 0.04);
    players[1]->setMuted(true);
    EXPECT_NEAR(mixPeak(), alone, 0.02);
    // A paused player adds nothing.
    players[0]->pause();
    EXPECT_EQ(mixPeak(), 0.f);
}

TEST_F(SharedAudioOutputTest, PlayersGoWhileTheOthersPlay) {
    const int before = AudioOutput::openCount();
    auto players = ninePlayers();
    for (auto& p : players) p->play();
    // The output keeps pulling, as the audio thread would, while players go.
    std::atomic<bool> stop{false};
    std::atomic<int> pulls{0};
    std::thread pulling([&] {
        std::vector<float> samples(512 * 2);
        while (!stop) {
            SharedAudioOutput::shared().render(samples.data(), 512);
            ++pulls;
        }
    });
    for (size_t i = 0; i < players.size(); ++i) {
        const int seen = pulls;
        // Waits for at least three more pulls, so rendering is known to be going on around each
        // release.
        ASSERT_TRUE(loop().runUntil([&] { return pulls > seen + 2; }));
        players[i].reset();
        // Lets work still queued on the loop finish before the sources are counted.
        loop().drain();
        EXPECT_EQ(SharedAudioOutput::shared().sourceCount(), players.size() - i - 1);
    }
    stop = true;
    pulling.join();
    EXPECT_FALSE(SharedAudioOutput::shared().isOpen()) << "the output closes with its last source";
    EXPECT_EQ(AudioOutput::openCount(), before);
}

}  // namespace
