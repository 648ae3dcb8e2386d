#pragma once
// Gaussian blur of 8-bit pixels in integer fixed point, one row at a time
// and only over the pixels asked for, so a filter that shows the blur on
// part of a picture computes that part alone.
//
// The kernel is OpenCV's for 8-bit pictures: 2 round(3 sigma) + 1 taps
// (at least 3) with weights exp(-k^2 / (2 sigma^2)), normalised. Weights
// are held as integers summing to 2^bits (bits 16 where the centre weight
// fits a signed 16-bit value, else fewer); the down pass keeps 6 bits
// below the level (so two of its values add up within a signed 16-bit
// value), the across pass rounds to the nearest level. Both fold the taps
// about the centre and take them two at a time. Edges are
// clamped. Every byte is a channel of its own, so premultiplied words
// blur as OpenCV blurs them, within a level (the weights' rounding moves
// a result by less than a tenth of a level). Vector and scalar paths do
// the same integer arithmetic: results do not depend on the processor.
// sigma 0.1..200; below that the blur is the picture itself.

#include <cstdint>
#include <vector>

#include "platform/graphics/Image.h"

namespace imaging {

class FixedGaussian {
public:
    explicit FixedGaussian(double sigma);
    int radius() const { return radius_; }

    // Per-thread working rows, kept from call to call.
    struct Scratch {
        std::vector<uint16_t> down;  // the down pass, padded by radius pixels on both sides
    };
    // Pixels [x0, x1) of row y of the blur of `src`, as bytes into `out`
    // (4 bytes a pixel, out[0] being pixel x0).
    void blurRow(const graphics::Image& src, int y, int x0, int x1, uint8_t* out, Scratch& scratch) const;

private:
    void downPass(const graphics::Image& src, int y, int from, int to, uint16_t* out) const;
    void acrossPass(const uint16_t* padded, int count, uint8_t* out) const;

    int radius_ = 0;
    int bits_ = 16;
    // weights_[k] for taps k and -k, k = 0..radius, and one zero weight
    // more so the taps go in pairs.
    std::vector<int16_t> weights_;
};

}  // namespace imaging
