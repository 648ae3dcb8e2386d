/*
 * Stamps a picture along a freehand stroke: the path is thinned to well-separated points, then
 * walked at an even interval, with one turned copy drawn at each stop. The picture's diagonal sets
 * the thinning distance, the interval and the reach, so a different picture changes all three.
 */
#include "kit/InkleDrawingPatternTool.h"

#include <cmath>

#include "kit/Qor_points.h"

namespace velta {

using foundation::Point;

graphics::Path InkleDrawingPatternTool::thinnedPath(const graphics::Path& path, double diagonal) {
    std::vector<Point> points;
    auto add = [&](Point p) { points.push_back(p); };
    Qor_forEachMove(path, add, add, [&](Point c, Point p) { add(c); add(p); },
                    [&](Point c1, Point c2, Point p) { add(c1); add(c2); add(p); }, nullptr);
    graphics::Path thinned;
    if (points.empty()) return thinned;
    Point last = points.front();
    thinned.moveTo(last);
    const float limit = static_cast<float>(diagonal);
    for (size_t i = 1; i < points.size(); ++i) {
        const float dx = static_cast<float>(points[i].x - last.x), dy = static_cast<float>(points[i].y - last.y);
        if (std::sqrt(dx * dx + dy * dy) > limit) {
            // Distance is measured from the last kept point, so many tiny steps still add up; with
            // diagonal 10, x = 0, 6, 12, 20 keeps 0 and 12.
            last = points[i];
            thinned.lineTo(last);
        }
    }
    return thinned;
}

double InkleDrawingPatternTool::drawingReach() const {
    const foundation::Size size = brushImage ? brushImage->size() : foundation::Size{};
    // A 30 x 40 picture has diagonal 50 and gives 77; without a picture the reach is 2.
    return 1.5 * std::sqrt(size.width * size.width + size.height * size.height) + 2;
}

void InkleDrawingPatternTool::drawInContext(graphics::Context& context) {
    if (!brushImage) return;
    const foundation::Size size = brushImage->size();
    const double diagonal = std::sqrt(size.width * size.width + size.height * size.height);
    const double interval = diagonal * lineSpacing * kSpacingFactor;
    if (!std::isfinite(interval) || !(interval > 0)) return;
    const graphics::Image& stamp = *brushImage;
    Qor_forEachPointAtInterval(thinnedPath(path_, diagonal), interval, [&](Point p, Point v) {
        context.save();
        context.translate(p.x, p.y);
        // The picture's centre goes to the origin first, then it is turned, then moved to p, the
        // reverse of the call order.
        context.concat({v.x, v.y, -v.y, v.x, 0, 0});
        context.translate(-size.width / 2, -size.height / 2);
        context.drawImage(stamp, {0, 0, size.width, size.height});
        context.restore();
    });
}

}  // namespace velta
