/*
 * Turns a picture by quarter turns, cuts a pixel rectangle out of it and optionally clears what
 * lies outside the inscribed ellipse. crop() checks the angle and limits the rectangle against the
 * turned size before any pixel work, then leaves turning and cutting to ImageOps.
 */
#include "platform/graphics/ImageCrop.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/Context.h"
#include "platform/graphics/ImageOps.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/FiniteGeometry.h"

namespace graphics {

using foundation::Rect;
using foundation::Size;

namespace {

// Makes everything outside the ellipse inscribed in the picture transparent.
ImagePtr clipToEllipse(const Image& picture) {
    ImagePtr out = Image::create(picture.pixelWidth(), picture.pixelHeight(), picture.scale());
    if (!out) return nullptr;
    Context ctx(out);
    Size s = out->size();
    Path ellipse;
    ellipse.addEllipse(Rect{0, 0, s.width, s.height});
    ctx.clip(ellipse);
    ctx.drawImage(picture, Rect{0, 0, s.width, s.height});
    return out;
}

}  // namespace

int ImageCrop::normalizedAngle(int angle) {
    if (angle % 90 != 0) return -1;
    // The % operator keeps the sign of its left side, hence the added 360: -90 stays -90 and then
    // becomes 270, while 450 gives 90.
    return ((angle % 360) + 360) % 360;
}

Size ImageCrop::turnedPixelSize(const Image& image, int angle) {
    double w = image.orientedPixelWidth(), h = image.orientedPixelHeight();
    int a = normalizedAngle(angle);
    if (a == 90 || a == 270) std::swap(w, h);
    return {w, h};
}

Rect ImageCrop::pixelRectWithin(const Rect& rect, Size bounds) {
    if (!isFiniteRect(rect) || !(rect.size.width > 0) || !(rect.size.height > 0)) return {};
    // The 1e-9 keeps rounding noise from adding a pixel: a right edge at 20.0000000001 stays 20,
    // while a span of 10.3 to 20.2 becomes 10 to 21.
    double x0 = std::clamp(std::floor(rect.minX() + 1e-9), 0.0, bounds.width);
    double y0 = std::clamp(std::floor(rect.minY() + 1e-9), 0.0, bounds.height);
    double x1 = std::clamp(std::ceil(rect.maxX() - 1e-9), 0.0, bounds.width);
    double y1 = std::clamp(std::ceil(rect.maxY() - 1e-9), 0.0, bounds.height);
    // A rectangle wholly outside collapses here: 120 to 150 within a width of 100 clamps to 100
    // and 100.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

ImagePtr ImageCrop::crop(const ImagePtr& image, const Rect& rect, int angle, bool circle) {
    const int turn = normalizedAngle(angle);
    if (!image || turn < 0) return nullptr;
    Rect px = pixelRectWithin(rect, turnedPixelSize(*image, turn));
    if (px.isEmpty()) return nullptr;
    ImagePtr turned = ImageOps::rotateQuarterTurns(*image, turn / 90);
    if (!turned) return nullptr;
    // The rectangle is in pixels: cut it at scale 1, then give back the scale.
    const double scale = turned->scale();
    // ImageOps::crop multiplies the rectangle by the scale, so at scale 2 a pixel edge of 100
    // would be taken as 200.
    turned->setScale(1);
    ImagePtr cut = ImageOps::crop(*turned, px);
    turned->setScale(scale);
    if (!cut) return nullptr;
    cut->setScale(scale);
    return circle ? clipToEllipse(*cut) : cut;
}

}  // namespace graphics
