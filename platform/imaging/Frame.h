#pragma once
// What flows between pipeline stages: a picture plus the per-pixel kernels
// still to be applied to it. Consecutive per-pixel filters hand their work
// on instead of writing a picture each, so a run of them costs one pass.
// Values are clamped to 0..1 after each kernel, as a written picture would
// be; only the 8-bit rounding between stages is skipped.

#include <memory>
#include <vector>

#include "platform/graphics/Image.h"

namespace imaging {

// A per-pixel kernel on straight (unpremultiplied) RGBA floats in 0..1.
class PointOp {
public:
    virtual ~PointOp() = default;
    // Processes `count` pixels of row y in place, starting at x = 0, of a
    // picture of width x height pixels.
    virtual void processRow(float* rgba, int count, int y, int width, int height) const = 0;
};

struct Frame {
    graphics::ImagePtr image;
    // Applied in order. Held weakly: frames kept by later stages must not
    // keep earlier stages alive (a chain would own itself).
    std::vector<std::weak_ptr<const PointOp>> pending;
    double time = 0;                                      // seconds, for movie frames

    bool empty() const { return !image; }
    // The picture with the pending kernels applied, written into `reuse`
    // (a buffer the caller owns, never `image`) when it has the size.
    // Without pending kernels this is `image` itself; nullptr when a stage
    // whose kernel is pending no longer exists.
    graphics::ImagePtr materialize(const graphics::ImagePtr& reuse = nullptr) const;
};

}  // namespace imaging
