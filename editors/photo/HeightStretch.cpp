/*
 * Stretches a band of a picture by cutting the picture into three strips and drawing them one
 * below the other into a taller one. stretched() takes an upright copy, asks rows() for whole-row
 * counts and adds those up into offsets, so the strips meet without gap or overlap. rows() first
 * passes its inputs through clampedBand() and factor(), which keeps the counts from going
 * negative.
 */
#include "editors/photo/HeightStretch.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/ImageOps.h"

namespace velta {

using foundation::Rect;

HeightStretch::Band HeightStretch::clampedBand(Band band) {
    const double top = std::isfinite(band.top) ? std::clamp(band.top, 0.0, 1.0) : 0;
    // The top must be settled first, because it sets how much height is left: top 0.8 with height
    // 0.5 becomes height 0.2.
    const double height = std::isfinite(band.height) ? std::clamp(band.height, 0.0, 1.0 - top) : 0;
    return {top, height};
}

double HeightStretch::factor(double value) {
    const double f = 1 + value;
    return std::isfinite(f) ? std::max(1.0, f) : 1.0;
}

HeightStretch::Rows HeightStretch::rows(int pixelHeight, Band band, double value) {
    const int h = std::max(0, pixelHeight);
    band = clampedBand(band);
    Rows r;
    r.top = std::min(h, int(std::ceil(h * band.top)));
    r.band = std::min(h - r.top, int(std::ceil(h * band.height)));
    r.bottom = h - r.top - r.band;
    const double f = factor(value);
    // At factor 1 the count already cut to fit is used: 101 rows with top 0.25 and height 0.75
    // give 26 and 75, where rounding up again would give 76 and lengthen the picture.
    r.stretched = f == 1 ? r.band : std::max(r.band, int(std::ceil(h * band.height * f)));
    return r;
}

graphics::ImagePtr HeightStretch::stretched(const graphics::ImagePtr& original, Band band, double value) {
    if (!original || original->pixelWidth() <= 0 || original->pixelHeight() <= 0) return nullptr;
    // Worked in pixels: an upright copy at scale 1.
    auto base = original->orientation() == graphics::Orientation::Up ? original->copy() : original->normalizedOrientation();
    if (!base) return nullptr;
    // The scale is changed on the copy, so the caller's picture keeps its own.
    base->setScale(1);
    const int w = base->pixelWidth();
    const Rows r = rows(base->pixelHeight(), band, value);
    auto context = graphics::Context::create({double(w), double(r.top + r.stretched + r.bottom)}, 1);
    if (!context) return nullptr;
    auto part = [&](int y, int count, const Rect& into) {
        if (count <= 0) return;
        if (auto piece = graphics::ImageOps::crop(*base, {0, double(y), double(w), double(count)}))
            context->drawImage(*piece, into);
    };
    part(0, r.top, {0, 0, double(w), double(r.top)});
    part(r.top, r.band, {0, double(r.top), double(w), double(r.stretched)});
    part(r.top + r.band, r.bottom, {0, double(r.top + r.stretched), double(w), double(r.bottom)});
    return context->makeImage();
}

}  // namespace velta
