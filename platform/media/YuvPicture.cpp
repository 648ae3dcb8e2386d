#include "platform/media/YuvPicture.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics/ParallelRows.h"
#include "platform/media/FFmpeg.h"

namespace media {

namespace {

constexpr int kShift = 12;  // fixed-point fraction bits of the coefficients

// Y and chroma to RGB, in 1/4096 steps: RGB = yScale * (Y - yOffset) + c * (chroma - 128).
struct Matrix {
    int yOffset, yScale, crToR, cbToG, crToG, cbToB;
};

// BT.601, limited range (16..235 / 16..240) and full range.
constexpr Matrix kLimited{16, 4769, 6537, -1605, -3330, 8263};
constexpr Matrix kFull{0, 4096, 5743, -1410, -2925, 7258};

inline uint32_t clampChannel(int v) {
    v >>= kShift + 4;  // chroma arrives as sixteen times its value
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

// One output row: `c0`/`c1` are the two chroma rows around it, weighted
// 3:1 (c0 nearer); across, each chroma sample sits between two pixels and
// is weighted 3:1 against its neighbour the same way.
void convertRow(const Matrix& m, const uint8_t* y, const uint8_t* u0, const uint8_t* u1, const uint8_t* v0,
                const uint8_t* v1, int width, uint32_t* out) {
    const int chromaWidth = (width + 1) / 2;
    auto pixel = [&](int luma, int u16, int v16) {  // u16, v16: chroma x 16, centred on 0
        const int yy = (luma - m.yOffset) * m.yScale * 16 + (1 << (kShift + 3));  // + a half, for rounding
        const uint32_t r = clampChannel(yy + m.crToR * v16);
        const uint32_t g = clampChannel(yy + m.cbToG * u16 + m.crToG * v16);
        const uint32_t b = clampChannel(yy + m.cbToB * u16);
        return 0xff000000u | r << 16 | g << 8 | b;
    };
    // Vertical mixes (x 4) of the previous, this and the next chroma column.
    int uPrev = 3 * u0[0] + u1[0], vPrev = 3 * v0[0] + v1[0];
    int uHere = uPrev, vHere = vPrev;
    for (int i = 0; i < chromaWidth; ++i) {
        const int next = std::min(i + 1, chromaWidth - 1);
        const int uNext = 3 * u0[next] + u1[next], vNext = 3 * v0[next] + v1[next];
        const int x = 2 * i;
        out[x] = pixel(y[x], 3 * uHere + uPrev - 2048, 3 * vHere + vPrev - 2048);
        if (x + 1 < width) out[x + 1] = pixel(y[x + 1], 3 * uHere + uNext - 2048, 3 * vHere + vNext - 2048);
        uPrev = uHere, vPrev = vHere;
        uHere = uNext, vHere = vNext;
    }
}

}  // namespace

bool convertsYuvFormat(int pixelFormat) {
    return pixelFormat == AV_PIX_FMT_YUV420P || pixelFormat == AV_PIX_FMT_YUVJ420P;
}

void yuvToPicture(const AVFrame& frame, graphics::Image& picture) {
    const Matrix& m = frame.format == AV_PIX_FMT_YUVJ420P || frame.color_range == AVCOL_RANGE_JPEG ? kFull : kLimited;
    const int width = std::min(frame.width, picture.pixelWidth());
    const int height = std::min(frame.height, picture.pixelHeight());
    const int chromaHeight = (frame.height + 1) / 2;
    auto chromaRow = [&](int plane, int j) {
        return frame.data[plane] + static_cast<ptrdiff_t>(std::clamp(j, 0, chromaHeight - 1)) * frame.linesize[plane];
    };
    graphics::parallelBands(height, width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Chroma rows sit between luma rows 2j and 2j + 1.
            const int near = y / 2, far = y % 2 == 0 ? near - 1 : near + 1;
            convertRow(m, frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0], chromaRow(1, near),
                       chromaRow(1, far), chromaRow(2, near), chromaRow(2, far), width, picture.row(y));
        }
    });
    picture.markDirty();
}

}  // namespace media
