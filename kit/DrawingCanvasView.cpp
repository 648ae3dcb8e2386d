/*
 * Sorts each touch sequence into a stroke or a two-finger gesture and passes only strokes to
 * InkleDrawingView. touchesBegan just parks the first finger in held_; the first move or lift
 * replays it as the base class's touchesBegan, and the decision stands until every finger is up.
 */
#include "kit/DrawingCanvasView.h"

#include <algorithm>

namespace velta {

namespace {

bool allLifted(const ui::Event& event) {
    return std::all_of(event.allTouches.begin(), event.allTouches.end(), [](const ui::TouchPtr& t) {
        return t->phase() == ui::TouchPhase::Ended || t->phase() == ui::TouchPhase::Cancelled;
    });
}

}  // namespace

void DrawingCanvasView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    if (drawing_ || twoFingers_) return;  // further fingers of a sequence already decided
    if (event.allTouches.size() >= 2 || touches.size() >= 2) {
        twoFingers_ = true;
        held_.clear();
        return;
    }
    held_ = touches;
}

void DrawingCanvasView::startHeldStroke(const ui::Event& event) {
    // Empty once the stroke has started, so calling this on each move starts it only once.
    if (held_.empty()) return;
    const ui::TouchSet first = std::move(held_);
    held_.clear();
    drawing_ = true;
    InkleDrawingView::touchesBegan(first, event);
}

void DrawingCanvasView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    if (twoFingers_) return;
    startHeldStroke(event);
    if (drawing_) InkleDrawingView::touchesMoved(touches, event);
}

void DrawingCanvasView::finish(const ui::TouchSet& touches, const ui::Event& event, bool cancelled) {
    if (!twoFingers_) {
        // A tap has had no move, so its stroke begins here and ends just below.
        startHeldStroke(event);
        if (drawing_) {
            if (cancelled)
                InkleDrawingView::touchesCancelled(touches, event);
            else
                InkleDrawingView::touchesEnded(touches, event);
        }
    }
    // Resetting before the last finger lifts would let the finger left over from a pinch draw.
    if (allLifted(event)) {
        held_.clear();
        drawing_ = false;
        twoFingers_ = false;
    }
}

void DrawingCanvasView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    finish(touches, event, false);
}

void DrawingCanvasView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    finish(touches, event, true);
}

}  // namespace velta
