#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/media/VideoFrameReader.h"
#include "tests/platform/media/MediaFixtures.h"

extern "C" {
#include <libavutil/frame.h>
}

using namespace media;
using namespace mediatest;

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

}  // namespace
