/*
 * Creates, copies and turns pictures whose pixels are borrowed from PixelBufferPool and wrapped in
 * a Cairo surface. The surface's reference count decides how long the memory lives, which lets
 * several Image objects share one surface. Sized pictures come from made(), whose null result on a
 * bad size or failed allocation is passed on by the functions built on it. Code that touches
 * pixels directly flushes the surface first and calls markDirty() after writing, so that Cairo's
 * view and the memory agree.
 */
#include "platform/graphics/Image.h"

#include <cairo.h>

#include <cstring>
#include <numeric>

#include "platform/graphics/PixelBufferPool.h"

namespace graphics {

namespace {
// The area limit below binds as well: at full width a picture can be at most 8192 rows high.
constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t(1) << 28;  // 1 GiB of pixels
// Cairo identifies user data by the key's address, so its contents do not matter.
const cairo_user_data_key_t kPoolKey{};
void givePixels(void* pixels) { PixelBufferPool::shared().give(static_cast<uint8_t*>(pixels)); }
}  // namespace

ImagePtr Image::create(int w, int h, double scale) { return made(w, h, scale, true); }

ImagePtr Image::createForOverwrite(int w, int h, double scale) { return made(w, h, scale, false); }

ImagePtr Image::made(int w, int h, double scale, bool cleared) {
    // Zero sizes are refused here too, which is why empty() builds its surface separately.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels) return nullptr;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    if (stride <= 0) return nullptr;
    uint8_t* pixels = PixelBufferPool::shared().take(static_cast<size_t>(stride) * h, cleared);
    if (!pixels) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, stride);
    // The memory goes back to the pool when Cairo lets go of the surface.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kPoolKey, pixels, givePixels) != CAIRO_STATUS_SUCCESS) {
        // The release callback was not attached, so destroying the surface does not return the
        // memory and it is given back by hand. The surface goes first, as it still points at the
        // pixels.
        cairo_surface_destroy(s);
        PixelBufferPool::shared().give(pixels);
        return nullptr;
    }
    ImagePtr img(new Image());
    img->surface_ = s;
    img->width_ = w;
    img->height_ = h;
    img->stride_ = cairo_image_surface_get_stride(s);
    img->setScale(scale);
    return img;
}

// Cairo owns this surface's storage, so the pool is not involved. Width and height keep their
// default of 0.
ImagePtr Image::empty() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    ImagePtr img(new Image());
    img->surface_ = s;
    img->stride_ = cairo_image_surface_get_stride(s);
    return img;
}

ImagePtr Image::filled(int w, int h, Color color, double scale) {
    ImagePtr img = create(w, h, scale);
    if (!img) return nullptr;
    uint32_t px = color.premultipliedPixel();
    cairo_surface_flush(img->surface_);
    for (int y = 0; y < h; ++y) std::fill_n(img->row(y), w, px);
    img->markDirty();
    return img;
}

ImagePtr Image::animated(std::vector<ImagePtr> frames, std::vector<double> delays) {
    if (frames.empty() || !frames.front()) return nullptr;
    // A deep copy, so the animated picture has its own pixels and later changes to it leave the
    // first frame alone.
    ImagePtr first = frames.front()->copy();
    if (!first) return nullptr;
    // Missing delays become 0.1 s and surplus ones are cut. This has to come before `frames` is
    // moved away, as it reads its size.
    delays.resize(frames.size(), 0.1);
    first->frames_ = std::move(frames);
    first->delays_ = std::move(delays);
    return first;
}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

uint8_t* Image::data() { return cairo_image_surface_get_data(surface_); }
const uint8_t* Image::data() const { return cairo_image_surface_get_data(surface_); }
// Flushed first: Cairo lets go of what it keeps about the old pixels (reduced
// copies among them) before it is told they changed.
void Image::markDirty() {
    cairo_surface_flush(surface_);
    cairo_surface_mark_dirty(surface_);
}

// Stored 400 x 200 pixels at scale 2 measure 200 x 100 points, or 100 x 200 when the orientation
// is Right.
foundation::Size Image::size() const {
    double w = width_ / scale_, h = height_ / scale_;
    int o = static_cast<int>(orientation_);
    if (o >= 5) std::swap(w, h);
    return {w, h};
}

Color Image::colorAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    cairo_surface_flush(surface_);
    return Color::fromPremultipliedPixel(row(y)[x]);
}

ImagePtr Image::copy() const {
    // create() refuses a zero size, so the empty picture is copied by making another.
    if (width_ == 0 || height_ == 0) return empty();
    ImagePtr out = create(width_, height_, scale_);
    if (!out) return nullptr;
    cairo_surface_flush(surface_);
    // One block is enough: equal width and format give both surfaces the same stride. Frames,
    // delays and the template mark are not carried over.
    std::memcpy(out->data(), data(), static_cast<size_t>(stride_) * height_);
    out->markDirty();
    out->orientation_ = orientation_;
    return out;
}

// Shares the surface by reference, so pixels written through either picture show in both. The
// frame list is copied, but it points at the same frame objects.
ImagePtr Image::withTemplateRendering(bool on) const {
    ImagePtr out(new Image());
    out->surface_ = cairo_surface_reference(surface_);
    out->width_ = width_;
    out->height_ = height_;
    out->stride_ = stride_;
    out->scale_ = scale_;
    out->orientation_ = orientation_;
    out->template_ = on;
    out->frames_ = frames_;
    out->delays_ = delays_;
    return out;
}

int Image::orientedPixelWidth() const { return static_cast<int>(orientation_) >= 5 ? height_ : width_; }
int Image::orientedPixelHeight() const { return static_cast<int>(orientation_) >= 5 ? width_ : height_; }

// Maps edges, not pixel indexes. Right means x' = H - y, y' = x: in a stored 4 x 2 picture the
// corner (0, 0) goes to (2, 0) and (4, 2) goes to (0, 4).
foundation::AffineTransform Image::orientationTransform(Orientation o, int w, int h) {
    const double W = w, H = h;
    switch (o) {
        case Orientation::Up: return {1, 0, 0, 1, 0, 0};
        case Orientation::UpMirrored: return {-1, 0, 0, 1, W, 0};
        case Orientation::Down: return {-1, 0, 0, -1, W, H};
        case Orientation::DownMirrored: return {1, 0, 0, -1, 0, H};
        case Orientation::LeftMirrored: return {0, 1, 1, 0, 0, 0};
        case Orientation::Right: return {0, 1, -1, 0, H, 0};
        case Orientation::RightMirrored: return {0, -1, -1, 0, H, W};
        case Orientation::Left: return {0, -1, 1, 0, 0, W};
    }
    return {};
}

ImagePtr Image::normalizedOrientation() const {
    // Returns this very object, so writing to the result changes this picture. It must already be
    // held by a shared_ptr, or shared_from_this throws.
    if (orientation_ == Orientation::Up) return std::const_pointer_cast<Image>(shared_from_this());
    ImagePtr out = create(orientedPixelWidth(), orientedPixelHeight(), scale_);
    if (!out) return nullptr;
    // Whole-pixel moves: map each displayed pixel centre back to its stored pixel.
    foundation::AffineTransform inv = orientationTransform(orientation_, width_, height_).inverted();
    cairo_surface_flush(surface_);
    for (int y = 0; y < out->height_; ++y) {
        uint32_t* dst = out->row(y);
        for (int x = 0; x < out->width_; ++x) {
            // Centres stay inside a pixel whichever way the map turns. For a stored 4 x 2 picture
            // turned Right, displayed pixel (0, 0) maps from (0.5, 0.5) to (0.5, 1.5), which is
            // column 0, row 1; its corner would map to row 2, outside the picture.
            foundation::Point p = inv.apply(foundation::Point{x + 0.5, y + 0.5});
            dst[x] = row(static_cast<int>(p.y))[static_cast<int>(p.x)];
        }
    }
    out->markDirty();
    return out;
}

// The sum of the frame delays in seconds, 0 for a still picture. The start value 0.0 makes the sum
// a double; an int 0 would cut off the fractions.
double Image::duration() const { return std::accumulate(delays_.begin(), delays_.end(), 0.0); }

}  // namespace graphics
