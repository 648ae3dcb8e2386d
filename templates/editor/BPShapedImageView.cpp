/*
 * Decides whether a touch lands on the visible part of a picture by reading the alpha of the pixel
 * under it. setup copies the mask into the tested picture and clears the remembered answer, so it
 * must run again whenever the mask changes. pointInside then checks the bounds, the remembered
 * point and finally the pixel, through isAlphaVisibleAtPoint and colorAtPixel.
 */
#include "templates/editor/BPShapedImageView.h"

#include <cmath>
#include <limits>

#include "platform/foundation/Log.h"

namespace velta {

BPShapedImageView::BPShapedImageView(foundation::Rect frame) : ui::View(frame) { setup(); }

void BPShapedImageView::setup() {
    updateImageCacheForCurrentState();
    resetHitTestCache();
}

void BPShapedImageView::resetHitTestCache() {
    // This is the smallest positive normal double, not the most negative one, so a real touch,
    // even at 0, 0, will practically not match it.
    double tiny = std::numeric_limits<double>::min();
    previousTouchPoint_ = {tiny, tiny};
    previousTouchHitTestResponse_ = false;
}

bool BPShapedImageView::pointInside(foundation::Point point, const ui::Event* event) const {
    if (!ui::View::pointInside(point, event)) return false;
    if (point.x == previousTouchPoint_.x && point.y == previousTouchPoint_.y) return previousTouchHitTestResponse_;
    previousTouchPoint_ = point;
    bool hit;
    if (!buttonImage && !buttonBackground) {
        hit = true;
    } else if (ImageMasking) {
        // With a mask set, buttonBackground has no say in the answer.
        hit = isAlphaVisibleAtPoint(point, buttonImage);
    } else if (buttonImage && buttonBackground) {
        hit = isAlphaVisibleAtPoint(point, buttonImage) || isAlphaVisibleAtPoint(point, buttonBackground);
    } else {
        hit = isAlphaVisibleAtPoint(point, buttonImage ? buttonImage : buttonBackground);
    }
    previousTouchHitTestResponse_ = hit;
    foundation::logLine(hit ? "Hit" : "NotHit");
    return hit;
}

bool BPShapedImageView::isAlphaVisibleAtPoint(foundation::Point point, const graphics::ImagePtr& picture) const {
    if (!picture) return false;
    // The point is mapped by the tested picture's size, as the mask is.
    auto reference = buttonImage ? buttonImage->size() : picture->size();
    auto b = bounds().size;
    // Scales view points to picture points: at x 30 in a view 100 wide, a picture 200 wide is read
    // at 60.
    point.x *= b.width != 0 ? reference.width / b.width : 1;
    point.y *= b.height != 0 ? reference.height / b.height : 1;
    auto colour = colorAtPixel(*picture, point);
    float alpha = colour ? float(colour->a) : 0.0f;
    return alpha >= kAlphaVisibleThreshold;
}

std::optional<graphics::Color> colorAtPixel(const graphics::Image& picture, foundation::Point point) {
    auto size = picture.size();
    // Written as a negated whole so that NaN coordinates are rejected too.
    if (!(point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height)) return std::nullopt;
    auto upright = picture.normalizedOrientation();
    // A null result means the picture is used as it is; the local keeps a converted one alive
    // while source refers to it.
    const graphics::Image& source = upright ? *upright : picture;
    int x = int(std::trunc(point.x * source.scale())), y = int(std::trunc(point.y * source.scale()));
    if (x < 0 || y < 0 || x >= source.pixelWidth() || y >= source.pixelHeight()) return std::nullopt;
    // Alpha is in the top byte, then red, green and blue: 0x80FF0000 gives alpha 128 / 255, about
    // 0.5, and full red.
    uint32_t px = source.row(y)[x];
    return graphics::Color::rgba((px >> 16 & 255) / 255.0, (px >> 8 & 255) / 255.0, (px & 255) / 255.0,
                                 (px >> 24 & 255) / 255.0);
}

}  // namespace velta
