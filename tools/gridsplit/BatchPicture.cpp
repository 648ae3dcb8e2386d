/*
 * Composes one photo on a background canvas and does the size arithmetic around it. exportSize
 * settles points, scale and whole pixels; compose takes that result together with a BatchFilters,
 * which holds the prepared filters so that a batch builds them once. Inside compose the photo is
 * filtered first, and the same filtered picture feeds both the backdrop and the foreground. The
 * grid helpers, columns and tileSize, are independent of this path.
 */
#include "tools/gridsplit/BatchPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kit/LookupIntensityFilter.h"
#include "kit/PhotoEffects.h"
#include "platform/graphics/Context.h"
#include "platform/imaging/GaussianBlurFilter.h"
#include "platform/imaging/PolkaDotFilter.h"
#include "platform/imaging/StillFilter.h"

namespace velta {

using foundation::Rect;
using foundation::Size;

// Comparing end with the start detects text with no leading number. Text after a number is
// ignored, and zero, negative, infinite or NaN values become 1, so callers can divide by the
// result.
double BatchRatio::value() const {
    char* end = nullptr;
    const double v = std::strtod(ratio.c_str(), &end);
    return end != ratio.c_str() && std::isfinite(v) && v > 0 ? v : 1.0;
}

const std::vector<BatchRatio>& BatchPicture::ratios() {
    static const std::vector<BatchRatio> list = {
        {"1:1", "ratio_1x1", "1"},
        {"4:5", "ratio_4x5", "0.8"},
        {"4:3", "ratio_4x3", "1.3333333334"},
        {"2:1", "ratio_2x1", "2"},
        {"2:3", "ratio_2x3", "0.6666666667"},
        {"16:9", "ratio_16x9", "1.7777777778"},
        {"5:4", "ratio_5x4", "1.25"},
        {"3:4", "ratio_3x4", "0.75"},
        {"1:2", "ratio_1x2", "0.5"},
        {"3:2", "ratio_3x2", "1.5"},
        {"9:16", "ratio_9x16", "0.5625"},
        {"5:7", "ratio_5x7", "0.7142857143"},
        {"7:5", "ratio_7x5", "1.4"},
        {"3:5", "ratio_3x5", "0.6"},
        {"5:3", "ratio_5x3", "1.6666666667"},
        {"10:16", "ratio_10x16", "0.625"},
        {"16:10", "ratio_16x10", "1.6"},
        {"9:21", "ratio_9x21", "0.4285714286"},
        {"21:9", "ratio_21x9", "2.33333333334"},
    };
    return list;
}

int BatchPicture::columns(double ratio, bool pad) { return (ratio > 1 ? 2 : 3) + (pad ? 1 : 0); }

// The height comes from the unrounded width: 375 wide with spacing 5 at ratio 0.8 on a phone gives
// 3 columns of 121.67, so the tile is 121 x 152, where dividing the floored 121 would give 151. A
// grid too narrow for its gaps gives 0, not a negative size.
Size BatchPicture::tileSize(double gridWidth, double spacing, double ratio, bool pad) {
    const int c = columns(ratio, pad);
    const float d = float((gridWidth - (c - 1) * spacing) / c);
    const float r = float(ratio > 0 && std::isfinite(ratio) ? ratio : 1.0);
    return {std::max(0.0f, std::floor(d)), std::max(0.0f, std::floor(d / r))};
}

// Unusable ratios and scales become 1, so the divisions and the square root stay finite. Quality 3
// at ratio 1 and scale 3 is 3072 x 3072 points, or 9216 pixels a side; that exceeds the budget, so
// the scale drops to 6144 / 3072 = 2 and the sides to 6144.
BatchSize BatchPicture::exportSize(int64_t quality, double ratio, double screenScale) {
    if (quality < 1 || quality > 3) quality = 2;
    if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1;
    if (!(screenScale > 0) || !std::isfinite(screenScale)) screenScale = 1;
    BatchSize out;
    out.points = {double(quality) * kSideUnit, double(quality) * kSideUnit / ratio};
    out.scale = screenScale;
    const double area = out.points.width * out.points.height;
    if (area * screenScale * screenScale > kPixelBudget) {
        out.scale = std::sqrt(kPixelBudget / area);
        out.reduced = true;
    }
    // Rounded to whole pixels, down when reduced so the budget holds.
    auto side = [&](double points) {
        const double px = points * out.scale;
        // The 1e-9 keeps a product that lands a hair under a whole number from losing a pixel to
        // floor. A very flat or narrow picture still gets at least one pixel a side.
        return std::max(1, int(out.reduced ? std::floor(px + 1e-9) : std::round(px)));
    };
    out.pixelWidth = side(out.points.width);
    out.pixelHeight = side(out.points.height);
    return out;
}

// The smaller factor keeps both sides inside the box: 400 x 300 in a 100 x 100 box gives k = 0.25,
// so 100 x 75 starting at y = 12.5. An empty picture gives an empty rectangle instead of a
// division by zero.
Rect BatchPicture::aspectFit(Size picture, Rect box) {
    if (!(picture.width > 0) || !(picture.height > 0)) return {};
    const double k = std::min(box.width() / picture.width, box.height() / picture.height);
    const double w = picture.width * k, h = picture.height * k;
    return {box.midX() - w / 2, box.midY() - h / 2, w, h};
}

// The larger factor covers the box and lets the rest hang over: 400 x 300 in 100 x 100 gives about
// 133.3 x 100, starting at x = -16.7.
Rect BatchPicture::aspectFill(Size picture, Rect box) {
    if (!(picture.width > 0) || !(picture.height > 0)) return {};
    const double k = std::max(box.width() / picture.width, box.height() / picture.height);
    const double w = picture.width * k, h = picture.height * k;
    return {box.midX() - w / 2, box.midY() - h / 2, w, h};
}

// ---- Filters

BatchFilters::BatchFilters(const BatchLook& look) : look_(look) {
    if (look.lookup) {
        lookup_ = LookupIntensityFilter::initWithImage(look.lookup, look.intensity);
        // A picture that cannot serve as a table leaves the photo unchanged.
        if (lookup_ && !lookup_->hasUsableLookupImage()) lookup_.reset();
    }
    // The backdrop has one value, so at most one of blur_ and polka_ is set; backdrop() relies on
    // both being null for a plain colour.
    if (look.backdrop == BatchLook::Backdrop::Blur)
        blur_ = std::make_shared<imaging::GaussianBlurFilter>(look.blurRadius, BatchPicture::kTexelSpacing);
    if (look.backdrop == BatchLook::Backdrop::Polka)
        polka_ = std::make_shared<imaging::PolkaDotFilter>(look.polkaWidth);
}

BatchFilters::~BatchFilters() = default;

// The lookup comes before the effect, and a lookup that yields nothing passes the photo on as it
// was. The one intensity of the look drives both steps.
graphics::ImagePtr BatchFilters::filtered(const graphics::ImagePtr& photo) const {
    if (!photo) return nullptr;
    graphics::ImagePtr p = photo;
    if (lookup_)
        if (auto looked = lookup_->imageByFilteringImage(p)) p = looked;
    return PhotoEffects::filterEffect(look_.filterCategory, look_.filterRow, look_.intensity, p);
}

graphics::ImagePtr BatchFilters::backdrop(const graphics::ImagePtr& filtered) const {
    if (!filtered) return nullptr;
    if (blur_) return imaging::filterStill(blur_, filtered);
    if (polka_) return imaging::filterStill(polka_, filtered);
    return nullptr;
}

// ---- Composition

graphics::ImagePtr BatchPicture::compose(const graphics::ImagePtr& photo, const BatchFilters& filters,
                                         const BatchSize& size) {
    if (!photo || size.pixelWidth <= 0 || size.pixelHeight <= 0) return nullptr;
    // The context is created in pixels at scale 1 and scaled afterwards, so the bitmap has exactly
    // the sides exportSize chose, with no second rounding.
    auto context = graphics::Context::create({double(size.pixelWidth), double(size.pixelHeight)}, 1);
    if (!context) return nullptr;
    // Taken back from the whole pixels, not from size.points: 1024 / 1.5 is 682.67 points, but at
    // scale 1 the bitmap is 683 high, and the fill must reach its last row.
    const Rect canvas{0, 0, size.pixelWidth / size.scale, size.pixelHeight / size.scale};
    context->scaleBy(size.scale, size.scale);
    const BatchLook& look = filters.look();
    // The colour is laid down even under a pattern, so it shows through the pattern's transparent
    // parts.
    context->setFillColor(look.colour);
    context->fillRect(canvas);
    if (look.pattern && look.backdrop == BatchLook::Backdrop::Colour) {
        // Pattern tiles keep their point size on the canvas.
        context->setFillPaint(graphics::Paint::tiled(look.pattern, size.scale));
        context->fillRect(canvas);
    }
    auto p = filters.filtered(photo);
    // Without a filtered photo there is no picture at all, and BatchExport counts the photo as
    // failed.
    if (!p) return nullptr;
    if (auto behind = filters.backdrop(p)) {
        // The restore drops the clip again before the photo itself is drawn.
        context->save();
        context->clipToRect(canvas);
        context->drawImage(*behind, aspectFill(behind->size(), canvas));
        context->restore();
    }
    // Set after the backdrop is drawn, so it applies to the photo alone.
    context->setInterpolationQuality(graphics::InterpolationQuality::High);
    context->drawImage(*p, aspectFit(p->size(), canvas));
    // The drawn picture itself, not a copy: one full-size picture at a time.
    graphics::ImagePtr out = context->image();
    context.reset();
    return out;
}

}  // namespace velta
