#pragma once
// Composites into one picture gathered and done together, band by band on
// the shared band pool. A screen's frame composites hundreds of small kept
// pictures, each too small to be worth splitting on its own; gathered, the
// frame's rows are split instead, every band doing all of them in order.
//
// While a batch is open on a thread, Context's pixel-aligned composites
// (pictures drawn one pixel for one, colours filling whole-pixel boxes) into
// the batch's picture are queued, holding their source pictures. Whatever
// else draws into that picture or into a queued source, or reads the
// picture, through a context of this thread, first does what is queued: the
// pixels are those of compositing each at once. One batch is open on a
// thread at a time; a second one opened meanwhile gathers nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Image.h"

typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

class Context;

class CompositeBatch {
public:
    // One queued composite: dst = mode(src * alpha / 255, dst) over the
    // picture's pixel box at (x, y); `src` rows `srcStride` bytes apart, or
    // `color` for every pixel when `src` is null.
    struct Entry {
        BlendMode mode = BlendMode::Normal;
        const uint8_t* src = nullptr;
        size_t srcStride = 0;
        std::shared_ptr<const Image> source;  // keeps `src` alive
        uint32_t color = 0;
        int x = 0, y = 0, width = 0, height = 0;
        uint32_t alpha = 255;
    };

    // Opens a batch for what `context` draws into its picture.
    explicit CompositeBatch(Context& context);
    // Does what is queued and closes the batch.
    ~CompositeBatch();
    CompositeBatch(const CompositeBatch&) = delete;
    CompositeBatch& operator=(const CompositeBatch&) = delete;

    // The batch open on this thread gathering composites into `target`, or
    // nullptr.
    static CompositeBatch* gathering(cairo_surface_t* target);
    void add(Entry entry);

    // About to draw into `target` with anything but a queued composite:
    // does what is queued when `target` is the batch's picture or a source.
    static void beforeDrawingInto(cairo_surface_t* target);
    // About to read `picture`'s pixels: does what is queued when it is the
    // batch's picture.
    static void beforeReading(cairo_surface_t* picture);

private:
    void run();

    ImagePtr target_;
    bool open_ = false;
    std::vector<Entry> entries_;
};

}  // namespace graphics
