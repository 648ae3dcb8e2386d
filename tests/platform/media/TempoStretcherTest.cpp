/*
 * Feeds sine tones through TempoStretcher and checks that the length changes by the tempo while
 * the pitch stays. The stretcher pulls its input through a callback, here Tone, while the test
 * reads output blocks until none are left. Tempos it cannot use must give no stretcher and an
 * error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/media/TempoStretcher.h"
#include "tests/platform/media/MediaFixtures.h"

using namespace media;

namespace {

constexpr int kRate = 44100;

// A stereo tone of `seconds`, served a block at a time.
struct Tone {
    double frequency;
    int64_t total, served = 0;
    Tone(double f, double seconds) : frequency(f), total(static_cast<int64_t>(seconds * kRate)) {}
    // Returns fewer frames than asked near the end and 0 after it. The phase is taken from the
    // running count `served`, so the wave goes on without a jump from block to block.
    int pull(float* out, int frames) {
        int n = static_cast<int>(std::min<int64_t>(frames, total - served));
        for (int i = 0; i < n; ++i) {
            auto v = static_cast<float>(0.25 * std::sin(2 * M_PI * frequency * static_cast<double>(served + i) / kRate));
            out[2 * i] = out[2 * i + 1] = v;
        }
        served += n;
        return n;
    }
};

}  // namespace

TEST(TempoStretcherTest, ChangesTheLengthAndKeepsTheTone) {
    struct Case { double tempo; double frequency; };
    for (Case c : {Case{2.0, 440}, Case{0.5, 440}, Case{3.0, 300}, Case{0.25, 600}, Case{1.25, 1000}}) {
        SCOPED_TRACE("tempo " + std::to_string(c.tempo));
        std::string error;
        auto stretcher = TempoStretcher::create(AudioFormat{kRate, 2}, c.tempo, &error);
        ASSERT_TRUE(stretcher) << error;
        Tone tone(c.frequency, 2.0);
        std::vector<float> out;
        std::vector<float> block(2 * 1000);
        int got;
        while ((got = stretcher->read([&](float* o, int n) { return tone.pull(o, n); }, block.data(), 1000)) > 0)
            out.insert(out.end(), block.begin(), block.begin() + 2 * got);
        double expected = 2.0 * kRate / c.tempo;
        // The slack is 2% plus 2048 frames: at tempo 2, 44100 frames are expected, give or take
        // 2930.
        EXPECT_NEAR(static_cast<double>(out.size() / 2), expected, expected * 0.02 + 2048);
        // The left channel, away from the ends.
        std::vector<float> left;
        // Samples alternate left and right, and an eighth of the size may be odd; clearing the
        // lowest bit always lands on a left sample.
        for (size_t i = out.size() / 8; i + 1 < out.size() * 7 / 8; i += 2) left.push_back(out[i & ~size_t{1}]);
        EXPECT_NEAR(mediatest::toneFrequency(left, kRate), c.frequency, c.frequency * 0.03);
    }
}

TEST(TempoStretcherTest, RefusesATempoThatIsNotPositive) {
    // NaN is a case of its own, because a check for tempo <= 0 is false for it.
    for (double tempo : {0.0, -1.0, std::nan("")}) {
        std::string error;
        EXPECT_FALSE(TempoStretcher::create(AudioFormat{}, tempo, &error));
        EXPECT_FALSE(error.empty());
    }
}
