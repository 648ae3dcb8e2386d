/*
 * Keeps a crop rectangle in pixels of the turned picture and reshapes it by assignment, ratio,
 * drag, quarter turn and reset. setRect(), fitted(), whole-box moves and locked drags finish in
 * inside(), while dragFree() limits each edge as it moves. rect_ is meaningful only for the
 * current angle_, so rotate() and reset() change the two together.
 */
#include "platform/ui/CropBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

bool finite(double v) { return std::isfinite(v); }
bool finite(const Rect& r) {
    return finite(r.origin.x) && finite(r.origin.y) && finite(r.size.width) && finite(r.size.height);
}
Point centre(const Rect& r) { return {r.midX(), r.midY()}; }

}  // namespace

CropBox::CropBox(Size pixelSize) {
    if (pixelSize.width > 0 && pixelSize.height > 0 && finite(pixelSize.width) && finite(pixelSize.height))
        picture_ = pixelSize;
    rect_ = {0, 0, picture_.width, picture_.height};
}

Size CropBox::turnedSize() const {
    return angle_ % 180 == 0 ? picture_ : Size{picture_.height, picture_.width};
}

// Capped at the picture's side so that the lower bound given to std::clamp never exceeds the upper
// one on a picture smaller than the minimum.
double CropBox::minWidth() const { return std::min(minimum_, turnedSize().width); }
double CropBox::minHeight() const { return std::min(minimum_, turnedSize().height); }

// The negated test also turns away NaN. Running the current box through setRect() again makes a
// box that is now too small grow at once.
void CropBox::setMinimumSide(double pixels) {
    if (!(pixels > 0) || !finite(pixels)) return;
    minimum_ = pixels;
    setRect(rect_);
}

// Size is limited before origin, because the origin's upper bound depends on the final size. In a
// picture 200 wide, a box at x 180 with width 50 moves to x 150.
Rect CropBox::inside(Rect r) const {
    Size t = turnedSize();
    r.size.width = std::clamp(r.size.width, minWidth(), t.width);
    r.size.height = std::clamp(r.size.height, minHeight(), t.height);
    r.origin.x = std::clamp(r.origin.x, 0.0, t.width - r.size.width);
    r.origin.y = std::clamp(r.origin.y, 0.0, t.height - r.size.height);
    return r;
}

void CropBox::setRect(const Rect& rect) {
    if (!finite(rect)) return;
    Size t = turnedSize();
    double x0 = std::clamp(rect.minX(), 0.0, t.width), x1 = std::clamp(rect.maxX(), 0.0, t.width);
    double y0 = std::clamp(rect.minY(), 0.0, t.height), y1 = std::clamp(rect.maxY(), 0.0, t.height);
    // With a width of 100 and a minimum of 20, edges 95 and 130 are cut to 95 and 100, grow about
    // 97.5 to 87.5 and 107.5, and inside() then shifts them to 80 and 100.
    Rect r{x0, y0, x1 - x0, y1 - y0};
    // Too small: grow about its centre, then keep it inside.
    if (r.size.width < minWidth()) r = {r.midX() - minWidth() / 2, r.origin.y, minWidth(), r.size.height};
    if (r.size.height < minHeight()) r = {r.origin.x, r.midY() - minHeight() / 2, r.size.width, minHeight()};
    rect_ = inside(r);
}

Rect CropBox::pixelRect() const {
    Size t = turnedSize();
    // Rounds both edges but keeps at least one pixel between them: 4.2 to 4.4 becomes 4 to 5. At
    // the far limit there is no room to go up, so with a limit of 10, 9.8 to 10 becomes 9 to 10.
    auto span = [](double lo, double hi, double limit) {
        double a = std::clamp(std::round(lo), 0.0, limit), b = std::clamp(std::round(hi), 0.0, limit);
        if (b <= a) {
            if (a + 1 <= limit) b = a + 1;
            else a = std::max(0.0, b - 1);
        }
        return std::pair{a, b};
    };
    auto [x0, x1] = span(rect_.minX(), rect_.maxX(), t.width);
    auto [y0, y1] = span(rect_.minY(), rect_.maxY(), t.height);
    if (t.width <= 0 || t.height <= 0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect CropBox::fitted(double ratio, Point center) const {
    Size t = turnedSize();
    // The picture's tighter side decides: in 400x300, ratio 1 gives 300x300 and 16:9 gives
    // 400x225.
    Size s = t.width / t.height > ratio ? Size{t.height * ratio, t.height} : Size{t.width, t.width / ratio};
    return inside({center.x - s.width / 2, center.y - s.height / 2, s.width, s.height});
}

void CropBox::setAspectRatio(Size ratio) {
    Size t = turnedSize();
    if (t.width <= 0 || t.height <= 0) return;
    double r;
    // Only a size with both sides zero selects the picture's proportions; one zero side leaves the
    // box unchanged. The quotient is tested too, since two finite sides can still divide to
    // infinity or to zero.
    if (ratio.width == 0 && ratio.height == 0) r = t.width / t.height;
    else if (ratio.width > 0 && ratio.height > 0 && finite(ratio.width / ratio.height) && ratio.width / ratio.height > 0)
        r = ratio.width / ratio.height;
    else return;
    rect_ = fitted(r, centre(rect_));
}

void CropBox::drag(unsigned edges, Point delta) {
    if (!finite(delta.x) || !finite(delta.y) || picture_.width <= 0) return;
    // Unknown bits are dropped, and Left wins over Right and Top over Bottom, so the helpers see
    // at most one held edge per axis. A mask left with no known bits acts as Move.
    edges &= Left | Top | Right | Bottom;
    if ((edges & Left) && (edges & Right)) edges &= ~unsigned(Right);
    if ((edges & Top) && (edges & Bottom)) edges &= ~unsigned(Bottom);
    if (edges == Move) {
        rect_ = inside({rect_.origin.x + delta.x, rect_.origin.y + delta.y, rect_.size.width, rect_.size.height});
    } else if (locked_) {
        dragLocked(edges, delta);
    } else {
        dragFree(edges, delta);
    }
}

void CropBox::dragFree(unsigned edges, Point delta) {
    Size t = turnedSize();
    double x0 = rect_.minX(), x1 = rect_.maxX(), y0 = rect_.minY(), y1 = rect_.maxY();
    // A held edge stops at the picture's border on one side and at the minimum distance from its
    // opposite edge on the other. With edges at 10 and 50 and a minimum of 20, moving the left one
    // by 40 stops it at 30.
    if (edges & Left) x0 = std::clamp(x0 + delta.x, 0.0, x1 - minWidth());
    if (edges & Right) x1 = std::clamp(x1 + delta.x, x0 + minWidth(), t.width);
    if (edges & Top) y0 = std::clamp(y0 + delta.y, 0.0, y1 - minHeight());
    if (edges & Bottom) y1 = std::clamp(y1 + delta.y, y0 + minHeight(), t.height);
    rect_ = {x0, y0, x1 - x0, y1 - y0};
}

void CropBox::dragLocked(unsigned edges, Point delta) {
    Size t = turnedSize();
    const Rect r = rect_;
    const double ratio = r.size.width / r.size.height;
    const bool horizontal = edges & (Left | Right), vertical = edges & (Top | Bottom);
    // Signed so that a positive value means outward, whichever edge is held.
    const double dw = (edges & Right) ? delta.x : -delta.x;
    const double dh = (edges & Bottom) ? delta.y : -delta.y;
    double w, h;
    // Changes are compared relative to each side. Pulling the bottom right corner of a 200x100 box
    // by (20, 20) is 10% against 20%, so height leads and the box becomes 240x120.
    if (horizontal && (!vertical || std::abs(dw) / r.size.width >= std::abs(dh) / r.size.height)) {
        w = r.size.width + dw;
        h = w / ratio;
    } else {
        h = r.size.height + dh;
        w = h * ratio;
    }
    // Dragged past the far edge: start from a speck of the same shape.
    if (!(w > 0) || !(h > 0)) h = 1e-9, w = h * ratio;
    // Room from the edges that stay put; an edge alone may use the whole
    // other side, since the box grows about its centre there.
    double roomW = !horizontal ? t.width : (edges & Right) ? t.width - r.minX() : r.maxX();
    double roomH = !vertical ? t.height : (edges & Bottom) ? t.height - r.minY() : r.maxY();
    double grow = std::max({1.0, minWidth() / w, minHeight() / h});
    w *= grow, h *= grow;
    // One factor for both sides keeps the shape: 300x150 with room for 240x200 is scaled by 0.8 to
    // 240x120.
    double shrink = std::min({1.0, roomW / w, roomH / h});
    w *= shrink, h *= shrink;
    double x = !horizontal ? r.midX() - w / 2 : (edges & Right) ? r.minX() : r.maxX() - w;
    double y = !vertical ? r.midY() - h / 2 : (edges & Bottom) ? r.minY() : r.maxY() - h;
    rect_ = inside({x, y, w, h});
}

void CropBox::rotate(bool clockwise) {
    // Taken before angle_ changes, because the mapping needs the old turned size. In 400x300, the
    // box (10, 20, 100x50) turned clockwise lands at (230, 10, 50x100).
    Size t = turnedSize();
    const Rect r = rect_;
    rect_ = clockwise ? Rect{t.height - r.maxY(), r.minX(), r.size.height, r.size.width}
                      : Rect{r.minY(), t.width - r.maxX(), r.size.height, r.size.width};
    // Adding 270 instead of subtracting 90 keeps the angle from going negative.
    angle_ = (angle_ + (clockwise ? 90 : 270)) % 360;
}

void CropBox::reset(bool keepRatio) {
    // Read before the box is overwritten, then inverted if the picture lies on its side: a 50x100
    // box at 90 degrees is 2:1 once upright. angle_ must be 0 before fitted() runs, as that
    // measures the turned picture.
    double ratio = rect_.size.width / rect_.size.height;
    if (angle_ % 180 != 0) ratio = 1 / ratio;
    angle_ = 0;
    rect_ = {0, 0, picture_.width, picture_.height};
    if (keepRatio && ratio > 0 && finite(ratio))
        rect_ = fitted(ratio, {picture_.width / 2, picture_.height / 2});
}

}  // namespace ui
