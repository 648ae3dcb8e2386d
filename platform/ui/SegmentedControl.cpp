/*
 * Keeps an ordered row of segments, each showing a title or an image, plus the index of the
 * selected one, and turns a lifted touch into a selection change. Touch handling and drawing both
 * divide the bounds into equal widths, so what is hit matches what is seen. Edits to the row
 * adjust the stored index so that it stays on the same segment or falls back to kNoSegment. Only
 * endTracking sends ValueChanged; changes made through the setters just request a redraw.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewMask.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

SegmentedControl::SegmentedControl(std::vector<std::string> titles, Rect frame) : Control(frame) {
    for (auto& t : titles) segments_.push_back({std::move(t), nullptr, true});
}

void SegmentedControl::insert(Segment segment, int index) {
    // Out-of-range positions are pulled in rather than rejected: with 3 segments, -1 inserts at
    // the front and 99 appends.
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, std::move(segment));
    // Inserting at or before the selection pushes it right: selected 1, insert at 1, gives 2.
    // kNoSegment (-1) is below any clamped index, so it stays put.
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegment(const std::string& title, int index) { insert({title, nullptr, true}, index); }

void SegmentedControl::insertSegment(graphics::ImagePtr image, int index) { insert({{}, std::move(image), true}, index); }

void SegmentedControl::removeSegment(int index) {
    if (!valid(index)) return;
    segments_.erase(segments_.begin() + index);
    // Removing the selected segment selects no neighbour; removing an earlier one shifts the index
    // down, so selected 2 becomes 1.
    if (selected_ == index) selected_ = kNoSegment;
    else if (selected_ > index) --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegment(int index) const { return valid(index) ? segments_[index].title : ""; }

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (!valid(index)) return;
    segments_[index].title = title;
    // draw prefers an image over a title, so one left here would hide the new title.
    segments_[index].image = nullptr;
    setNeedsDisplay();
}

graphics::ImagePtr SegmentedControl::imageForSegment(int index) const {
    return valid(index) ? segments_[index].image : nullptr;
}

void SegmentedControl::setImage(graphics::ImagePtr image, int index) {
    if (!valid(index)) return;
    segments_[index].image = std::move(image);
    segments_[index].title.clear();
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegment(int index) const { return valid(index) && segments_[index].enabled; }

void SegmentedControl::setEnabledForSegment(bool enabled, int index) {
    if (!valid(index)) return;
    segments_[index].enabled = enabled;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = valid(index) ? index : kNoSegment;
    setNeedsDisplay();
}

Rect SegmentedControl::segmentFrame(int index) const {
    if (!valid(index)) return {};
    Rect b = bounds();
    double w = b.width() / numberOfSegments();
    return {b.minX() + index * w, b.minY(), w, b.height()};
}

int SegmentedControl::segmentAt(Point p) const {
    // The empty check also keeps the clamp below valid, since its upper limit would be -1 with no
    // segments.
    if (!bounds().contains(p) || segments_.empty()) return kNoSegment;
    int i = int((p.x - bounds().minX()) / (bounds().width() / numberOfSegments()));
    // Guards against rounding near the right edge yielding an index equal to the count.
    return std::clamp(i, 0, numberOfSegments() - 1);
}

void SegmentedControl::endTracking(const Touch& touch) {
    // The lift point decides, so a touch that slides to another segment picks that one.
    int index = segmentAt(touch.locationIn(this));
    if (index == kNoSegment || !segments_[index].enabled) return;
    if (momentary_) {
        sendActions(ValueChanged);
        return;
    }
    if (index == selected_) return;
    // Stored before sending, so that handlers reading selectedSegmentIndex see the new value.
    selected_ = index;
    setNeedsDisplay();
    sendActions(ValueChanged);
}

void SegmentedControl::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    const double line = 1, radius = 4;
    context.save();
    // Rounds the outer corners of the square fills in the end segments.
    context.clip(roundedRectPath(b, radius));
    for (int i = 0; i < numberOfSegments(); ++i) {
        Rect f = segmentFrame(i);
        bool on = i == selected_ || (momentary_ && isHighlighted() && isTracking());
        const Segment& s = segments_[i];
        double alpha = (s.enabled && isEnabled()) ? 1 : 0.4;
        if (i == selected_) {
            context.setFillColor(tintColor);
            context.fillRect(f);
        }
        // Dimming multiplies the tint's own alpha: 0.5 on a disabled segment gives 0.2.
        graphics::Color ink = (on && i == selected_) ? selectedTitleColor : tintColor.withAlpha(tintColor.a * alpha);
        if (s.image) {
            Rect r = ImageView::imageRect(ContentMode::Center, s.image->size(), f);
            context.drawTemplateImage(*s.image, r, ink);
        } else {
            graphics::ParagraphStyle style;
            style.alignment = graphics::TextAlignment::Center;
            style.wraps = false;
            graphics::TextDrawOptions options;
            options.centreVertically = true;
            graphics::TextRenderer::draw(context, graphics::AttributedString(s.title, graphics::TextAttributes(font, ink), style),
                                         f, options);
        }
        // Drawn after both neighbouring fills, so the divider centred on their boundary is not
        // half covered.
        if (i > 0) {
            context.setFillColor(tintColor);
            context.fillRect({f.minX() - line / 2, f.minY(), line, f.height()});
        }
    }
    context.restore();
    context.setLineWidth(line);
    context.setStrokeColor(tintColor);
    // A stroke straddles its path, so the half-line inset keeps it within the bounds: for a left
    // edge at 0, the path at 0.5 covers 0 to 1.
    context.strokePath(roundedRectPath({b.minX() + line / 2, b.minY() + line / 2, b.width() - line, b.height() - line},
                                       radius));
}

}  // namespace ui
