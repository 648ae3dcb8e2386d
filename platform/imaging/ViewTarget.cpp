/*
 * Draws each incoming frame into a picture of the view's size with cairo and publishes it as the
 * latest rendering. The mutex guards the size and the two kept pictures, and is released while
 * drawing, so renderedImage() need not wait for a frame to finish.
 */
#include "platform/imaging/ViewTarget.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace imaging {

void ViewTarget::setSize(int pixelWidth, int pixelHeight) {
    std::lock_guard lock(mutex_);
    width_ = pixelWidth;
    height_ = pixelHeight;
}

void ViewTarget::receiveFrame(const Frame& frame, int) {
    auto picture = frame.materialize();
    if (!picture) return;
    int w, h;
    graphics::ImagePtr out;
    {
        std::lock_guard lock(mutex_);
        w = width_;
        h = height_;
        // renderedImage() never hands previous_ out: held once, it is free.
        if (previous_ && previous_.use_count() == 1 && previous_->pixelWidth() == w && previous_->pixelHeight() == h)
            out = std::move(previous_);
        // Let go even when it could not be reused, because it was still held elsewhere or had the
        // old size.
        previous_ = nullptr;
    }
    if (!out) out = graphics::Image::create(w, h);
    if (!out) return;

    const InputRotation rotation = combinedRotation(frame.rotation, rotation_);
    // A quarter turn swaps the sides: a 4000 x 3000 picture counts as 3000 x 4000. In a 300 x 300
    // view sx is 0.1 and sy 0.075; fit takes 0.075, fill 0.1.
    const bool quarter = rotation == InputRotation::Left || rotation == InputRotation::Right;
    const double pw = quarter ? picture->pixelHeight() : picture->pixelWidth();
    const double ph = quarter ? picture->pixelWidth() : picture->pixelHeight();
    double sx = w / pw, sy = h / ph;
    if (mode_ == FillMode::AspectFit) sx = sy = std::min(sx, sy);
    if (mode_ == FillMode::AspectFill) sx = sy = std::max(sx, sy);

    cairo_t* cr = cairo_create(out->surface());
    cairo_set_source_rgba(cr, background_.r, background_.g, background_.b, background_.a);
    cairo_paint(cr);
    // Cairo applies these to the picture in reverse: its centre goes to the origin, then it is
    // turned, scaled along the view's axes and moved to the view's centre.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, sx, sy);
    double angle = quarterTurns(rotation) * M_PI / 2;
    cairo_rotate(cr, angle);
    cairo_translate(cr, -picture->pixelWidth() / 2.0, -picture->pixelHeight() / 2.0);
    cairo_set_source_surface(cr, picture->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Padding keeps the filter from blending the border pixels with transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, picture->pixelWidth(), picture->pixelHeight());
    cairo_fill(cr);
    cairo_destroy(cr);
    out->markDirty();  // a reused picture drops what was kept about its old pixels

    {
        std::lock_guard lock(mutex_);
        previous_ = std::exchange(rendered_, out);
    }
    // Called after the lock is released, so the callback may call renderedImage() without
    // deadlock.
    if (onFrameRendered) onFrameRendered(out);
}

graphics::ImagePtr ViewTarget::renderedImage() const {
    std::lock_guard lock(mutex_);
    return rendered_;
}

}  // namespace imaging
