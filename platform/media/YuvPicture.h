#pragma once
// Decoded 4:2:0 frames to BGRA pictures with exact BT.601 arithmetic.
//
// swscale's fast YUV-to-RGB path (used unless asked for accurate rounding
// and full chroma interpolation, which is several times slower) makes
// colours about 1 % darker in every conversion: a chain of passes, each
// decoding the last pass's movie, darkened by a level or more a pass. This
// one rounds every channel correctly, interpolates chroma between its
// samples (left-sited across, centred down, as H.264 stores them), and
// spreads the rows over the band pool. What it writes and the writer's
// RGB-to-YUV conversion (FrameConverter) round-trip to within a level.

#include "platform/graphics/Image.h"

struct AVFrame;

namespace media {

// Whether toPicture() converts frames of this pixel format itself
// (yuv420p, and yuvj420p in full range).
bool convertsYuvFormat(int pixelFormat);

// Writes `frame` (a format convertsYuvFormat() accepts, the picture's
// size) into `picture` as opaque BGRA.
void yuvToPicture(const AVFrame& frame, graphics::Image& picture);

// The row conversions: the plain per-pixel loop that defines the result,
// and the vector path that must write the same words, which tests hold
// to it. Best is the fastest this processor runs.
enum class YuvPath { Best, Plain, Avx2 };
bool yuvPathRuns(YuvPath path);
void yuvToPicture(const AVFrame& frame, graphics::Image& picture, YuvPath path);

}  // namespace media
