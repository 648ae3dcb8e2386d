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
    explicit RowReader(const graphics::Image& image, std::vector<std::shared_ptr<const PointOp>> ops = {})
        : image_(&image), ops_(std::move(ops)) {}
    const graphics::Image& image() const { return *image_; }
    bool hasKernels() const { return !ops_.empty(); }
    // Row y (4 floats per pixel, width pixels) into `rgba`.
    void read(int y, float* rgba) const;

private:
    const graphics::Image* image_;
    std::vector<std::shared_ptr<const PointOp>> ops_;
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
};

}  // namespace imaging
