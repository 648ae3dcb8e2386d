/*
 * Hands a path's elements to callbacks by kind, and dashes, samples or builds paths for drawing.
 * Nothing is stored between calls and the source path is only read. The dashing and spacing
 * functions check their lengths first and leave the walking itself to the graphics library.
 */
#include "kit/Qor_points.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/PathDash.h"

namespace velta {

using foundation::Point;
using graphics::PathElement;

void Qor_forEachMove(const graphics::Path& path, const QorMoveBlock& move, const QorLineBlock& line,
                     const QorQuadBlock& quad, const QorCubicBlock& cubic, const QorCloseBlock& close) {
    for (const PathElement& e : path.elements()) {
        switch (e.type) {
        case PathElement::Type::MoveTo:
            if (move) move(e.points[0]);
            break;
        case PathElement::Type::LineTo:
            if (line) line(e.points[0]);
            break;
        case PathElement::Type::QuadCurveTo:
            if (quad) quad(e.points[0], e.points[1]);
            break;
        case PathElement::Type::CurveTo:
            if (cubic) cubic(e.points[0], e.points[1], e.points[2]);
            break;
        case PathElement::Type::Close:
            if (close) close();
            break;
        }
    }
}

graphics::Path Qor_dashedPathWithPattern(const graphics::Path& path, const std::vector<double>& pattern, double phase) {
    if (pattern.empty()) return path;
    double total = 0;
    for (double length : pattern) {
        if (!std::isfinite(length) || length < 0) return {};
        total += length;
    }
    // Finite lengths can still add up to infinity, so the sum is checked too. A pattern of {0, 0}
    // passes the loop and stops here.
    if (!(total > 0) || !std::isfinite(total)) return {};
    return graphics::dashedPath(path, pattern, phase);
}

void Qor_forEachPointAtInterval(const graphics::Path& path, double interval, const QorPointBlock& perform) {
    if (!perform || !std::isfinite(interval) || !(interval > 0)) return;
    graphics::forEachPointAtInterval(path, interval, [&](Point point, Point tangent) { perform(point, tangent); });
}

graphics::Path Qor_figureEightInRect(const foundation::Rect& rect) {
    constexpr double pi = std::numbers::pi;
    graphics::Path unit;
    // This arc ends near (0.29, 1.71) and the next starts near (1.71, 3.12), so the joining line
    // crosses the middle; closing the path draws the other diagonal. With the centres 2 sqrt(2)
    // apart, both lines touch the circles as tangents.
    unit.addArc({1, 1}, 1, pi / 4, -5 * pi / 4, false);
    unit.addArc({1, 1 + 2 * std::numbers::sqrt2}, 1, -pi / 4, 5 * pi / 4, true);
    unit.close();
    // Scaling comes before the move, so the rect's origin is not scaled: for a width of 100, x
    // from 0 to 2 becomes 0 to 100, then shifts.
    auto fit = foundation::AffineTransform::scale(rect.size.width / 2, rect.size.height / kQorFigureEightHeight)
                   .concat(foundation::AffineTransform::translation(rect.origin.x, rect.origin.y));
    return unit.transformed(fit);
}

}  // namespace velta
