#include "kit/InkleDrawingFreehandTool.h"

#include <algorithm>

namespace velta {

using foundation::Point;

static Point midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

foundation::Rect InkleDrawingFreehandTool::addPathPreviousPreviousPoint(Point previousPrevious, Point previous,
                                                                        Point current) {
    const Point start = midpoint(previousPrevious, previous);
    const Point end = midpoint(previous, current);
    path_.moveTo(start);
    path_.quadCurveTo(previous, end);
    const double minX = std::min({start.x, previous.x, end.x}), maxX = std::max({start.x, previous.x, end.x});
    const double minY = std::min({start.y, previous.y, end.y}), maxY = std::max({start.y, previous.y, end.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace velta
