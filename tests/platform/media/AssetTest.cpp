/*
 * Checks what Asset reports about media files: tracks, timing, sizes, title and errors. The file
 * tests build their input in a fresh TempDir, open it with Asset::open and compare the result with
 * what the recipe asked for or with what ffprobe reads. The orientation test needs no file and
 * passes bare matrices to a static function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/media/Asset.h"
#include "tests/platform/media/MediaFixtures.h"

using namespace media;
using namespace mediatest;

TEST(AssetTest, ReadsTracksTimingSizeRateAndTitle) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.seconds = 2;
    spec.fps = 25;
    spec.audio = "sine=frequency=440";
    spec.extra = "-metadata title='Beach day'";
    auto path = makeMovie(dir, "clip.mov", spec);
    std::string error;
    auto asset = Asset::open(path, &error);
    ASSERT_TRUE(asset) << error;
    EXPECT_NEAR(asset->duration().seconds(), 2.0, 0.05);
    EXPECT_EQ(asset->title(), "Beach day");
    EXPECT_TRUE(asset->hasVideoTrack());
    auto video = asset->tracksWithMediaType(MediaType::Video);
    auto audio = asset->tracksWithMediaType(MediaType::Audio);
    ASSERT_EQ(video.size(), 1u);
    ASSERT_EQ(audio.size(), 1u);
    // The spec sets no picture size, so 64 x 48 comes from the fixture; 44100 below is the rate
    // ffmpeg's sine source uses when none is given.
    EXPECT_EQ(video[0]->naturalSize, (foundation::Size{64, 48}));
    EXPECT_FLOAT_EQ(video[0]->nominalFrameRate, 25.f);
    EXPECT_EQ(video[0]->timeRange().duration, Time(2, 1));  // 50 frames of 1/25 s, exactly
    EXPECT_EQ(audio[0]->sampleRate, 44100);
    EXPECT_EQ(asset->orientation(), 4);
    // Looking up a track's own ID has to lead back to that track.
    EXPECT_EQ(asset->trackWithTrackID(video[0]->trackID), video[0]);
}

// An MP4 header usually says all a track needs; a fragmented one leaves
// the start out (late, where frames are reordered), and the file's first
// packets have to be read for it.
// Either way the track matches what ffprobe reads from the whole file.
TEST(AssetTest, TracksMatchTheProbedFileWhetherOrNotTheHeaderSaysAll) {
    testsupport::TempDir dir;
    struct Case { const char* name; const char* extra; };
    // -bf 2 allows two B-frames in a row, so frames are stored in another order than they are
    // shown. empty_moov writes the header before any samples, and frag_keyframe starts a new
    // fragment at each keyframe.
    const Case cases[] = {
        {"plain.mp4", "-bf 2"},
        {"fragmented.mp4", "-bf 2 -movflags frag_keyframe+empty_moov"},
    };
    for (const auto& c : cases) {
        MovieSpec spec;
        spec.seconds = 2;
        spec.audio = "sine=frequency=440";
        spec.extra = c.extra;
        auto path = makeMovie(dir, c.name, spec);
        std::string error;
        auto asset = Asset::open(path, &error);
        ASSERT_TRUE(asset) << c.name << ": " << error;
        auto video = asset->tracksWithMediaType(MediaType::Video);
        auto audio = asset->tracksWithMediaType(MediaType::Audio);
        ASSERT_EQ(video.size(), 1u) << c.name;
        ASSERT_EQ(audio.size(), 1u) << c.name;
        // ffprobe prints times as decimal text, so they are compared within a millisecond and not
        // exactly.
        EXPECT_NEAR(video[0]->timeRange().start.seconds(), std::stod(probeStream(path, "v:0", "start_time")), 1e-3)
            << c.name;
        EXPECT_NEAR(video[0]->timeRange().duration.seconds(), std::stod(probeStream(path, "v:0", "duration")), 1e-3)
            << c.name;
        EXPECT_EQ(video[0]->naturalSize, (foundation::Size{64, 48})) << c.name;
        int num = 0, den = 1;
        // ffprobe gives the rate as a fraction. Both parts must parse, and the division below is
        // done in float: 30000/1001 gives 29.97, where whole numbers would give 29.
        ASSERT_EQ(std::sscanf(probeStream(path, "v:0", "avg_frame_rate").c_str(), "%d/%d", &num, &den), 2) << c.name;
        EXPECT_FLOAT_EQ(video[0]->nominalFrameRate, static_cast<float>(num) / den) << c.name;
        EXPECT_EQ(audio[0]->sampleRate, std::stoi(probeStream(path, "a:0", "sample_rate"))) << c.name;
        EXPECT_EQ(audio[0]->channelCount, std::stoi(probeStream(path, "a:0", "channels"))) << c.name;
    }
}

TEST(AssetTest, SoundFileHasNoVideoTrack) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.video = "";
    spec.audio = "sine=frequency=300";
    auto path = makeMovie(dir, "sound.m4a", spec);
    auto asset = Asset::open(path);
    ASSERT_TRUE(asset);
    EXPECT_FALSE(asset->hasVideoTrack());
    // Without a video track the size is the default one, not an error.
    EXPECT_EQ(asset->naturalSize(), (foundation::Size{}));
    EXPECT_NEAR(asset->duration().seconds(), 1.0, 0.05);
}

TEST(AssetTest, UnreadableOrTracklessFilesGiveAClearError) {
    testsupport::TempDir dir;
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // ffmpeg reads them.
    std::ofstream(dir / "garbage.mov") << "this is not a movie at all";
    std::ofstream(dir / "subs.srt") << "1\n00:00:00,000 --> 00:00:01,000\nhello\n";
    // An MP4 with nothing but a subtitle stream: a valid container, so opening gets past the
    // format and fails on the missing tracks.
    run("ffmpeg -nostdin -v error -i " + quote((dir / "subs.srt").string()) + " -c:s mov_text " +
        quote((dir / "subs.mp4").string()));
    // Without this check a failed ffmpeg run would look like a wrong error message from Asset.
    ASSERT_TRUE(std::filesystem::exists(dir / "subs.mp4"));
    struct Case { std::string file; std::string message; };
    const Case cases[] = {
        {"missing.mov", "Cannot open media file"},
        {"garbage.mov", "Cannot open media file"},
        {"subs.mp4", "No video or audio track"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Asset::open((dir / c.file).string(), &error)) << c.file;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
    }
}

// The first two matrix entries (a, b) give the angle atan2(b, a): 90, -90, 180 and 0 degrees for
// codes 1, 2, 3 and 4. The offsets in the last two entries play no part in the angle, and the
// mirror has angle 0 as well.
TEST(AssetTest, OrientationCodeFollowsTheTransformAngle) {
    struct Case { foundation::AffineTransform t; int code; };
    const Case cases[] = {
        {{0, 1, -1, 0, 1080, 0}, 1},
        {{0, -1, 1, 0, 0, 1920}, 2},
        {{-1, 0, 0, -1, 1920, 1080}, 3},
        {{1, 0, 0, 1, 0, 0}, 4},
        {{1, 0, 0, -1, 0, 0}, 4},  // a mirror is not a turn
    };
    for (const auto& c : cases) EXPECT_EQ(Asset::orientationForTransform(c.t), c.code);
}
