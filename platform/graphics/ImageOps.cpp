/*
 * Builds new pictures by copying, redrawing or recomputing the pixels of existing ones. Operations
 * that work on raw pixels first bring the input upright through normalizedOrientation(), so that
 * rows and columns match the picture as displayed, and write into a separate picture. Turns and
 * flips share reoriented(), dilate and erode share morphology(), and resizing and compositing draw
 * through a Context. Code that writes rows directly marks the picture dirty afterwards.
 */
#include "platform/graphics/ImageOps.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/graphics/Blur.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ParallelRows.h"
#include "platform/graphics/PixelMath.h"

namespace graphics {

using foundation::Rect;
using foundation::Size;

namespace {

// Bounds the work: a square of radius 256 already has 513 x 513 = 263,169 offsets to visit for
// each pixel.
constexpr int kMaxMorphologyRadius = 256;

// Applies the picture's own orientation first, then tags a copy with `o` and applies that too, so
// `o` acts on the picture as displayed. The copy keeps the tag off whatever
// normalizedOrientation() handed back.
ImagePtr reoriented(const Image& image, Orientation o) {
    ImagePtr up = image.normalizedOrientation();
    if (!up) return nullptr;
    ImagePtr copy = up->copy();
    if (!copy) return nullptr;
    copy->setOrientation(o);
    return copy->normalizedOrientation();
}

// The pixel offsets of a structuring element of `radius`.
std::vector<std::pair<int, int>> elementOffsets(StructuringElement element, int r) {
    // The centre (0, 0) belongs to every element. At radius 3 the square has 49 offsets, the cross
    // 13, the diamond 25 and the disc 29.
    std::vector<std::pair<int, int>> out;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            bool in = false;
            switch (element) {
                case StructuringElement::Square: in = true; break;
                case StructuringElement::Cross: in = dx == 0 || dy == 0; break;
                case StructuringElement::Diamond: in = std::abs(dx) + std::abs(dy) <= r; break;
                case StructuringElement::Disc: in = dx * dx + dy * dy <= r * r; break;
            }
            if (in) out.emplace_back(dx, dy);
        }
    return out;
}

// Dilation (max) or erosion (min) of the alpha mask. A pixel that gains
// alpha from a neighbour takes the neighbour's colour when it had none.
ImagePtr morphology(const Image& image, int radius, StructuringElement element, bool dilate) {
    ImagePtr src = image.normalizedOrientation();
    if (!src || radius < 0 || radius > kMaxMorphologyRadius) return nullptr;
    // Starting from a copy lets the loop skip pixels whose alpha does not change; radius 0 returns
    // the copy as it is.
    ImagePtr out = src->copy();
    if (!out || radius == 0) return out;
    const int w = src->pixelWidth(), h = src->pixelHeight();
    const auto offsets = elementOffsets(element, radius);
    cairo_surface_flush(src->surface());
    const Image& in = *src;
    // The second argument is the number of neighbour lookups in one row. It is widened before
    // multiplying because 10,000 pixels times 263,169 offsets does not fit in 32 bits. Bands can
    // run side by side since each writes its own rows of `out` and only reads `in`.
    parallelBands(h, static_cast<long long>(w) * static_cast<long long>(offsets.size()), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* dst = out->row(y);
            for (int x = 0; x < w; ++x) {
                uint32_t own = in.row(y)[x];
                uint32_t best = own >> 24;
                uint32_t bestPx = own;
                for (auto [dx, dy] : offsets) {
                    // Neighbours beyond the border count as alpha 0, so erosion also eats inwards
                    // from the picture's edges, even where it is fully opaque.
                    int sx = x + dx, sy = y + dy;
                    // Outside the picture is transparent.
                    uint32_t px = (sx < 0 || sy < 0 || sx >= w || sy >= h) ? 0 : in.row(sy)[sx];
                    uint32_t a = px >> 24;
                    // The strict comparison keeps the first of several equal neighbours in offset
                    // order, top row first, so the colour taken does not depend on how rows are
                    // split into bands.
                    if (dilate ? a > best : a < best) {
                        best = a;
                        bestPx = px;
                    }
                }
                if (best == (own >> 24)) continue;
                uint8_t r, g, b, a;
                // The colour must be made straight before it gets a new alpha. Dilating
                // half-transparent red 0x80800000 beside an opaque blue pixel gives opaque red
                // 0xffff0000; a pixel with alpha 0 has no colour to keep and would become blue.
                pixel::unpremultiply((own >> 24) ? own : bestPx, r, g, b, a);
                dst[x] = pixel::premultiply(r, g, b, best);
            }
        }
    });
    out->markDirty();
    return out;
}

// Returns 0 for a size that cannot be used: under half a pixel, above 32768 pixels, or NaN, which
// fails both comparisons. 10.3 points at scale 2 is 20.6, hence 21 pixels.
int pixelsFor(double points, double scale) {
    double v = std::round(points * scale);
    return v >= 1 && v <= 32768 ? static_cast<int>(v) : 0;
}

}  // namespace

ImagePtr ImageOps::crop(const Image& image, const Rect& rect) {
    ImagePtr up = image.normalizedOrientation();
    if (!up) return nullptr;
    const double s = up->scale();
    // At scale 2, a span of 10.3 to 15.3 points is 20.6 to 30.6 pixels and becomes 20 to 31. The
    // 1e-9 stops an edge that is whole but for rounding noise from taking in another pixel.
    double fx0 = std::floor(rect.minX() * s + 1e-9), fy0 = std::floor(rect.minY() * s + 1e-9);
    double fx1 = std::ceil(rect.maxX() * s - 1e-9), fy1 = std::ceil(rect.maxY() * s - 1e-9);
    // One infinite or NaN edge makes the sum non-finite, so a single test covers all four.
    if (!std::isfinite(fx0 + fy0 + fx1 + fy1)) return nullptr;
    // Clamped while still a double, because converting a value outside int's range is undefined.
    int x0 = static_cast<int>(std::clamp(fx0, 0.0, double(up->pixelWidth())));
    int y0 = static_cast<int>(std::clamp(fy0, 0.0, double(up->pixelHeight())));
    int x1 = static_cast<int>(std::clamp(fx1, 0.0, double(up->pixelWidth())));
    int y1 = static_cast<int>(std::clamp(fy1, 0.0, double(up->pixelHeight())));
    if (x1 <= x0 || y1 <= y0) return nullptr;
    ImagePtr out = Image::create(x1 - x0, y1 - y0, s);
    if (!out) return nullptr;
    cairo_surface_flush(up->surface());
    for (int y = y0; y < y1; ++y) std::memcpy(out->row(y - y0), up->row(y) + x0, static_cast<size_t>(x1 - x0) * 4);
    out->markDirty();
    return out;
}

ImagePtr ImageOps::resize(const Image& image, Size size, ResizeMode mode, ResizeQuality quality) {
    const double s = image.scale();
    Size src = image.size();
    // A size that is not a positive finite number (a proportional scale by a
    // zero width gives one) is refused, whatever the mode.
    if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height) ||
        src.width <= 0 || src.height <= 0)
        return nullptr;
    Size canvas = size;
    Rect placed{0, 0, size.width, size.height};
    if (mode != ResizeMode::Stretch) {
        double f = mode == ResizeMode::Fit ? std::min(size.width / src.width, size.height / src.height)
                                           : std::max(size.width / src.width, size.height / src.height);
        Size drawn{src.width * f, src.height * f};
        if (mode == ResizeMode::Fit) {
            // Rounds to whole pixels but keeps at least one: 1000 x 1 fitted into 100 x 100 at
            // scale 1 would be 100 x 0.1, and becomes 100 x 1. The picture is then stretched to
            // this rounded canvas, so no edge is left partly covered.
            canvas = {std::max(1.0 / s, std::round(drawn.width * s) / s), std::max(1.0 / s, std::round(drawn.height * s) / s)};
            placed = {0, 0, canvas.width, canvas.height};
        } else {
            // The offset is zero or negative, which centres the overflow: 300 x 200 filling 100 x
            // 100 is drawn 150 x 100 at x = -25.
            placed = {(size.width - drawn.width) / 2, (size.height - drawn.height) / 2, drawn.width, drawn.height};
        }
    }
    int w = pixelsFor(canvas.width, s), h = pixelsFor(canvas.height, s);
    if (!w || !h) return nullptr;
    ImagePtr out = Image::create(w, h, s);
    if (!out) return nullptr;
    Context ctx(out);
    ctx.setInterpolationQuality(quality == ResizeQuality::Fast ? InterpolationQuality::None
                                : quality == ResizeQuality::Bilinear ? InterpolationQuality::Low
                                                                     : InterpolationQuality::High);
    // Copy stores the source's alpha as it is instead of blending with the new canvas.
    ctx.setBlendMode(BlendMode::Copy);
    ctx.drawImage(image, placed);
    return out;
}

ImagePtr ImageOps::rotateQuarterTurns(const Image& image, int quarterTurns) {
    static const Orientation turns[4] = {Orientation::Up, Orientation::Right, Orientation::Down, Orientation::Left};
    // The added 4 brings negative counts into the table: -1 gives index 3 (Left), and 5 gives
    // index 1 (Right).
    return reoriented(image, turns[((quarterTurns % 4) + 4) % 4]);
}

ImagePtr ImageOps::flipHorizontal(const Image& image) { return reoriented(image, Orientation::UpMirrored); }
ImagePtr ImageOps::flipVertical(const Image& image) { return reoriented(image, Orientation::DownMirrored); }

ImagePtr ImageOps::withAlpha(const Image& image, double alpha) {
    ImagePtr up = image.normalizedOrientation();
    ImagePtr out = up ? up->copy() : nullptr;
    if (!out) return nullptr;
    // NaN counts as 1 and leaves the picture unchanged; 0.5 becomes 128.
    uint32_t k = static_cast<uint32_t>(std::lround(std::clamp(std::isnan(alpha) ? 1.0 : alpha, 0.0, 1.0) * 255));
    for (int y = 0; y < out->pixelHeight(); ++y) {
        uint32_t* row = out->row(y);
        for (int x = 0; x < out->pixelWidth(); ++x) {
            uint32_t px = row[x];
            // The pixels are premultiplied, so colour must shrink with alpha: 0x80800000 at k =
            // 128 becomes 0x40400000. Scaling alpha alone would leave colour values above it.
            row[x] = (pixel::mul255(px >> 24, k) << 24) | (pixel::mul255((px >> 16) & 0xff, k) << 16) |
                     (pixel::mul255((px >> 8) & 0xff, k) << 8) | pixel::mul255(px & 0xff, k);
        }
    }
    out->markDirty();
    return out;
}

ImagePtr ImageOps::dilate(const Image& image, int radius, StructuringElement element) {
    return morphology(image, radius, element, true);
}

ImagePtr ImageOps::erode(const Image& image, int radius, StructuringElement element) {
    return morphology(image, radius, element, false);
}

ImagePtr ImageOps::blur(const Image& image, double sigma) {
    ImagePtr up = image.normalizedOrientation();
    ImagePtr out = up ? up->copy() : nullptr;
    // The blur works in place, which is why it is given a copy.
    if (out) Blur::gaussian(*out, sigma, BlurEdges::Extend);
    return out;
}

ImagePtr ImageOps::draw(const Image& bottom, const Image& top, const Rect& rect, BlendMode mode, double alpha) {
    ImagePtr up = bottom.normalizedOrientation();
    ImagePtr out = up ? up->copy() : nullptr;
    if (!out) return nullptr;
    Context ctx(out);
    ctx.setBlendMode(mode);
    ctx.setAlpha(alpha);
    ctx.drawImage(top, rect);
    return out;
}

Color ImageOps::colorAt(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.orientedPixelWidth() || y >= image.orientedPixelHeight()) return Color::clear();
    auto toStored = Image::orientationTransform(image.orientation(), image.pixelWidth(), image.pixelHeight()).inverted();
    // The pixel's centre is mapped, not its corner. In a mirrored picture 100 wide, x = 0 as a
    // corner would map to 100, outside the pixels, while 0.5 maps to 99.5 and so to column 99.
    foundation::Point p = toStored.apply(foundation::Point{x + 0.5, y + 0.5});
    return image.colorAt(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace graphics
