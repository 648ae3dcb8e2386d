/*
 * Computes where stickers sit on the camera view and draws them into the full-size shot.
 * fixedOverlayFrame and faceSticker work in view coordinates, while burn scales view coordinates
 * to shot pixels and repeats each transform about the sticker's centre.
 */
#include "input/SelfieStickerPlacement.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/Context.h"

namespace velta {

namespace {

double aspectHeight(double width, foundation::Size picture) {
    // A picture without width gives height 0 instead of a division by zero.
    return picture.width > 0 ? width * picture.height / picture.width : 0;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

foundation::Rect SelfieStickerPlacement::fixedOverlayFrame(foundation::Size view, double widthScale,
                                                           foundation::Point position, foundation::Size picture) {
    const double width = view.width * widthScale;
    const double height = aspectHeight(width, picture);
    // For a 400 x 600 view, widthScale 0.5, position (0.5, 0.25) and a 200 x 100 picture, the size
    // is 200 x 100 and the origin (200 - 100, 150 - 50) = (100, 100).
    return {position.x * view.width - width / 2, position.y * view.height - height / 2, width, height};
}

double SelfieStickerPlacement::distanceFrom(foundation::Point a, foundation::Point b) {
    return static_cast<float>(std::hypot(a.x - b.x, a.y - b.y));
}

StickerPlacement SelfieStickerPlacement::faceSticker(const imaging::Face& face, foundation::Size frame,
                                                     foundation::Size view, double widthScale,
                                                     foundation::Size picture, bool flipX) {
    const double xs = frame.width > 0 ? view.width / frame.width : 0;
    const double ys = frame.height > 0 ? view.height / frame.height : 0;
    const auto& l = face.leftEyePosition;
    const auto& r = face.rightEyePosition;
    StickerPlacement out;
    // With a 1000 x 2000 frame on a 500 x 1000 view, eyes at (300, 800) and (500, 800) give centre
    // (200, 400) and eye distance 100; flipX moves the centre to x = 300.
    out.center = {xs * (l.x + r.x) / 2, ys * (l.y + r.y) / 2};
    if (flipX) out.center.x = view.width - out.center.x;
    const double eyes = distanceFrom({xs * l.x, ys * l.y}, {xs * r.x, ys * r.y});
    out.size.width = eyes * widthScale;
    out.size.height = aspectHeight(out.size.width, picture);
    // The narrowing comes first so that it acts along the sticker's own width; a yaw of 60 degrees
    // halves it.
    out.transform = foundation::AffineTransform::scale(std::cos(radians(face.yaw)), 1)
                        .concat(foundation::AffineTransform::rotation(-radians(face.roll)));
    return out;
}

graphics::ImagePtr SelfieStickerPlacement::burn(const graphics::ImagePtr& shot, foundation::Size view,
                                                const std::vector<BurntSticker>& stickers) {
    if (!shot) return nullptr;
    const double w = shot->pixelWidth(), h = shot->pixelHeight();
    // The canvas is in pixels at scale 1, so the coordinates below are shot pixels.
    auto context = graphics::Context::create({w, h}, 1, false);
    if (!context) return nullptr;
    context->drawImage(*shot, {0, 0, w, h});
    const double sx = view.width > 0 ? w / view.width : 1;
    const double sy = view.height > 0 ? h / view.height : 1;
    for (const auto& s : stickers) {
        if (!s.picture) continue;
        const auto& f = s.frame;
        const double cx = sx * f.origin.x + sx * f.size.width / 2;
        const double cy = sy * f.origin.y + sy * f.size.height / 2;
        context->save();
        // Moving the centre to the origin and back makes the transform turn the sticker in place.
        context->translate(cx, cy);
        context->concat(s.transform);
        context->translate(-cx, -cy);
        // The bounds size is used, not the frame size, because the frame already includes the
        // transform. With sx = 2, frame x 10, frame width 60 and bounds width 40, the picture
        // starts at 20 + (120 - 80) / 2 = 40 and is 80 wide.
        context->drawImage(*s.picture, {sx * f.origin.x + (sx * f.size.width - sx * s.boundsSize.width) / 2,
                                        sy * f.origin.y + (sy * f.size.height - sy * s.boundsSize.height) / 2,
                                        sx * s.boundsSize.width, sy * s.boundsSize.height});
        context->restore();
    }
    return context->makeImage();
}

}  // namespace velta
