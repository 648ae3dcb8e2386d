// Animated pictures: "Download", the arrow of a pack waiting to be
// downloaded, dropping into a tray while a ring turns around it.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Size;

constexpr int kDownloadFrames = 12;

void download(Context& c, Size s, int frame) {
    beginIcon(c, s, 1.8);
    double t = double(frame) / kDownloadFrames;
    // A quarter of the ring, turning once per loop.
    c.setStrokeColor(ink().withAlpha(0.25));
    ring(c, {12, 12}, 10);
    c.setStrokeColor(hex(0xdd1d5b));
    graphics::Path arc;
    double start = -M_PI / 2 + 2 * M_PI * t;
    arc.addArc({12, 12}, 10, start, start + M_PI / 2, true);
    c.strokePath(arc);
    // The arrow drops three units and comes back.
    double drop = 3 * std::sin(M_PI * t);
    c.setStrokeColor(ink());
    arrow(c, {12, 5.5 + drop}, {12, 13 + drop}, 4);
    stroke(c, {{7, 17}, {7, 18.5}, {17, 18.5}, {17, 17}});
}

}  // namespace

std::vector<PictureSpec> animatedPictures() {
    return {{"Download", {40, 40}, download, kDownloadFrames, 0.08}};
}

const PictureGroup registeredAnimatedPictures(animatedPictures);

}  // namespace pictures
