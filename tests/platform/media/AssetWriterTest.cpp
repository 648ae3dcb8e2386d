/*
 * Writes short movies with AssetWriter and reads them back through Asset, ffprobe and decoded
 * frames. The calls run in a fixed order: create, settings, adaptor, startWriting, pictures at
 * rising times, markAsFinished, finishWriting; a session start and end are optional. Finishing
 * reports through a callback, which finishAndWait and writeSlides turn into a blocking wait for
 * the final status. The failure tests look at the status or error text and at what is left in the
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetWriter.h"
#include "tests/platform/media/MediaFixtures.h"

using namespace media;
using namespace mediatest;
namespace fs = std::filesystem;

namespace {

VideoSettings sized(int w, int h, foundation::AffineTransform t = {}) {
    VideoSettings s;
    s.width = w;
    s.height = h;
    s.transform = t;
    return s;
}

// The callback uses `done` and `w` by reference, so get() has to keep this frame alive until it
// has run. There is no timeout: a callback that never came would hang the test.
AssetWriterStatus finishAndWait(const std::shared_ptr<AssetWriter>& w) {
    std::promise<AssetWriterStatus> done;
    w->markAsFinished();
    w->finishWriting([&] { done.set_value(w->status()); });
    return done.get_future().get();
}

// Picture i of a slideshow: red, green, blue, red ...
graphics::Color slideColour(size_t i) {
    const graphics::Color colours[] = {graphics::Color::rgba(1, 0, 0), graphics::Color::rgba(0, 1, 0),
                                       graphics::Color::rgba(0, 0, 1)};
    return colours[i % 3];
}

// Samples the centre of the 64 x 48 picture, far from its edges. A frame that could not be decoded
// counts as a mismatch.
bool nearSlide(const graphics::ImagePtr& frame, size_t i) {
    if (!frame) return false;
    auto c = slideColour(i);
    return near(frame->colorAt(32, 24), int(c.r * 255), int(c.g * 255), int(c.b * 255));
}

// One 64 x 48 picture per time in `seconds` (on a timescale of 30), then
// the session ends at `end` seconds (none when negative).
AssetWriterStatus writeSlides(const std::shared_ptr<AssetWriter>& writer, const std::string& preset,
                              const std::vector<double>& seconds, double end) {
    VideoSettings settings = sized(64, 48);
    settings.preset = preset;
    writer->setVideoSettings(settings);
    PixelBufferAdaptor adaptor(writer);
    // A failed start hands its status to the caller, whose comparison then reports it.
    if (!writer->startWriting()) return writer->status();
    writer->startSessionAtSourceTime(Time::zero());
    // A refused picture returns Unknown, which none of the callers expects, so it fails their
    // check for Completed or Failed alike. On the timescale of 30, 0.5 s becomes 15/30.
    for (size_t i = 0; i < seconds.size(); ++i)
        if (!adaptor.appendImage(*graphics::Image::filled(64, 48, slideColour(i)), Time::makeWithSeconds(seconds[i], 30)))
            return AssetWriterStatus::Unknown;
    writer->markAsFinished();
    // The end is set once the input is closed but before finishWriting, which needs it to settle
    // how long the last picture lasts.
    if (end >= 0) writer->endSessionAtSourceTime(Time::makeWithSeconds(end, 30));
    std::promise<AssetWriterStatus> done;
    writer->finishWriting([&] { done.set_value(writer->status()); });
    return done.get_future().get();
}

}  // namespace

TEST(AssetWriterTest, TheLastPictureLastsUpToTheSessionEnd) {
    struct Case { const char* preset; std::vector<double> seconds; };
    const Case cases[] = {
        {"ultrafast", {0, 2, 4}},
        // B-frames: the last picture is not the last one decoded.
        {"medium", {0, 2, 4}},
        {"medium", {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4}},
    };
    testsupport::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        auto path = (dir / ("slides" + std::to_string(n++) + ".mov")).string();
        SCOPED_TRACE(path + " " + c.preset);
        auto writer = AssetWriter::create(path, FileType::QuickTimeMovie);
        ASSERT_TRUE(writer);
        ASSERT_EQ(writeSlides(writer, c.preset, c.seconds, 6), AssetWriterStatus::Completed) << writer->error();
        // ffprobe and Asset each have to see the full 6 seconds, within one frame of 1/30 s.
        EXPECT_NEAR(probeDuration(path), 6.0, 1.0 / 30);
        auto asset = Asset::open(path);
        ASSERT_TRUE(asset);
        EXPECT_NEAR(asset->duration().seconds(), 6.0, 1.0 / 30);
        const size_t last = c.seconds.size() - 1;
        // Each case has its last picture at 4 s, so 3.9 s still shows the one before, and 4.1 s
        // and 5.9 s show the last. Neighbouring slides differ in colour, since the colours repeat
        // only after three: in the nine-picture case slide 7 is green and slide 8 is blue.
        EXPECT_TRUE(nearSlide(frameShownAt(path, 3.9), last - 1));
        EXPECT_TRUE(nearSlide(frameShownAt(path, 4.1), last));
        EXPECT_TRUE(nearSlide(frameShownAt(path, 5.9), last));
    }
}

TEST(AssetWriterTest, WithoutASessionEndTheLastPictureLastsOneFrame) {
    testsupport::TempDir dir;
    auto path = (dir / "slides.mov").string();
    auto writer = AssetWriter::create(path, FileType::QuickTimeMovie);
    ASSERT_TRUE(writer);
    ASSERT_EQ(writeSlides(writer, "medium", {0, 2, 4}, -1), AssetWriterStatus::Completed) << writer->error();
    // The last picture starts at 4 s, so one frame more makes about 4.033 s, inside the tolerance
    // of 0.043. Holding it for 2 s like the others would give 6.
    EXPECT_NEAR(probeDuration(path), 4.0, 1.0 / 30 + 0.01);
}

TEST(AssetWriterTest, ASessionEndNotAfterTheLastPictureFailsAndLeavesNoFile) {
    testsupport::TempDir dir;
    // An end at 4 would leave the last picture no time at all, and an end at 3 comes before it
    // starts.
    for (double end : {4.0, 3.0}) {
        auto path = (dir / ("ends" + std::to_string(int(end)) + ".mov")).string();
        auto writer = AssetWriter::create(path, FileType::QuickTimeMovie);
        ASSERT_TRUE(writer);
        EXPECT_EQ(writeSlides(writer, "ultrafast", {0, 2, 4}, end), AssetWriterStatus::Failed) << end;
        EXPECT_NE(writer->error().find("end time"), std::string::npos) << writer->error();
    }
    // Looked at after both runs: neither a movie nor a working file may stay behind.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// yuv420p stores colour at half size both ways, so the coded sides must be even. 1125 x 2001 has
// to come out as 1124 x 2000, with one column and one row dropped and the other pixels in place.
TEST(AssetWriterTest, OddSidesAreCroppedNotScaled) {
    // 4-pixel black and white squares: a scale by 1124/1125 or 2000/2001
    // would move the far squares by almost a pixel.
    const int w = 1125, h = 2001;
    auto picture = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture->row(y)[x] = ((x / 4 + y / 4) % 2) ? 0xffffffffu : 0xff000000u;
    picture->markDirty();
    testsupport::TempDir dir;
    auto path = (dir / "odd.mov").string();
    auto writer = AssetWriter::create(path, FileType::QuickTimeMovie);
    ASSERT_TRUE(writer);
    writer->setVideoSettings(sized(w, h));
    PixelBufferAdaptor adaptor(writer);
    ASSERT_TRUE(writer->startWriting());
    ASSERT_TRUE(adaptor.appendImage(*picture, Time::zero()));
    ASSERT_EQ(finishAndWait(writer), AssetWriterStatus::Completed) << writer->error();

    int fw = 0, fh = 0;
    auto frames = decodeGrayFrames(path, &fw, &fh);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(fw, 1124);
    ASSERT_EQ(fh, 2000);
    // The share of pixels from (x0, y0) to the far corner that came out on
    // the other side of mid-grey than in the picture.
    auto wrongShare = [&](int x0, int y0) {
        // A pixel is wrong when the decoded grey and the source fall on different sides of 128.
        // The lowest byte is enough for the source, as its pixels are pure black or white.
        long wrong = 0, count = 0;
        for (int y = y0; y < fh; ++y)
            for (int x = x0; x < fw; ++x, ++count)
                wrong += (frames[0][size_t(y) * fw + x] > 128) != ((picture->row(y)[x] & 0xff) > 128);
        return double(wrong) / double(count);
    };
    // A scaling error grows with the distance from the origin, so only the far strips are
    // measured. At column 1100 a scale by 1124/1125 shifts the picture by 0.98 pixel; with an edge
    // every 4 pixels that puts about a quarter of them wrong, far above 2%. The rest is left to
    // coding loss.
    EXPECT_LT(wrongShare(fw - 64, 0), 0.02) << "the far columns moved";
    EXPECT_LT(wrongShare(0, fh - 64), 0.02) << "the far rows moved";
}

TEST(AssetWriterTest, WritesH264FramesAtTheirTimes) {
    testsupport::TempDir dir;
    auto path = (dir / "out.mov").string();
    std::string error;
    auto writer = AssetWriter::create(path, FileType::QuickTimeMovie, &error);
    ASSERT_TRUE(writer) << error;
    writer->setVideoSettings(sized(65, 49));  // odd sizes round down to even
    PixelBufferAdaptor adaptor(writer);
    ASSERT_TRUE(writer->startWriting()) << writer->error();
    writer->startSessionAtSourceTime(Time::zero());
    const int frames = 30;
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(writer->isReadyForMoreMediaData());
        ASSERT_TRUE(adaptor.appendImage(*halfAndHalfFrame(65, 49, i, frames), Time(i, 30)));
    }
    // The last accepted time was 29/30, so 5/30 is refused. The refusal must not spoil the movie:
    // finishing still completes, and the count below is still 30.
    EXPECT_FALSE(adaptor.appendImage(*halfAndHalfFrame(65, 49, 0, frames), Time(5, 30))) << "time going backwards";
    ASSERT_EQ(finishAndWait(writer), AssetWriterStatus::Completed) << writer->error();

    EXPECT_EQ(probeStream(path, "v:0", "codec_name"), "h264");
    EXPECT_EQ(probeStream(path, "v:0", "pix_fmt"), "yuv420p");
    EXPECT_EQ(probeStream(path, "v:0", "width"), "64");
    EXPECT_EQ(probeStream(path, "v:0", "height"), "48");
    EXPECT_EQ(countVideoFrames(path), frames);
    EXPECT_NEAR(probeDuration(path), 1.0, 0.04);
    // At 30 frames a second these times belong to pictures 6 and 24. The point (40, 30) is red in
    // the first and blue in the second, so the check catches pictures written in the wrong order
    // or at wrong times.
    auto early = decodeFrame(path, 0.2), late = decodeFrame(path, 0.8);
    ASSERT_TRUE(early && late);
    EXPECT_TRUE(near(early->colorAt(40, 30), 255, 0, 0));
    EXPECT_TRUE(near(late->colorAt(40, 30), 0, 0, 255));
    EXPECT_TRUE(near(late->colorAt(4, 4), 0, 255, 0));
    // Nothing but the movie is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AssetWriterTest, StoresThePreferredTransformAndReadsItBack) {
    struct Case { foundation::AffineTransform t; int code; const char* rotation; };
    // The offsets bring the turned picture back to the origin. With {0, 1, -1, 0, 48, 0} a point
    // (x, y) goes to (48 - y, x), so a 64 x 48 picture fills 48 x 64. ffprobe counts angles
    // counterclockwise, which is why this clockwise turn reads -90.
    const Case cases[] = {
        {{1, 0, 0, 1, 0, 0}, 4, ""},
        {{0, 1, -1, 0, 48, 0}, 1, "-90"},
        {{0, -1, 1, 0, 0, 64}, 2, "90"},
        {{-1, 0, 0, -1, 64, 48}, 3, "-180"},
    };
    testsupport::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        auto path = (dir / ("turn" + std::to_string(n++) + ".mov")).string();
        auto writer = AssetWriter::create(path, FileType::QuickTimeMovie);
        ASSERT_TRUE(writer);
        writer->setVideoSettings(sized(64, 48, c.t));
        PixelBufferAdaptor adaptor(writer);
        ASSERT_TRUE(writer->startWriting());
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(adaptor.appendImage(*halfAndHalfFrame(64, 48, i, 3), Time(i, 30)));
        ASSERT_EQ(finishAndWait(writer), AssetWriterStatus::Completed);
        auto asset = Asset::open(path);
        ASSERT_TRUE(asset);
        // Movie files keep the matrix in fixed point, which holds these whole numbers exactly, so
        // no tolerance is needed.
        EXPECT_EQ(asset->preferredTransform(), c.t) << path;
        EXPECT_EQ(asset->orientation(), c.code) << path;
        // An ordinary player sees the same turn.
        std::string rotation = run("ffprobe -v error -select_streams v:0 -show_entries stream_side_data=rotation "
                                   "-of default=nw=1:nk=1 " + quote(path));
        while (!rotation.empty() && rotation.back() == '\n') rotation.pop_back();
        EXPECT_EQ(rotation, c.rotation) << path;
    }
}

TEST(AssetWriterTest, RefusesAnExistingFileAndCancelLeavesNothing) {
    testsupport::TempDir dir;
    auto existing = (dir / "taken.mov").string();
    std::ofstream(existing) << "keep me";
    std::string error;
    // The refusal comes from create itself, before any settings or pictures.
    EXPECT_FALSE(AssetWriter::create(existing, FileType::QuickTimeMovie, &error));
    EXPECT_NE(error.find("already exists"), std::string::npos);

    auto path = (dir / "cancelled.mov").string();
    auto writer = AssetWriter::create(path, FileType::QuickTimeMovie);
    writer->setVideoSettings(sized(64, 48));
    PixelBufferAdaptor adaptor(writer);
    ASSERT_TRUE(writer->startWriting());
    ASSERT_TRUE(adaptor.appendImage(*halfAndHalfFrame(64, 48, 0, 1), Time::zero()));
    // Cancelled after a picture went in, so there is work under way to clean up. Later pictures
    // must be refused as well.
    writer->cancelWriting();
    EXPECT_EQ(writer->status(), AssetWriterStatus::Cancelled);
    EXPECT_FALSE(adaptor.appendImage(*halfAndHalfFrame(64, 48, 1, 1), Time(1, 30)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // only taken.mov
}

TEST(AssetWriterTest, FinishingWithoutFramesFails) {
    testsupport::TempDir dir;
    auto path = (dir / "empty.mov").string();
    auto writer = AssetWriter::create(path, FileType::QuickTimeMovie);
    writer->setVideoSettings(sized(64, 48));
    // Starting succeeds without pictures; that none came is known only on finishing, which must
    // then fail with a message and leave no file.
    ASSERT_TRUE(writer->startWriting());
    EXPECT_EQ(finishAndWait(writer), AssetWriterStatus::Failed);
    EXPECT_FALSE(writer->error().empty());
    EXPECT_FALSE(fs::exists(path));
}
