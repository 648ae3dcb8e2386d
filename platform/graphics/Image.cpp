#include "platform/graphics/Image.h"

#include <cairo.h>

#include <cstring>
#include <numeric>

namespace graphics {

namespace {
constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t(1) << 28;  // 1 GiB of pixels
}  // namespace

ImagePtr Image::create(int w, int h, double scale) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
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
    ImagePtr first = frames.front()->copy();
    if (!first) return nullptr;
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
void Image::markDirty() { cairo_surface_mark_dirty(surface_); }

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
    ImagePtr out = create(width_, height_, scale_);
    if (!out) return nullptr;
    cairo_surface_flush(surface_);
    std::memcpy(out->data(), data(), static_cast<size_t>(stride_) * height_);
    out->markDirty();
    out->orientation_ = orientation_;
    return out;
}

double Image::duration() const { return std::accumulate(delays_.begin(), delays_.end(), 0.0); }

}  // namespace graphics
