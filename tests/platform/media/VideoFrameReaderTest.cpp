#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/media/VideoFrameReader.h"
#include "tests/platform/media/MediaFixtures.h"
#include "tests/support/PictureWorkRecorder.h"

extern "C" {
#include <libavutil/frame.h>
}

using namespace media;
using namespace mediatest;
using testsupport::countingFrameOf;

namespace {

bool samePixels(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(a.row(y), b.row(y), static_cast<size_t>(a.pixelWidth()) * 4) != 0) return false;
    return true;
}

double meanLevelDifference(const graphics::Image& a, const graphics::Image& b) {
    double sum = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(a.row(y)[x] >> (8 * c) & 0xff) - int(b.row(y)[x] >> (8 * c) & 0xff));
    return sum / (3.0 * a.pixelWidth() * a.pixelHeight());
}

// Playback decoding: frames shown at half size or less skip the deblocking
// filter and stay close to the exact ones; once frames are asked for at
// full size again they are exactly the ones a plain reader gives, never
// built on the unfiltered frames before them.
TEST(VideoFrameReaderTest, PreviewDecodingShrinksCloselyAndGoesBackToExactFrames) {
    testsupport::TempDir dir;
    MovieSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.video = "testsrc2";
    spec.gop = 60;
    spec.extra = "-preset veryfast -crf 38";  // deblocked (unlike ultrafast), and coarse enough to show it
    auto path = makeMovie(dir, "blocky.mov", spec);
    auto plain = VideoFrameReader::open(path, 0);
    auto preview = VideoFrameReader::open(path, 0);
    ASSERT_TRUE(plain && preview);
    preview->setPreviewDecoding(true);
    int differing = 0;
    for (int k = 0; k < 10; ++k) {
        const Time t(k, 30);
        auto exact = plain->frameAt(t, 160, 120);
        auto quick = preview->frameAt(t, 160, 120);
        ASSERT_TRUE(exact && quick);
        EXPECT_LT(meanLevelDifference(*exact, *quick), 3.0) << "frame " << k;
        differing += !samePixels(*exact, *quick);
    }
    EXPECT_GT(differing, 0) << "the shrunk frames were decoded with the filter";
    for (int k = 10; k < 16; ++k) {
        const Time t(k, 30);
        auto exact = plain->frameAt(t);
        auto full = preview->frameAt(t);
        ASSERT_TRUE(exact && full);
        EXPECT_TRUE(samePixels(*exact, *full)) << "frame " << k;
    }
    // Undecoded frames as the decoder gives them are exact too, after
    // shrunk ones.
    ASSERT_TRUE(preview->frameAt(Time(16, 30), 100, 80));
    auto exactDecoded = plain->decodedFrameAt(Time(17, 30));
    auto decoded = preview->decodedFrameAt(Time(17, 30));
    ASSERT_TRUE(exactDecoded && decoded);
    for (int y = 0; y < decoded->height; ++y)
        ASSERT_EQ(std::memcmp(decoded->data[0] + y * decoded->linesize[0], exactDecoded->data[0] + y * exactDecoded->linesize[0],
                              static_cast<size_t>(decoded->width)), 0)
            << "luma row " << y;
}

// A jump ahead in the quick mode does not decode the frames it passes that
// no other frame refers to, and lands on the frame due all the same; then
// frame after frame follows. Frames drawn larger, or by a reader that
// never decodes quickly, are all decoded.
TEST(VideoFrameReaderTest, QuickDecodingJumpsOverUnseenFramesToTheFrameDue) {
    testsupport::TempDir dir;
    // A counting movie (frame i: red 8 i, green 255 - 8 i) whose B-frames
    // no frame refers to.
    MovieSpec spec;
    spec.width = 128;
    spec.height = 96;
    spec.video = "color";
    spec.extra = "-vf 'format=rgb24,geq=r=8*N:g=255-8*N:b=0' -bf 3 -x264-params b-adapt=0:b-pyramid=none";
    auto path = makeMovie(dir, "counting.mov", spec);
    ASSERT_EQ(probeStream(path, "v:0", "has_b_frames"), "1") << "the movie needs frames nothing refers to";
    struct Case {
        const char* what;
        bool preview;
        int width, height;
        bool quick;
    };
    const Case cases[] = {
        {"a preview at half size", true, 64, 48, true},
        {"a preview at a little over half size", true, 66, 50, false},
        {"a reader for export at half size", false, 64, 48, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto reader = VideoFrameReader::open(path, 0);
        ASSERT_TRUE(reader);
        reader->setPreviewDecoding(c.preview);
        ASSERT_TRUE(reader->frameAt(Time(0, 30), c.width, c.height));
        testsupport::PictureWorkRecorder work;
        auto frame = reader->frameAt(Time(20, 30), c.width, c.height);
        ASSERT_TRUE(frame);
        EXPECT_EQ(countingFrameOf(*frame), 20);
        EXPECT_EQ(frame->pixelWidth(), c.width);
        EXPECT_EQ(frame->pixelHeight(), c.height);
        // Frames 2 to 21 (the one after the frame due tells where it ends).
        const int decoded = work.offMain(PictureWork::Decode) + work.onMain(PictureWork::Decode);
        const int quick = work.offMain(PictureWork::QuickDecode) + work.onMain(PictureWork::QuickDecode);
        if (c.quick) {
            EXPECT_LT(decoded, 20);
            EXPECT_EQ(quick, decoded);
        } else {
            EXPECT_EQ(decoded, 20);
            EXPECT_EQ(quick, 0);
        }
        for (int k = 21; k < 30; ++k) {
            frame = reader->frameAt(Time(k, 30), c.width, c.height);
            ASSERT_TRUE(frame);
            EXPECT_EQ(countingFrameOf(*frame), k);
        }
    }
}

}  // namespace
