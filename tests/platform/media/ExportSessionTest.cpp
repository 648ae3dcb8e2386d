/*
 * Exports small generated movies and measures the files that come out. Each test makes its sources
 * in a temporary directory, opens them as assets, gives a session its options and waits for it to
 * end. It then checks lengths, frame counts, codecs, pixels, sound levels or what is left on disk.
 * Options have to be set before the export starts, and output paths must be unused, since a
 * session fails rather than replace a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "platform/media/Composition.h"
#include "platform/media/ExportSession.h"
#include "tests/platform/media/ExportFixtures.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/platform/media/SecondRanges.h"

using namespace media;
using namespace mediatest;
namespace fs = std::filesystem;

namespace {

// The three end states. The polling loop in the cancel test stops on them, so a session that fails
// early does not hold it until the deadline.
bool ended(ExportStatus s) {
    return s == ExportStatus::Completed || s == ExportStatus::Failed || s == ExportStatus::Cancelled;
}

size_t filesIn(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }

}  // namespace

TEST(ExportSessionTest, TrimCutAndSpeedChangeGiveTheRightLengths) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.seconds = 3;
    spec.audio = "sine=frequency=440";
    auto source = Asset::open(makeMovie(dir, "source.mov", spec));
    ASSERT_TRUE(source);

    // One edit with the result it must give. The frame count is the length at 30 frames a second,
    // so 1.5 s means 45.
    struct Case {
        const char* name;
        std::function<void(Composition&)> edit;
        double seconds;
        int frames;
    };
    // Ranges are a start and a length, so secs(0.5, 1.5) ends at 2.0. Cutting one second out of
    // three leaves 2 s, or 60 frames. Scaling gives a range a new length: 2 s squeezed into 1 s
    // must come out as 30 frames, not 60, and 1 s stretched to 2 s as 60.
    const std::vector<Case> cases = {
        {"trim 0.5..2.0", [&](Composition& c) { c.insertTimeRange(secs(0.5, 1.5), *source, Time::zero()); }, 1.5, 45},
        {"cut 1.0..2.0 out", [&](Composition& c) {
             c.insertTimeRange(secs(0, 3), *source, Time::zero());
             c.removeTimeRange(secs(1, 1));
         }, 2.0, 60},
        {"twice as fast", [&](Composition& c) {
             c.insertTimeRange(secs(0, 2), *source, Time::zero());
             c.scaleTimeRange(secs(0, 2), Time(1, 1));
         }, 1.0, 30},
        {"half speed", [&](Composition& c) {
             c.insertTimeRange(secs(0, 1), *source, Time::zero());
             c.scaleTimeRange(secs(0, 1), Time(2, 1));
         }, 2.0, 60},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto composition = Composition::create();
        c.edit(*composition);
        auto out = (dir / ("out" + std::to_string(n++) + ".mov")).string();
        auto session = quickSession(composition, out);
        ASSERT_EQ(exportAndWait(session), ExportStatus::Completed) << session->error();
        EXPECT_EQ(session->progress(), 1.0f);
        // The length may be off by a frame and a half; the frame count must match exactly.
        EXPECT_NEAR(probeDuration(out), c.seconds, 0.05);
        EXPECT_EQ(countVideoFrames(out), c.frames);
        EXPECT_NEAR(std::atof(probeStream(out, "a:0", "duration").c_str()), c.seconds, 0.05);
        // The window leaves out 0.1 s at each end, so the 1.5 s case listens from 0.1 to 1.4. The
        // limit lies below the tone's 0.125 to leave room for lossy encoding.
        EXPECT_GT(audioPeak(out, 0.1, c.seconds - 0.2), 0.08) << "the tone (amplitude 1/8) survives the edit";
    }
}

TEST(ExportSessionTest, LayerInstructionsPlaceCropAndFadeTracks) {
    testsupport::TempDir dir;
    // 1 s movies: half-and-half red/blue with a green corner.
    auto asset = Asset::open(writeHalfAndHalfMovie(dir, "clip.mov", 64, 48, 30));
    ASSERT_TRUE(asset);
    auto composition = Composition::create();
    ASSERT_TRUE(composition->insertTimeRange(secs(0, 1), *asset, Time::zero()));
    auto overlay = composition->addMutableTrack(MediaType::Video);
    ASSERT_TRUE(overlay->insertTimeRange(secs(0, 1), *asset->tracksWithMediaType(MediaType::Video)[0], Time::zero()));
    // The insert into the composition made the first video track, so index 0 is the base and not
    // the overlay.
    int base = composition->tracksWithMediaType(MediaType::Video)[0]->trackID;

    auto vc = VideoComposition::create();
    vc->renderSize = {128, 48};
    auto instruction = VideoCompositionInstruction::create(secs(0, 1));
    instruction->backgroundColor = graphics::Color::whiteColor();
    // The overlay (first, so on top): only its green corner, moved to x 64..80.
    auto top = VideoCompositionLayerInstruction::create(overlay->trackID);
    top->setTransform(foundation::AffineTransform::translation(64, 0), Time::zero());
    // The crop is in the clip's own pixels, before the move: columns 0..16 land on 64..80. Applied
    // after the move, it would miss the overlay, which starts at x 64.
    top->setCropRectangle({0, 0, 16, 12}, Time::zero());
    // The base track at the left, fading out over the second half.
    auto bottom = VideoCompositionLayerInstruction::create(base);
    // Opacity is 1 until 0.5 s and reaches 0 at 1.0 s, so the frame at 0.1 s shows the base in
    // full.
    bottom->setOpacityRamp(1, 0, secs(0.5, 0.5));
    instruction->layerInstructions = {top, bottom};
    vc->instructions = {instruction};

    auto out = (dir / "composed.mov").string();
    auto session = quickSession(composition, out);
    session->videoComposition = vc;
    ASSERT_EQ(exportAndWait(session), ExportStatus::Completed) << session->error();
    EXPECT_EQ(probeStream(out, "v:0", "width"), "128");
    auto early = decodeFrame(out, 0.1), late = decodeFrame(out, 0.95);
    ASSERT_TRUE(early && late);
    EXPECT_TRUE(near(early->colorAt(40, 30), 255, 0, 0)) << "base track, red";
    EXPECT_TRUE(near(early->colorAt(70, 4), 0, 255, 0)) << "cropped overlay corner";
    // x 100 is column 36 of the moved overlay: inside the clip but outside its crop.
    EXPECT_TRUE(near(early->colorAt(100, 30), 255, 255, 255)) << "background outside the crop";
    // By 0.95 s the clip has turned blue and is at about a tenth of its opacity, which over white
    // gives roughly (230, 230, 255). Hence the wider tolerance of 60.
    EXPECT_TRUE(near(late->colorAt(40, 30), 255, 255, 255, 60)) << "base faded out over white";
    EXPECT_TRUE(near(late->colorAt(70, 4), 0, 255, 0)) << "overlay stays opaque";
}

TEST(ExportSessionTest, MusicUnderClipsAndSilenceWhereAClipHasNoSound) {
    testsupport::TempDir dir;
    MovieSpec loud;
    loud.audio = "sine=frequency=440";
    auto withSound = Asset::open(makeMovie(dir, "loud.mov", loud));
    auto silent = Asset::open(makeMovie(dir, "silent.mov", MovieSpec{}));
    MovieSpec musicSpec;
    musicSpec.video = "";
    musicSpec.audio = "sine=frequency=220";
    musicSpec.seconds = 3;
    auto music = Asset::open(makeMovie(dir, "music.m4a", musicSpec));
    ASSERT_TRUE(withSound && silent && music);

    // Clip with sound, then a clip without: silence follows.
    auto clips = Composition::create();
    ASSERT_TRUE(clips->insertTimeRange(secs(0, 1), *withSound, Time::zero()));
    ASSERT_TRUE(clips->insertTimeRange(secs(0, 1), *silent, Time(1, 1)));
    auto out = (dir / "clips.mov").string();
    auto session = quickSession(clips, out);
    ASSERT_EQ(exportAndWait(session), ExportStatus::Completed) << session->error();
    EXPECT_NEAR(probeDuration(out), 2.0, 0.05);
    EXPECT_GT(audioPeak(out, 0.2, 0.6), 0.08);
    // Listens from 1.2 to 1.8 s, clear of the join at 1 s. The limit is above zero because lossy
    // encoding need not give back exact silence.
    EXPECT_LT(audioPeak(out, 1.2, 0.6), 0.01);

    // Music laid under the silent clip, faded in over the first half second.
    auto scored = Composition::create();
    // This clip has no sound of its own, so whatever is heard in the export comes from the music
    // track.
    ASSERT_TRUE(scored->insertTimeRange(secs(0, 1), *silent, Time::zero()));
    auto musicTrack = scored->addMutableTrack(MediaType::Audio);
    ASSERT_TRUE(musicTrack->insertTimeRange(secs(0, 1), *music->tracksWithMediaType(MediaType::Audio)[0], Time::zero()));
    auto mix = AudioMix::create();
    auto params = AudioMixInputParameters::create(musicTrack->trackID);
    params->setVolumeRamp(0, 1, secs(0, 0.5));
    mix->inputParameters = {params};
    auto scoredOut = (dir / "scored.mov").string();
    auto s2 = quickSession(scored, scoredOut);
    s2->audioMix = mix;
    ASSERT_EQ(exportAndWait(s2), ExportStatus::Completed) << s2->error();
    // By 0.05 s the ramp has only reached 0.1, so the 0.125 tone peaks near 0.0125; without the
    // ramp it would break the 0.02 limit. From 0.6 s on the volume is full.
    double start = audioPeak(scoredOut, 0.0, 0.05), end = audioPeak(scoredOut, 0.6, 0.3);
    EXPECT_LT(start, 0.02);
    EXPECT_GT(end, 0.08);
}

TEST(ExportSessionTest, PassthroughCopiesARangeWithoutReencoding) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.seconds = 3;
    spec.gop = 30;  // a key frame every second
    spec.audio = "sine=frequency=440";
    auto path = makeMovie(dir, "source.mov", spec);
    auto asset = Asset::open(path);
    ASSERT_TRUE(asset);
    auto presets = ExportSession::exportPresetsCompatibleWithAsset(*asset);
    EXPECT_NE(std::find(presets.begin(), presets.end(), ExportPreset::Passthrough), presets.end());
    auto out = (dir / "range.mov").string();
    auto session = quickSession(asset, out, ExportPreset::Passthrough);
    // Starts on the key frame at 1 s. Copied frames cannot be decoded without the key frame they
    // build on, so a start between key frames would need earlier frames too, and the count of 30
    // would not be as plain.
    session->timeRange = secs(1, 1);
    session->shouldOptimizeForNetworkUse = true;
    ASSERT_EQ(exportAndWait(session), ExportStatus::Completed) << session->error();
    EXPECT_NEAR(probeDuration(out), 1.0, 0.06);
    EXPECT_EQ(countVideoFrames(out), 30);
    EXPECT_EQ(probeStream(out, "v:0", "codec_name"), "h264");
    EXPECT_EQ(probeStream(out, "a:0", "codec_name"), "aac");
    // Fast start: the index comes before the media data.
    std::ifstream f(out, std::ios::binary);
    // Only the first 4096 bytes are searched. An mdat further on gives npos, the largest value,
    // and still passes; a moov missing from this part gives npos on the left and fails.
    std::string bytes(4096, '\0');
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

TEST(ExportSessionTest, FailuresAndCancelsLeaveNoFile) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.seconds = 3;
    auto path = makeMovie(dir, "source.mov", spec);
    auto asset = Asset::open(path);
    ASSERT_TRUE(asset);
    // Outputs get their own directory, so the count at the end leaves out the source movie.
    fs::create_directory(dir / "out");

    // The source vanishes after opening.
    fs::copy_file(path, dir / "gone.mov");
    // Opens a copy, so that removing it keeps the source for the sessions below. Opening happens
    // while the file is there; the export is what runs into its absence.
    auto gone = Asset::open((dir / "gone.mov").string());
    fs::remove(dir / "gone.mov");
    auto failed = quickSession(gone, (dir / "out" / "failed.mov").string());
    EXPECT_EQ(exportAndWait(failed), ExportStatus::Failed);
    EXPECT_FALSE(failed->error().empty());

    // Cancelled before it starts, and while it runs.
    auto early = quickSession(asset, (dir / "out" / "early.mov").string());
    // The later start must respect this cancel and end as Cancelled instead of exporting.
    early->cancelExport();
    EXPECT_EQ(exportAndWait(early), ExportStatus::Cancelled);
    auto running = quickSession(asset, (dir / "out" / "running.mov").string());
    running->encoderPreset = "slow";
    auto done = startExport(running);
    auto giveUp = std::chrono::steady_clock::now() + kExportDeadline;
    // Waits for a tenth of the progress, so that work is under way when the cancel arrives. The
    // deadline keeps a stuck session from looping here forever.
    while (running->progress() < 0.1f && !ended(running->status()) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    running->cancelExport();
    EXPECT_EQ(waitForEnd(running, done), ExportStatus::Cancelled);

    // An existing file is kept, not replaced.
    std::ofstream(dir / "out" / "taken.mov") << "keep";
    auto taken = quickSession(asset, (dir / "out" / "taken.mov").string());
    EXPECT_EQ(exportAndWait(taken), ExportStatus::Failed);
    EXPECT_EQ(fs::file_size(dir / "out" / "taken.mov"), 4u);

    // The failed and the two cancelled sessions must leave nothing here, partial files included.
    EXPECT_EQ(filesIn(dir / "out"), 1u) << "only the file that was already there";
}

TEST(ExportSessionTest, SoundOnlyExportAndPresetSizes) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.width = 320;
    spec.height = 180;
    spec.audio = "sine=frequency=440";
    auto asset = Asset::open(makeMovie(dir, "wide.mov", spec));
    ASSERT_TRUE(asset);

    auto m4a = quickSession(asset, (dir / "sound.m4a").string(), ExportPreset::AppleM4A);
    m4a->outputFileType = FileType::AppleM4A;
    ASSERT_EQ(exportAndWait(m4a), ExportStatus::Completed) << m4a->error();
    EXPECT_EQ(probeStream((dir / "sound.m4a").string(), "v", "codec_name"), "");
    EXPECT_EQ(probeStream((dir / "sound.m4a").string(), "a:0", "codec_name"), "aac");

    // A render larger than the preset's box is scaled down to fit it.
    auto vc = VideoComposition::withPropertiesOfAsset(*asset);
    // Both shapes are 16:9: 1280 / 2000 is 0.64, and 1125 * 0.64 is 720, so the scaled picture
    // fills the box exactly.
    vc->renderSize = {2000, 1125};
    auto big = quickSession(asset, (dir / "big.mp4").string(), ExportPreset::Preset1280x720);
    big->outputFileType = FileType::MPEG4;
    big->videoComposition = vc;
    big->timeRange = secs(0, 0.2);
    ASSERT_EQ(exportAndWait(big), ExportStatus::Completed) << big->error();
    EXPECT_EQ(probeStream((dir / "big.mp4").string(), "v:0", "width"), "1280");
    EXPECT_EQ(probeStream((dir / "big.mp4").string(), "v:0", "height"), "720");
}
