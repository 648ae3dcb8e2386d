#include "platform/media/YuvPicture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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

inline uint32_t clampChannel(int v) { return static_cast<uint32_t>(std::clamp(v >> (kShift + 4), 0, 255)); }

// Chroma for every pixel of a row, sixteen times its value and centred on
// 0: `c0`/`c1` are the two chroma rows around it, weighted 3:1 (c0
// nearer); across, each chroma sample sits between two pixels and is
// weighted 3:1 against its neighbour the same way.
// `mix` holds chromaWidth + 2 values: the row's vertical mixes with its
// edge columns repeated on both sides.
void chromaRow(const uint8_t* c0, const uint8_t* c1, int width, int* mix, int* out) {
    const int chromaWidth = (width + 1) / 2;
    for (int i = 0; i < chromaWidth; ++i) mix[i + 1] = 3 * c0[i] + c1[i];
    mix[0] = mix[1];
    mix[chromaWidth + 1] = mix[chromaWidth];
    for (int i = 0; i < width / 2; ++i) {
        out[2 * i] = 3 * mix[i + 1] + mix[i] - 2048;
        out[2 * i + 1] = 3 * mix[i + 1] + mix[i + 2] - 2048;
    }
    if (width % 2) out[width - 1] = 3 * mix[chromaWidth] + mix[chromaWidth - 1] - 2048;
}

// Straight loops over plain arrays, so the compiler turns them into vector
// code; built twice, for any x86-64 and for AVX2 (32-bit multiplies in one
// instruction), chosen at run time.
#define VELTA_CONVERT_ROW_BODY                                                                              \
    const int yScale = m.yScale * 16, yOffset = m.yOffset, half = 1 << (kShift + 3);                        \
    const int crToR = m.crToR, cbToG = m.cbToG, crToG = m.crToG, cbToB = m.cbToB;                           \
    for (int x = 0; x < width; ++x) {                                                                       \
        const int yy = (luma[x] - yOffset) * yScale + half;                                                 \
        const uint32_t r = clampChannel(yy + crToR * v[x]);                                                 \
        const uint32_t g = clampChannel(yy + cbToG * u[x] + crToG * v[x]);                                  \
        const uint32_t b = clampChannel(yy + cbToB * u[x]);                                                 \
        out[x] = 0xff000000u | r << 16 | g << 8 | b;                                                        \
    }

using RowFn = void (*)(const Matrix&, const uint8_t*, const int*, const int*, int, uint32_t*);

void convertRow(const Matrix& m, const uint8_t* luma, const int* u, const int* v, int width, uint32_t* out) {
    VELTA_CONVERT_ROW_BODY
}

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2"))) void convertRowAvx2(const Matrix& m, const uint8_t* luma, const int* u, const int* v,
                                                    int width, uint32_t* out) {
    VELTA_CONVERT_ROW_BODY
}
#endif
#undef VELTA_CONVERT_ROW_BODY

RowFn rowConverter() {
#if defined(__GNUC__) && defined(__x86_64__)
    static const RowFn chosen = __builtin_cpu_supports("avx2") ? convertRowAvx2 : convertRow;
    return chosen;
#else
    return convertRow;
#endif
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
    auto chroma = [&](int plane, int j) {
        return frame.data[plane] + static_cast<ptrdiff_t>(std::clamp(j, 0, chromaHeight - 1)) * frame.linesize[plane];
    };
    const RowFn convert = rowConverter();
    graphics::parallelBands(height, width, [&](int y0, int y1) {
        std::vector<int> u(static_cast<size_t>(width)), v(static_cast<size_t>(width)), mix(static_cast<size_t>(width) / 2 + 3);
        for (int y = y0; y < y1; ++y) {
            // Chroma rows sit between luma rows 2j and 2j + 1.
            const int near = y / 2, far = y % 2 == 0 ? near - 1 : near + 1;
            chromaRow(chroma(1, near), chroma(1, far), width, mix.data(), u.data());
            chromaRow(chroma(2, near), chroma(2, far), width, mix.data(), v.data());
            convert(m, frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0], u.data(), v.data(), width,
                       picture.row(y));
        }
    });
    picture.markDirty();
}

}  // namespace media
