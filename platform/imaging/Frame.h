#pragma once
// What flows between pipeline stages: a picture plus the per-pixel kernels
// still to be applied to it. Consecutive per-pixel filters hand their work
// on instead of writing a picture each, so a run of them costs one pass.
// Values are clamped to 0..1 after each kernel, as a written picture would
// be; only the 8-bit rounding between stages is skipped, except after a
// neighbourhood kernel (sharpen), whose result is rounded to the levels its
// written picture would hold, so the kernels after it see what they saw
// when it was a pass of its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"

namespace imaging {

// A per-pixel kernel on straight (unpremultiplied) RGBA floats in 0..1,
// or one that reads a small neighbourhood of each pixel (radius() > 0).
class PointOp {
public:
    virtual ~PointOp() = default;
    // Processes `count` pixels of row y in place, starting at x = 0, of a
    // picture of width x height pixels.
    virtual void processRow(float* rgba, int count, int y, int width, int height) const = 0;
    // processRow, then every value of the row clamped to 0..1 (as a written
    // picture holds them): kernels may do both in one go.
    virtual void processRowClamped(float* rgba, int count, int y, int width, int height) const;
    // True when the kernel maps r, g and b each on its own (the new red
    // depends on the old red alone, and so on), leaves alpha alone and does
    // not look at where the pixel is. Its effect on opaque pixels is then
    // three level tables, which RowReader uses instead of the float pass.
    virtual bool isChannelwise() const { return false; }
    // Neighbourhood kernels: how far they look (0 for per-pixel kernels,
    // which are never asked for processArea), and row y of the result into
    // `out` (it starts as a copy of the row) from rows[k], the row y -
    // radius + k with edges clamped, each padded by `radius` clamped pixels
    // on both sides: rows[k][4 * (x + radius)] is pixel x. processRow is
    // not called for them.
    virtual int radius() const { return 0; }
    virtual void processArea(const float* const* rows, float* out, int y, int width, int height) const;
    // Kernels with a planar form (hasPlanes): processRowClamped on `count`
    // pixels, a multiple of 8, held as planes of red, green, blue and
    // alpha in any pixel order, giving the same values. Called only where
    // the processor runs the AVX2 paths; such kernels do not look at where
    // a pixel is. A run of them reorders the pixels once, not once a kernel.
    virtual bool hasPlanes() const { return false; }
    void processPlanesClamped(float* const* planes, int count) const;
    // The planar form's work on red, green and blue alone: processed and
    // clamped as processPlanesClamped leaves them. Alpha (planes[3]) is not
    // written; a run of kernels whose alpha is already in 0..1 (which the
    // kernels never change) clamps it no more.
    virtual void processColourPlanes(float* const* planes, int count) const;
    // Neighbourhood kernels with a planar form (hasAreaPlanes):
    // processArea's red, green and blue of a row, `width` pixels, into
    // out[0..2] from rows[k][c], plane c (red, green, blue) of the row y -
    // radius + k padded as processArea's rows are: rows[k][c][x + radius]
    // is pixel x. The same values; alpha stays the middle row's. Called
    // only where the processor runs the AVX2 paths.
    virtual bool hasAreaPlanes() const { return false; }
    virtual void processAreaPlanes(const float* const* const* rows, float* const* out, int width) const;
};

// For kernels that did pixels 0..from-1 of a row in one go, processed and
// clamped: processRow and clamping for the rest.
void processRest(const PointOp& op, float* rgba, int from, int count, int y, int width, int height);

// What a run of channel-wise kernels does to the levels of opaque pixels:
// the red level v becomes red[v], and so on. Built by running the kernels
// on a grey ramp, so the levels are exactly those the float pass writes.
struct ChannelLevels {
    uint8_t red[256], green[256], blue[256];
    // The float pass's values before packing: pixel v of the ramp (r, g,
    // b, a), 4 floats a pixel, so an opaque pixel (r, g, b) reads in floats
    // as (rgba[4 r], rgba[4 g + 1], rgba[4 b + 2], rgba[3]).
    float rgba[4 * 256];
    // The same floats split into bytes for byte-permute lookups: byte k
    // (0 the lowest) of rgba[4 v + c] is bytes[c][k][v], for c = 0..2.
    uint8_t bytes[3][4][256];
    static std::shared_ptr<const ChannelLevels> of(const std::vector<std::shared_ptr<const PointOp>>& ops);
    // Maps `count` words; false (with `dst` part-written) when a pixel is not opaque.
    bool mapOpaque(const uint32_t* src, uint32_t* dst, int count) const;
    // Reads `count` words as the float pass would leave them (4 floats a
    // pixel); false (with `dst` part-written) when a pixel is not opaque.
    bool readOpaque(const uint32_t* src, float* dst, int count) const;
    // The same into planes of red, green, blue and alpha, pixels in their
    // order; false (with `planes` part-written) when a pixel is not opaque.
    bool readOpaquePlanes(const uint32_t* src, float* const* planes, int count) const;
    // Whether readOpaquePlanes looks the levels up 64 at a time with byte
    // permutes (on processors with AVX-512 VBMI) rather than one by one.
    static bool readsWithBytePermutes();
};

// How a frame must be turned to stand upright: Right and Left turn it a
// quarter clockwise and counter-clockwise. Stages hand it on untouched;
// the target that shows the frame applies it.
enum class InputRotation { None, Left, Right, Rotate180 };

// `first` followed by `second`.
InputRotation combinedRotation(InputRotation first, InputRotation second);
// Clockwise quarter turns (0..3) of a rotation, and back.
int quarterTurns(InputRotation rotation);
InputRotation rotationOfQuarterTurns(int turns);

// Reads rows of a picture as straight RGBA floats with per-pixel kernels
// applied (values clamped to 0..1 after each, as written pictures would
// be), so a whole-picture filter can take the kernels pending on its input
// as it reads, instead of after a pass of their own.
class RowReader {
public:
    explicit RowReader(const graphics::Image& image, std::vector<std::shared_ptr<const PointOp>> ops = {});
    const graphics::Image& image() const { return *image_; }
    bool hasKernels() const { return !ops_.empty(); }
    // Row y (4 floats per pixel, width pixels) into `rgba`.
    void read(int y, float* rgba) const;
    // Row y as premultiplied words: what packing read(y) gives. Rows of
    // opaque pixels under channel-wise kernels go through level tables
    // (no float pass); other rows are read into `scratch` and packed.
    void readWords(int y, uint32_t* words, std::vector<float>& scratch) const;
    // Row y (width pixels) as planes of red, green, blue and alpha, with
    // the values read() gives; `scratch` holds a row read whole. Whether
    // every alpha of the row is 1. Called only where the processor runs
    // the AVX2 paths.
    bool readPlanes(int y, float* const* planes, std::vector<float>& scratch) const;
    // The level tables of the kernels, when every one is channel-wise.
    const ChannelLevels* levels() const { return levels_.get(); }

private:
    const graphics::Image* image_;
    std::vector<std::shared_ptr<const PointOp>> ops_;
    std::shared_ptr<const ChannelLevels> levels_;  // when every kernel is channel-wise
};

struct Frame {
    graphics::ImagePtr image;
    // Applied in order. Held weakly: frames kept by later stages must not
    // keep earlier stages alive (a chain would own itself).
    std::vector<std::weak_ptr<const PointOp>> pending;
    double time = 0;                                      // seconds, for movie frames
    InputRotation rotation = InputRotation::None;         // set by camera sources

    bool empty() const { return !image; }
    // The picture with the pending kernels applied, written into `reuse`
    // (a buffer the caller owns, never `image`) when it has the size.
    // Without pending kernels this is `image` itself; nullptr when a stage
    // whose kernel is pending no longer exists.
    graphics::ImagePtr materialize(const graphics::ImagePtr& reuse = nullptr) const;
    // The pending kernels, held for a pass; false when a stage whose kernel
    // is pending no longer exists.
    bool lockKernels(std::vector<std::shared_ptr<const PointOp>>& ops) const;
    // The picture the last pending neighbourhood kernel leaves (with the
    // kernels before it), written into `reuse` as materialize does, and the
    // per-pixel kernels after it still pending. Without a neighbourhood
    // kernel this is the frame itself; an empty frame when a stage whose
    // kernel is pending no longer exists.
    Frame withAreaWritten(const graphics::ImagePtr& reuse = nullptr) const;
    // Whether a neighbourhood kernel is among the pending ones (a frame
    // carries at most one: a second neighbourhood stage reads a written
    // picture).
    bool hasAreaKernel() const;
};

}  // namespace imaging
