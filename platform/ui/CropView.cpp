/*
 * Shows the picture with its crop box and turns one finger's movement into CropBox drags. The box
 * is kept in picture pixels; pictureRect(), pointsPerPixel() and boxRect() derive its place in
 * view points afresh on each call, so they follow the current bounds, insets and angle. Code that
 * changes the box from outside must call boxDidChange() afterwards to update the minimum size and
 * redraw.
 */
#include "platform/ui/CropView.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/graphics/Context.h"
#include "platform/graphics/ImageOps.h"

namespace ui {

using foundation::EdgeInsets;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Uses the oriented size, so the box's axes match the picture as displayed. No image gives an
// empty size, and then there is nothing to draw or hold.
Size pixelSize(const graphics::ImagePtr& image) {
    if (!image) return {};
    return {double(image->orientedPixelWidth()), double(image->orientedPixelHeight())};
}

}  // namespace

CropView::CropView(graphics::ImagePtr image, Rect frame)
    : View(frame), image_(std::move(image)), box_(pixelSize(image_)) {
    setClipsToBounds(true);
    updateMinimum();
}

void CropView::setContentInsets(EdgeInsets insets) {
    insets_ = insets;
    // Insets change the area left for the picture and so the scale the minimum is computed from.
    updateMinimum();
    setNeedsDisplay();
}

Rect CropView::pictureRect() const {
    Size t = box_.turnedSize();
    Rect area{insets_.left, insets_.top, bounds().width() - insets_.left - insets_.right,
              bounds().height() - insets_.top - insets_.bottom};
    // The empty rectangle makes pointsPerPixel() return 0, which updateMinimum() and
    // touchesMoved() test before dividing by it.
    if (t.width <= 0 || t.height <= 0 || area.size.width <= 0 || area.size.height <= 0)
        return {area.midX(), area.midY(), 0, 0};
    // The smaller scale lets the whole picture fit: 4000x3000 in a 400x400 area gives 0.1, so it
    // is shown at 400x300 with 50 points free above and below.
    double k = std::min(area.size.width / t.width, area.size.height / t.height);
    Size s{t.width * k, t.height * k};
    return {area.midX() - s.width / 2, area.midY() - s.height / 2, s.width, s.height};
}

double CropView::pointsPerPixel() const {
    Size t = box_.turnedSize();
    return t.width > 0 ? pictureRect().size.width / t.width : 0;
}

Rect CropView::boxRect() const {
    Rect p = pictureRect(), b = box_.rect();
    double k = pointsPerPixel();
    // Picture pixels are scaled, then offset by the picture's corner: at 0.1 with the picture at
    // (0, 50), the pixel (1000, 500) lies at (100, 100).
    return {p.origin.x + b.origin.x * k, p.origin.y + b.origin.y * k, b.size.width * k, b.size.height * k};
}

std::optional<unsigned> CropView::edgesAt(Point p) const {
    Rect b = boxRect();
    if (b.isEmpty()) return std::nullopt;
    const double r = handleReach;
    if (p.x < b.minX() - r || p.x > b.maxX() + r || p.y < b.minY() - r || p.y > b.maxY() + r) return std::nullopt;
    // Within reach of an edge it is held (the nearer of a pair on a small box).
    auto nearer = [r](double v, double lo, double hi, unsigned low, unsigned high) -> unsigned {
        double dl = std::abs(v - lo), dh = std::abs(v - hi);
        if (dl > r && dh > r) return 0;
        return dl <= dh ? low : high;
    };
    // The axes are judged separately and combined, so a touch near both the left and top edges
    // holds that corner.
    unsigned edges = nearer(p.x, b.minX(), b.maxX(), CropBox::Left, CropBox::Right) |
                     nearer(p.y, b.minY(), b.maxY(), CropBox::Top, CropBox::Bottom);
    // A touch outside the box but within reach has already matched an edge, so Move arises only
    // inside the box.
    return edges ? edges : unsigned(CropBox::Move);
}

void CropView::updateMinimum() {
    double k = pointsPerPixel();
    // Turns a minimum in points into pixels, so the box stays large enough to hold at different
    // scales: at 0.1, each point needs 10 pixels. The setter may enlarge the current box at once.
    if (k > 0) box_.setMinimumSide(std::max(1.0, minimumBoxPoints / k));
}

void CropView::boxDidChange() {
    updateMinimum();
    setNeedsDisplay();
}

void CropView::rotate(bool clockwise) {
    box_.rotate(clockwise);
    // A quarter turn swaps the picture's sides, which can change the scale and with it the
    // minimum. onBoxChanged is not called here.
    boxDidChange();
}

const graphics::ImagePtr& CropView::turnedImage() const {
    // The turned picture is cached, so redrawing during a drag does not rotate it again. It is
    // always made from image_, never from an earlier turned copy.
    if (image_ && turnedAngle_ != box_.angle()) {
        turned_ = box_.angle() == 0 ? image_ : graphics::ImageOps::rotateQuarterTurns(*image_, box_.angle() / 90);
        turnedAngle_ = box_.angle();
    }
    return turned_;
}

void CropView::draw(graphics::Context& context, const Rect&) {
    Rect picture = pictureRect();
    if (picture.isEmpty()) return;
    if (const auto& shown = turnedImage()) context.drawImage(*shown, picture);
    Rect b = boxRect();
    // Dim the picture around the box.
    context.setFillColor(graphics::Color::rgba(0, 0, 0, 0.6));
    // Four strips that do not overlap: the upper and lower ones span the picture's width, the side
    // ones only the box's height. An overlap would be dimmed twice, as the fill is translucent.
    context.fillRect({picture.minX(), picture.minY(), picture.width(), b.minY() - picture.minY()});
    context.fillRect({picture.minX(), b.maxY(), picture.width(), picture.maxY() - b.maxY()});
    context.fillRect({picture.minX(), b.minY(), b.minX() - picture.minX(), b.height()});
    context.fillRect({b.maxX(), b.minY(), picture.maxX() - b.maxX(), b.height()});
    drawFrame(context, b);
}

void CropView::drawFrame(graphics::Context& context, const Rect& b) const {
    context.setStrokeColor(graphics::Color::whiteColor());
    if (isDragging()) {  // the rule of thirds while a finger works
        context.setStrokeColor(graphics::Color::white(1, 0.5));
        context.setLineWidth(0.5);
        for (int i = 1; i < 3; ++i) {
            context.strokeLine({b.minX() + b.width() * i / 3, b.minY()}, {b.minX() + b.width() * i / 3, b.maxY()});
            context.strokeLine({b.minX(), b.minY() + b.height() * i / 3}, {b.maxX(), b.minY() + b.height() * i / 3});
        }
        context.setStrokeColor(graphics::Color::whiteColor());
    }
    context.setLineWidth(1);
    // The half-point inset keeps the 1-point line, which is centred on its path, within the box.
    context.strokeRect({b.minX() + 0.5, b.minY() + 0.5, b.width() - 1, b.height() - 1});
    // Corner marks just outside the box.
    context.setFillColor(graphics::Color::whiteColor());
    // Limited to half of each side so that marks from neighbouring corners do not run past each
    // other on a small box.
    const double len = std::min({20.0, b.width() / 2, b.height() / 2}), t = 3;
    // The signs point from each corner towards the inside of the box. For a top left corner at
    // (100, 100) and a length of 20, the bars are (97, 97, 23x3) and (97, 97, 3x23).
    for (auto [x, y, sx, sy] : {std::tuple{b.minX(), b.minY(), 1, 1}, std::tuple{b.maxX(), b.minY(), -1, 1},
                                std::tuple{b.minX(), b.maxY(), 1, -1}, std::tuple{b.maxX(), b.maxY(), -1, -1}}) {
        double ox = sx > 0 ? x - t : x, oy = sy > 0 ? y - t : y;
        context.fillRect({sx > 0 ? x - t : x - len, oy, len + t, t});
        context.fillRect({ox, sy > 0 ? y - t : y - len, t, len + t});
    }
}

void CropView::touchesBegan(const TouchSet& touches, const Event&) {
    // While one finger holds the box, further touches are ignored.
    if (touch_ >= 0 || touches.empty()) return;
    const TouchPtr& t = touches.front();
    auto edges = edgesAt(t->locationIn(this));
    if (!edges) return;
    touch_ = t->identifier();
    edges_ = *edges;
    start_ = t->locationIn(this);
    // Kept because each move is computed from the box as it was when the drag began.
    startRect_ = box_.rect();
    setNeedsDisplay();
}

void CropView::touchesMoved(const TouchSet& touches, const Event&) {
    double k = pointsPerPixel();
    for (const TouchPtr& t : touches) {
        if (t->identifier() != touch_ || k <= 0) continue;
        Point p = t->locationIn(this);
        // Going back to the starting box and applying the whole distance stops limits from adding
        // up. If the finger goes 50 points past the place where the box stops, it must come back
        // those 50 before the box moves again.
        box_.setRect(startRect_);
        // Divided by the scale to get pixels: 10 points at 0.1 are 100 pixels.
        box_.drag(edges_, {(p.x - start_.x) / k, (p.y - start_.y) / k});
        setNeedsDisplay();
        if (onBoxChanged) onBoxChanged();
    }
}

void CropView::touchesEnded(const TouchSet& touches, const Event&) {
    for (const TouchPtr& t : touches)
        if (t->identifier() == touch_) {
            // Only the hold ends; the box stays where the last move put it.
            touch_ = -1;
            setNeedsDisplay();
        }
}

// A cancelled touch also keeps the box as dragged and does not restore startRect_.
void CropView::touchesCancelled(const TouchSet& touches, const Event& event) { touchesEnded(touches, event); }

}  // namespace ui
