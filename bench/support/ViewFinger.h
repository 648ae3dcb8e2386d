#pragma once
// One finger on a view, as the window delivers its touches: points are in
// the view's own coordinates (converted to the window's when the view is
// in one).

#include <memory>

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace benchsupport {

class ViewFinger {
public:
    explicit ViewFinger(ui::View& view) : view_(view) {}
    void down(foundation::Point p) {
        touch_ = std::make_shared<ui::Touch>(1, toWindow(p), 0);
        view_.touchesBegan({touch_}, event());
    }
    void move(foundation::Point p) {
        touch_->moveTo(toWindow(p), 0, ui::TouchPhase::Moved);
        view_.touchesMoved({touch_}, event());
    }
    void up() {
        touch_->moveTo(touch_->windowLocation(), 0, ui::TouchPhase::Ended);
        view_.touchesEnded({touch_}, event());
    }

private:
    foundation::Point toWindow(foundation::Point p) const { return view_.convertPointTo(p, nullptr); }
    ui::Event event() const { return {0, {touch_}}; }
    ui::View& view_;
    ui::TouchPtr touch_;
};

}  // namespace benchsupport
