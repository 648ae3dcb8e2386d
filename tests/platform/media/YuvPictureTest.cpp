// Decoded frames to pictures: exact colours for known values, and a round
// trip through the writer's conversion that keeps colours where they were.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/media/FrameConverter.h"
#include "platform/media/YuvPicture.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {

using media::yuvToPicture;

std::shared_ptr<AVFrame> flatFrame(int format, int y, int u, int v) {
    AVFrame* f = av_frame_alloc();
    f->format = format;
    f->width = 6;
    f->height = 4;
    EXPECT_EQ(av_frame_get_buffer(f, 0), 0);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 6; ++x) f->data[0][row * f->linesize[0] + x] = static_cast<uint8_t>(y);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x) {
            f->data[1][row * f->linesize[1] + x] = static_cast<uint8_t>(u);
            f->data[2][row * f->linesize[2] + x] = static_cast<uint8_t>(v);
        }
    return std::shared_ptr<AVFrame>(f, [](AVFrame* p) { av_frame_free(&p); });
}

std::array<int, 3> rgbOf(uint32_t p) { return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)}; }

TEST(YuvPictureTest, KnownColoursInBothRanges) {
    struct Case { int format, y, u, v; std::array<int, 3> rgb; };
    const Case cases[] = {
        {AV_PIX_FMT_YUV420P, 16, 128, 128, {0, 0, 0}},
        {AV_PIX_FMT_YUV420P, 235, 128, 128, {255, 255, 255}},
        {AV_PIX_FMT_YUV420P, 126, 128, 128, {128, 128, 128}},
        {AV_PIX_FMT_YUV420P, 81, 90, 240, {255, 0, 0}},     // BT.601 red
        {AV_PIX_FMT_YUV420P, 145, 54, 34, {0, 255, 0}},     // green
        {AV_PIX_FMT_YUV420P, 41, 240, 110, {0, 0, 255}},    // blue
        {AV_PIX_FMT_YUVJ420P, 0, 128, 128, {0, 0, 0}},
        {AV_PIX_FMT_YUVJ420P, 255, 128, 128, {255, 255, 255}},
        {AV_PIX_FMT_YUVJ420P, 128, 128, 128, {128, 128, 128}},
        {AV_PIX_FMT_YUVJ420P, 76, 85, 255, {254, 0, 0}},    // full-range red
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + ": " + std::to_string(c.y) + " " + std::to_string(c.u) + " " +
                     std::to_string(c.v));
        ASSERT_TRUE(media::convertsYuvFormat(c.format));
        auto frame = flatFrame(c.format, c.y, c.u, c.v);
        auto picture = graphics::Image::create(6, 4);
        yuvToPicture(*frame, *picture);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                auto got = rgbOf(picture->row(y)[x]);
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.rgb[k], 1) << "pixel " << x << "," << y;
                EXPECT_EQ(picture->row(y)[x] >> 24, 0xffu);
            }
    }
    EXPECT_FALSE(media::convertsYuvFormat(AV_PIX_FMT_NV12));
}

// Left: a smooth ramp of colours; right: sharp colour bars three pixels
// wide, so their edges fall both on and between chroma samples.
graphics::ImagePtr testPicture(int w, int h) {
    auto p = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t r, g, b;
            if (x < w / 2) {
                r = 30 + 190 * x / (w / 2);
                g = 20 + 200 * y / h;
                b = 200 - 150 * x / (w / 2);
            } else {
                int bar = (x / 3 + y / 6) % 3;
                r = bar == 0 ? 220 : 40;
                g = bar == 1 ? 200 : 30;
                b = bar == 2 ? 210 : 50;
            }
            p->row(y)[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    p->markDirty();
    return p;
}

struct Drift {
    std::array<double, 3> bias{}, error{};
};

Drift driftOver(const graphics::Image& a, const graphics::Image& b, int x0, int x1) {
    Drift d;
    int n = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            auto p = rgbOf(a.row(y)[x]), q = rgbOf(b.row(y)[x]);
            for (int k = 0; k < 3; ++k) {
                d.bias[k] += q[k] - p[k];
                d.error[k] += std::abs(q[k] - p[k]);
            }
        }
    for (int k = 0; k < 3; ++k) d.bias[k] /= n, d.error[k] /= n;
    return d;
}

// What the writer stores and this reads back: colours stay put on average
// (a pass of a chain must not darken or tint), and a smooth picture comes
// back within a level or so.
TEST(YuvPictureTest, RoundTripThroughTheWriterKeepsColours) {
    const int w = 96, h = 48;
    auto original = testPicture(w, h);
    media::FrameConverter converter(w, h);
    auto frame = converter.fromPicture(*original);
    ASSERT_TRUE(frame);
    auto back = graphics::Image::create(w, h);
    yuvToPicture(*frame, *back);
    Drift ramp = driftOver(*original, *back, 2, w / 2 - 2), bars = driftOver(*original, *back, w / 2, w);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("channel " + std::to_string(k));
        EXPECT_LT(std::fabs(ramp.bias[k]), 0.35);
        EXPECT_LT(ramp.error[k], 1.1);
        EXPECT_LT(std::fabs(bars.bias[k]), 1.0) << "sharp edges blur, but stay the same colour on average";
    }
}

// A frame of `w` x `h` whose luma and chroma samples all differ (hashed).
std::shared_ptr<AVFrame> hashedFrame(int w, int h, uint32_t seed) {
    AVFrame* f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = w;
    f->height = h;
    EXPECT_EQ(av_frame_get_buffer(f, 0), 0);
    for (int plane = 0; plane < 3; ++plane) {
        const int pw = plane ? (w + 1) / 2 : w, ph = plane ? (h + 1) / 2 : h;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                const uint32_t v = (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                                    static_cast<uint32_t>(plane + 1) * 83492791u ^ seed) % 200;
                f->data[plane][y * f->linesize[plane] + x] = static_cast<uint8_t>(28 + v);
            }
    }
    return std::shared_ptr<AVFrame>(f, [](AVFrame* p) { av_frame_free(&p); });
}

// `frame` turned upside down and left to right, its chroma with it.
std::shared_ptr<AVFrame> turnedFrame(const AVFrame& frame) {
    AVFrame* f = av_frame_alloc();
    f->format = frame.format;
    f->width = frame.width;
    f->height = frame.height;
    EXPECT_EQ(av_frame_get_buffer(f, 0), 0);
    for (int plane = 0; plane < 3; ++plane) {
        const int pw = plane ? (frame.width + 1) / 2 : frame.width, ph = plane ? (frame.height + 1) / 2 : frame.height;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                f->data[plane][y * f->linesize[plane] + x] =
                    frame.data[plane][(ph - 1 - y) * frame.linesize[plane] + (pw - 1 - x)];
    }
    return std::shared_ptr<AVFrame>(f, [](AVFrame* p) { av_frame_free(&p); });
}

// Chroma is weighted 3:1 towards the pixel's side across and towards the
// nearer row down, edges repeated: on frames of even sides that reads the
// same turned half round, so the picture of the turned frame is the
// picture turned, pixel for pixel, edges and first and last pairs included.
TEST(YuvPictureTest, ChromaIsInterpolatedTheSameFromEitherEdge) {
    const std::pair<int, int> sizes[] = {{2, 2}, {4, 2}, {2, 6}, {6, 4}, {34, 10}, {130, 18}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        auto frame = hashedFrame(w, h, 7);
        auto turned = turnedFrame(*frame);
        auto picture = graphics::Image::create(w, h), turnedPicture = graphics::Image::create(w, h);
        yuvToPicture(*frame, *picture);
        yuvToPicture(*turned, *turnedPicture);
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mismatches += picture->row(y)[x] != turnedPicture->row(h - 1 - y)[w - 1 - x];
        EXPECT_EQ(mismatches, 0);
    }
}

// An odd last column has no pair: its chroma leans on the sample to its
// left, as the first of a pair does. A frame one pixel wider has the same
// chroma samples, so its first columns are the odd frame's picture.
TEST(YuvPictureTest, AnOddLastColumnReadsItsSampleAndTheOneBefore) {
    for (int w : {1, 3, 5, 33}) {
        SCOPED_TRACE(w);
        const int h = 4;
        auto frame = hashedFrame(w, h, 11);
        auto wider = hashedFrame(w + 1, h, 11);
        for (int plane = 0; plane < 3; ++plane) {
            const int pw = plane ? (w + 1) / 2 : w, ph = plane ? (h + 1) / 2 : h;
            for (int y = 0; y < ph; ++y) {
                for (int x = 0; x < pw; ++x)
                    wider->data[plane][y * wider->linesize[plane] + x] = frame->data[plane][y * frame->linesize[plane] + x];
                if (plane == 0) wider->data[0][y * wider->linesize[0] + w] = frame->data[0][y * frame->linesize[0] + w - 1];
            }
        }
        auto picture = graphics::Image::create(w, h), widerPicture = graphics::Image::create(w + 1, h);
        yuvToPicture(*frame, *picture);
        yuvToPicture(*wider, *widerPicture);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(picture->row(y)[x], widerPicture->row(y)[x]) << x << "," << y;
    }
}

// One chroma column j stands out of a grey frame: it sits between pixels
// 2j and 2j + 1, which take it three parts in four, and pixels 2j - 1 and
// 2j + 2 take it one part in four; every other pixel stays grey. Columns
// near either edge and deep inside a long row.
TEST(YuvPictureTest, AChromaColumnReachesItsTwoPixelsAndOneOnEitherSide) {
    const int w = 130, h = 4;
    for (int j : {1, 2, 9, 30, 60, 63}) {
        SCOPED_TRACE("chroma column " + std::to_string(j));
        auto frame = hashedFrame(w, h, 0);
        for (int plane = 0; plane < 3; ++plane) {
            const int pw = plane ? (w + 1) / 2 : w, ph = plane ? (h + 1) / 2 : h;
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x)
                    frame->data[plane][y * frame->linesize[plane] + x] =
                        static_cast<uint8_t>(plane == 0 ? 120 : plane == 1 && x == j ? 208 : 128);
        }
        auto picture = graphics::Image::create(w, h);
        yuvToPicture(*frame, *picture);
        const uint32_t grey = picture->row(0)[2 * j < w / 2 ? w - 1 : 0];
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = picture->row(y);
            for (int x = 0; x < w; ++x) {
                const bool near = x == 2 * j || x == 2 * j + 1, far = x == 2 * j - 1 || x == 2 * j + 2;
                if (!near && !far) {
                    EXPECT_EQ(row[x], grey) << x << "," << y;
                }
            }
            EXPECT_EQ(row[2 * j], row[2 * j + 1]) << y;
            EXPECT_EQ(row[2 * j - 1], row[2 * j + 2]) << y;
            EXPECT_NE(row[2 * j - 1], grey) << y;
            EXPECT_NE(row[2 * j - 1], row[2 * j]) << y;
        }
    }
}

// The vector path against the plain loop, word for word: every luma level
// in every row (levels run along the row, shifted row to row) against the
// extreme chroma values, flat, alternating across or down and scattered,
// so the widest sums and every clamp are reached; odd widths and heights,
// and every tail length after the last whole step.
TEST(YuvPictureTest, VectorPathWritesThePlainLoopsWords) {
    if (!media::yuvPathRuns(media::YuvPath::Avx2)) GTEST_SKIP() << "no AVX2 here";
    struct Chroma { const char* name; int (*u)(int x, int y); int (*v)(int x, int y); };
    const Chroma chromas[] = {
        {"both low", [](int, int) { return 0; }, [](int, int) { return 0; }},
        {"both high", [](int, int) { return 255; }, [](int, int) { return 255; }},
        {"u low, v high", [](int, int) { return 0; }, [](int, int) { return 255; }},
        {"u high, v low", [](int, int) { return 255; }, [](int, int) { return 0; }},
        {"alternating across", [](int x, int) { return x % 2 * 255; }, [](int x, int) { return (x + 1) % 2 * 255; }},
        {"alternating down", [](int, int y) { return y % 2 * 255; }, [](int, int y) { return y % 2 * 255; }},
        {"scattered", [](int x, int y) { return (x * 7 + y * 3) % 5 < 2 ? 0 : 255; },
         [](int x, int y) { return (x * 5 + y * 11) % 7 < 3 ? 255 : 0; }},
    };
    // 35 and 36 are the narrowest a vector step fits (one step, edges either
    // side); from 300 to 333 the last step overlaps the one before by every
    // amount, and the row ends on a whole pair or half a pair.
    std::vector<std::pair<int, int>> sizes = {{35, 3}, {36, 2}, {37, 5}, {49, 2}, {50, 3}, {67, 4}, {68, 1}};
    for (int w = 300; w <= 333; ++w) sizes.push_back({w, 2 + w % 3});
    for (const auto& chroma : chromas)
        for (int format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P})
            for (auto [w, h] : sizes) {
                SCOPED_TRACE(std::string(chroma.name) + ", format " + std::to_string(format) + ", " +
                             std::to_string(w) + " x " + std::to_string(h));
                auto frame = hashedFrame(w, h, 0);
                frame->format = format;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(x + 97 * y);
                for (int y = 0; y < (h + 1) / 2; ++y)
                    for (int x = 0; x < (w + 1) / 2; ++x) {
                        frame->data[1][y * frame->linesize[1] + x] = static_cast<uint8_t>(chroma.u(x, y));
                        frame->data[2][y * frame->linesize[2] + x] = static_cast<uint8_t>(chroma.v(x, y));
                    }
                auto plain = graphics::Image::create(w, h), vector = graphics::Image::create(w, h);
                yuvToPicture(*frame, *plain, media::YuvPath::Plain);
                yuvToPicture(*frame, *vector, media::YuvPath::Avx2);
                int mismatches = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (plain->row(y)[x] != vector->row(y)[x] && mismatches++ < 5)
                            ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << plain->row(y)[x]
                                          << " plain, " << vector->row(y)[x] << " vector";
                EXPECT_EQ(mismatches, 0);
            }
}

}  // namespace
