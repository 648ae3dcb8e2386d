#pragma once
// One drawing operation of a Context, as Cairo calls: a shape (where) and a
// source (what colour), composited with a blend mode and an alpha so that
// every mode is bounded by the shape.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace graphics {

struct DrawOp {
    enum class Shape { Fill, Stroke, Mask, Paint };
    Shape shape = Shape::Fill;
    const Path* path = nullptr;  // Fill, Stroke
    FillRule rule = FillRule::NonZero;
    // Mask: a new pattern reference whose alpha is the shape.
    std::function<cairo_pattern_t*()> mask;
    // Sets the source of the given Cairo context; returns true when `alpha`
    // was folded into it (solid colours), false when it is still to apply.
    std::function<bool(cairo_t*, double alpha)> source;

    // Optional facts that let a draw skip Cairo: a Fill whose path is the
    // user-space rectangle `rect`, with `pixels` saying what `source` sets.
    // When the rectangle and the clip fall on whole device pixels and a
    // picture is sampled one pixel for one, our kernels composite straight
    // into the target.
    struct PixelSource {
        const uint8_t* pixels = nullptr;  // nullptr: the solid `color`
        size_t stride = 0;
        int width = 0, height = 0;
        foundation::AffineTransform userToPixel;  // user space -> picture pixels
        Color color;
        // The picture holding `pixels`, when it is held by a shared
        // pointer: such composites may be gathered (CompositeBatch.h).
        std::shared_ptr<const Image> owner;
    };
    std::optional<foundation::Rect> rect;
    std::optional<PixelSource> pixels;

    // Draws with cr's current operator (the state of cr is kept).
    void draw(cairo_t* cr, double alpha) const;
    // Composites with `mode` at `alpha`, outside the shape nothing changes.
    void composite(cairo_t* cr, BlendMode mode, double alpha) const;
    // The device-space box the shape may touch (Paint and Mask: the clip).
    void deviceExtents(cairo_t* cr, double& x0, double& y0, double& x1, double& y1) const;

private:
    void emitShape(cairo_t* cr) const;
    void compositeMasked(cairo_t* cr, BlendMode mode, double alpha) const;
    // Composites with our kernels when the draw is pixel-aligned; false
    // (nothing drawn) when it is not.
    bool compositeAligned(cairo_t* cr, BlendMode mode, double alpha) const;
};

// The Cairo operator for a mode; PlusDarker has none and maps to OVER.
int cairoOperatorFor(BlendMode mode);
// Whether Cairo composites `mode` itself, bounded by the drawn shape.
bool isCairoBounded(BlendMode mode);

}  // namespace graphics
