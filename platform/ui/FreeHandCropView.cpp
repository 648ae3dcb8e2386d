/*
 * Records touch points as a lasso, strokes it and cuts the picture under it out of an image view.
 * points_ is the source and path_ is derived from it: a move appends to both, while other changes
 * to the points go through rebuildPath(). tracking_ is true from touch-down to lift or cancel, and
 * moves and lifts outside that span are ignored.
 */
#include "platform/ui/FreeHandCropView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/ui/ImageView.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

FreeHandCropView::FreeHandCropView(Rect frame) : View(frame) {
    setBackgroundColor(graphics::Color::clear());
}

void FreeHandCropView::clear() {
    points_.clear();
    path_ = {};
    tracking_ = false;
    setNeedsDisplay();
}

void FreeHandCropView::setPoints(std::vector<Point> points) {
    // Ends a drag in progress, so its remaining moves cannot add to the points set here.
    tracking_ = false;
    points_ = std::move(points);
    rebuildPath();
}

void FreeHandCropView::rebuildPath() {
    path_ = {};
    if (points_.empty()) return;
    path_.moveTo(points_.front());
    for (size_t i = 1; i < points_.size(); ++i) path_.lineTo(points_[i]);
    setNeedsDisplay();
}

bool FreeHandCropView::enclosesCutOut() const {
    if (points_.size() < 3) return false;
    const Rect box = path_.bounds();
    // Both tests are needed: a straight diagonal stroke has a large box but encloses almost no
    // area.
    return box.width() >= kMinimumSide && box.height() >= kMinimumSide &&
           enclosedArea(points_) >= kMinimumSide * kMinimumSide;
}

graphics::ImagePtr FreeHandCropView::cutOut(const ImageView& imageView, double scale) const {
    const auto& picture = imageView.image();
    // Written as !(scale > 0) so that NaN is refused along with zero and negative scales.
    if (!picture || !enclosesCutOut() || !(scale > 0)) return nullptr;
    const Rect box = path_.bounds();
    auto canvas = graphics::Context::create(box.size, scale);
    if (!canvas) return nullptr;
    // Puts the box's top left corner at the canvas origin, so the clip and the picture can both be
    // given in this view's coordinates.
    canvas->translate(-box.minX(), -box.minY());
    // A copy is closed, because path_ itself stays open for stroking and for further moves.
    graphics::Path closed = path_;
    closed.close();
    canvas->clip(closed);
    // The image view shares this view's frame in their common superview.
    const Rect place = imageView.convertRectTo(imageView.bounds(), this);
    canvas->drawImage(*picture, place);
    graphics::ImagePtr out = canvas->image();
    canvas.reset();  // flushes the drawing into `out`
    out->setScale(1);
    return out;
}

std::vector<Point> FreeHandCropView::smoothedPoints(const std::vector<Point>& points, int steps) {
    if (points.size() < 4 || steps < 1) return points;
    const size_t n = points.size();
    std::vector<Point> out;
    // Each of the n - 1 gaps gives `steps` points, and the last point is added once: 5 points at
    // 50 steps make 201.
    out.reserve((n - 1) * static_cast<size_t>(steps) + 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Point p0 = points[i == 0 ? 0 : i - 1];
        const Point p1 = points[i];
        const Point p2 = points[i + 1];
        const Point p3 = points[std::min(i + 2, n - 1)];
        out.push_back(p1);
        for (int s = 1; s < steps; ++s) {
            const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
            // Gives b at t = 0 and c at t = 1, so the curve passes through the recorded points.
            // For 0, 0, 10, 10 at t = 0.5 it gives 0.5 * (5 + 7.5 - 2.5) = 5.
            auto at = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(points.back());
    return out;
}

double FreeHandCropView::enclosedArea(const std::vector<Point>& points) {
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point to the first. A square of side 2 sums to 8, which halves
        // to 4.
        const Point a = points[i], b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    // The sign of the sum depends on the direction of drawing, which does not matter here.
    return std::fabs(twice) / 2;
}

void FreeHandCropView::draw(graphics::Context& context, const Rect& rect) {
    View::draw(context, rect);
    if (path_.isEmpty()) return;
    context.save();
    context.setStrokeColor(lineColor_);
    context.setLineWidth(lineWidth_);
    context.setLineCap(graphics::LineCap::Round);
    context.setLineJoin(graphics::LineJoin::Round);
    context.strokePath(path_);
    context.restore();
}

void FreeHandCropView::touchesBegan(const TouchSet& touches, const Event&) {
    // A second finger put down during a drag does not restart the lasso.
    if (touches.empty() || tracking_) return;
    const Point p = touches.front()->locationIn(this);
    tracking_ = true;
    points_ = {p};
    rebuildPath();
    if (auto d = delegate_.lock()) d->freeHandCropViewDidBegin(*this, p);
}

void FreeHandCropView::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty() || !tracking_) return;
    const Point p = touches.front()->locationIn(this);
    // Moves outside are dropped, so a finger that leaves and returns is joined by a straight line
    // between its last and next inside points.
    if (!bounds().contains(p)) return;
    points_.push_back(p);
    path_.lineTo(p);
    setNeedsDisplay();
    if (auto d = delegate_.lock()) d->freeHandCropViewDidMove(*this, p);
}

void FreeHandCropView::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.empty() || !tracking_) return;
    finish(touches.front()->locationIn(this));
}

void FreeHandCropView::touchesCancelled(const TouchSet& touches, const Event&) {
    if (!tracking_) return;
    // A cancelled touch keeps the lasso and ends it like a lift; with no touch given, the last
    // recorded point is reported.
    finish(touches.empty() ? (points_.empty() ? Point{} : points_.back()) : touches.front()->locationIn(this));
}

// The lift point is reported to the delegate but not added to the lasso. Tracking is off and the
// path rebuilt before that call, so the delegate sees the smoothed lasso.
void FreeHandCropView::finish(Point point) {
    tracking_ = false;
    points_ = smoothedPoints(points_, kSmoothingSteps);
    rebuildPath();
    if (auto d = delegate_.lock()) d->freeHandCropViewDidEnd(*this, point);
}

}  // namespace ui
