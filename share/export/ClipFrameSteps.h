#pragma once
// The per-picture work of the clip-list export, each a separate piece that
// turns one clip picture into the next: the look (the adjustment chain and
// the lookup) and the clip over its blurred copy. The export runs them
// inside its composition, on the pictures as they are decoded, so nothing
// is written between them; the step-by-step export runs the same filters
// over whole movies.
//
// Both are safe to call from several threads at once: each call borrows a
// filter chain of its own from a small pool (one per thread that ever ran
// at once), so memory stays the same whatever the length of the movie.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/Filter.h"

namespace velta {

// A filter chain: pictures go into `first`, come out of `last`.
struct FilterChain {
    std::shared_ptr<imaging::Filter> first;
    std::shared_ptr<imaging::Output> last;
};

// The look of the clips: the whole adjustment chain (it runs at neutral
// values too), then the lookup when there is one.
struct ClipLook {
    double brightness = 0, contrast = 1, saturation = 1, exposure = 0, sepia = 0, warmth = 5000, tint = 0, sharpen = 0,
           highlights = 1, shadow = 0;
    graphics::ImagePtr lookup;
    double intensity = 1;

    FilterChain chain() const;
};

// Runs pictures through chains made by `make`, one chain per caller at a time.
class PooledFilterChain {
public:
    explicit PooledFilterChain(std::function<FilterChain()> make) : make_(std::move(make)) {}
    // The filtered picture (the caller's); nullptr when the chain gives none.
    graphics::ImagePtr apply(const graphics::ImagePtr& picture);

private:
    FilterChain borrow();
    void giveBack(FilterChain chain);
    std::function<FilterChain()> make_;
    std::mutex mutex_;
    std::vector<FilterChain> idle_;
};

// The blurred background: a wide blur is done on a smaller copy, since the
// copy is scaled up to fill the frame anyway; the spread shrinks with it.
struct BackdropBlur {
    static constexpr double kSpacing = 3.0;          // the blur's texel spacing
    static constexpr double kPixelsPerShrink = 4.0;  // spread kept per step of shrinking
    static constexpr int kMaxShrink = 4;

    // How many times smaller the copy is blurred for `radius` (1 to 4).
    static int shrinkFor(double radius);
    // The chain that blurs a `width` x `height` picture at `radius`:
    // shrunk, then blurred at the shrunk spread.
    static FilterChain chain(double radius, int width, int height);
};

// A clip picture (as stored, `natural` pixels) placed over its blurred
// copy in a frame of the render size: the copy fills the frame by
// `behind`, the picture goes where `front` puts it (both transforms from
// the stored pixels into the frame).
class ClipOverBlurStep {
public:
    ClipOverBlurStep(double radius, foundation::Size natural, foundation::Size render,
                     const foundation::AffineTransform& front, const foundation::AffineTransform& behind);
    // A new frame; nullptr when the blur or the frame cannot be made.
    graphics::ImagePtr apply(const graphics::ImagePtr& picture);

private:
    int width_, height_;
    foundation::AffineTransform front_, behind_;
    PooledFilterChain blur_;
};

}  // namespace velta
