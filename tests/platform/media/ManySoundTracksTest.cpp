// A movie with more sound tracks than a movie plays: its first few are
// mixed, read side by side from one opening of the file, and sound exactly
// as the same tracks read one at a time would.

#include <gtest/gtest.h>

#include <vector>

#include "platform/media/Asset.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSampleReader.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

namespace {

using media::Asset;
using media::AudioFormat;
using media::Time;

constexpr int kFrames = 4000;

std::vector<float> mixed(const media::AssetPtr& asset, const Time& from) {
    media::AudioMixer mixer(asset, nullptr, AudioFormat{});
    mixer.seek(from);
    std::vector<float> out(static_cast<size_t>(kFrames) * 2);
    std::string error;
    EXPECT_TRUE(mixer.read(out.data(), kFrames, &error)) << error;
    return out;
}

TEST(ManySoundTracksTest, AMovieMixesItsFirstSoundTracksFromOneOpening) {
    testsupport::TempDir dir;
    std::string error;
    const auto many = (dir / "many.mov").string(), one = (dir / "one.mov").string();
    ASSERT_TRUE(testsupport::writeManySoundTrackMovie(many, 9, 1.0, &error)) << error;
    ASSERT_TRUE(testsupport::writeManySoundTrackMovie(one, 1, 1.0, &error)) << error;
    auto asset = Asset::open(many, &error);
    ASSERT_TRUE(asset) << error;
    EXPECT_EQ(asset->tracksWithMediaType(media::MediaType::Audio).size(), size_t(Asset::kMaxSoundTracks));
    EXPECT_TRUE(asset->hasVideoTrack());

    // Every track is the same tone: the mix is the single track's, as many
    // times as tracks are played, wherever it starts.
    for (double start : {0.0, 0.37}) {
        SCOPED_TRACE(start);
        auto sum = mixed(asset, Time::makeWithSeconds(start, 600));
        auto single = mixed(Asset::open(one), Time::makeWithSeconds(start, 600));
        double loudest = 0;
        for (size_t i = 0; i < sum.size(); ++i) {
            ASSERT_NEAR(sum[i], Asset::kMaxSoundTracks * single[i], 1e-4) << "sample " << i;
            loudest = std::max(loudest, static_cast<double>(std::abs(single[i])));
        }
        EXPECT_GT(loudest, 0.05) << "the tone is heard";
    }
}

TEST(ManySoundTracksTest, StreamsOfOneOpeningReadApartAsTheyWouldAlone) {
    testsupport::TempDir dir;
    std::string error;
    const auto many = (dir / "many.mov").string();
    ASSERT_TRUE(testsupport::writeManySoundTrackMovie(many, 3, 1.0, &error)) << error;
    // Streams 1..3 are the sound (0 is the picture).
    auto together = media::AudioSampleReader::open(many, std::vector<int>{1, 2, 3}, AudioFormat{}, &error);
    ASSERT_TRUE(together) << error;
    auto alone = media::AudioSampleReader::open(many, 3, AudioFormat{}, &error);
    ASSERT_TRUE(alone) << error;
    ASSERT_TRUE(together->seek(Time(1, 4)));
    ASSERT_TRUE(alone->seek(Time(1, 4)));
    // The last stream read first, the first one far behind it.
    std::vector<float> a(kFrames * 2), b(kFrames * 2);
    ASSERT_EQ(together->read(2, a.data(), kFrames), kFrames);
    ASSERT_EQ(alone->read(b.data(), kFrames), kFrames);
    EXPECT_EQ(a, b);
    std::vector<float> first(kFrames * 2);
    ASSERT_EQ(together->read(0, first.data(), kFrames), kFrames);
    EXPECT_EQ(first, b) << "the same tone";
    // A stream not read yet holds the whole rest of the second, 0.75 s.
    std::vector<float> rest(44100 * 2 * 2);
    EXPECT_NEAR(together->read(1, rest.data(), 44100 * 2), 44100 * 3 / 4, 200);

    for (const std::vector<int>& bad : {std::vector<int>{}, {0}, {1, 1}, {1, 7}})
        EXPECT_FALSE(media::AudioSampleReader::open(many, bad, AudioFormat{})) << bad.size();
}

}  // namespace
