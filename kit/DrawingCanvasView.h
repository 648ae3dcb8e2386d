#pragma once
// The drawing screen's drawing view: one finger draws, two fingers belong
// to the scroll view around it. A finger's stroke starts only when it first
// moves (or lifts, for a tap), so a second finger that lands before then
// turns the whole touch sequence into a pan or pinch that draws nothing,
// as a scroll view that holds back its content's touches behaves.

#include "kit/InkleDrawingView.h"

namespace velta {

class DrawingCanvasView : public InkleDrawingView {
public:
    explicit DrawingCanvasView(foundation::Rect frame = {}) : InkleDrawingView(frame) {}
    const char* className() const override { return "DrawingCanvasView"; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    // Starts the held-back stroke, if any.
    void startHeldStroke(const ui::Event& event);
    void finish(const ui::TouchSet& touches, const ui::Event& event, bool cancelled);

    ui::TouchSet held_;          // the first finger, not yet drawing
    bool drawing_ = false;       // a stroke was started in this sequence
    bool twoFingers_ = false;    // this sequence is a pan or pinch
};

}  // namespace velta
