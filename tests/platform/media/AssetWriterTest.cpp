#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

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

AssetWriterStatus finishAndWait(const std::shared_ptr<AssetWriter>& w) {
    std::promise<AssetWriterStatus> done;
    w->markAsFinished();
    w->finishWriting([&] { done.set_value(w->status()); });
    return done.get_future().get();
}

}  // namespace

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
    EXPECT_FALSE(adaptor.appendImage(*halfAndHalfFrame(65, 49, 0, frames), Time(5, 30))) << "time going backwards";
    ASSERT_EQ(finishAndWait(writer), AssetWriterStatus::Completed) << writer->error();

    EXPECT_EQ(probeStream(path, "v:0", "codec_name"), "h264");
    EXPECT_EQ(probeStream(path, "v:0", "pix_fmt"), "yuv420p");
    EXPECT_EQ(probeStream(path, "v:0", "width"), "64");
    EXPECT_EQ(probeStream(path, "v:0", "height"), "48");
    EXPECT_EQ(countVideoFrames(path), frames);
    EXPECT_NEAR(probeDuration(path), 1.0, 0.04);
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
    EXPECT_FALSE(AssetWriter::create(existing, FileType::QuickTimeMovie, &error));
    EXPECT_NE(error.find("already exists"), std::string::npos);

    auto path = (dir / "cancelled.mov").string();
    auto writer = AssetWriter::create(path, FileType::QuickTimeMovie);
    writer->setVideoSettings(sized(64, 48));
    PixelBufferAdaptor adaptor(writer);
    ASSERT_TRUE(writer->startWriting());
    ASSERT_TRUE(adaptor.appendImage(*halfAndHalfFrame(64, 48, 0, 1), Time::zero()));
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
    ASSERT_TRUE(writer->startWriting());
    EXPECT_EQ(finishAndWait(writer), AssetWriterStatus::Failed);
    EXPECT_FALSE(writer->error().empty());
    EXPECT_FALSE(fs::exists(path));
}
