/*
 * Lets touches through to the content, except that one beginning during a drag is handled as a
 * lift.
 */
#include "kit/DrawingScrollView.h"

namespace velta {

DrawingScrollView::DrawingScrollView(foundation::Rect frame) : ui::ScrollView(frame) {}

bool DrawingScrollView::touchesShouldBegin(const ui::TouchSet&, const ui::Event&, const ui::View*) const {
    return true;
}

bool DrawingScrollView::touchesShouldCancelInContentView(const ui::View*) const { return true; }

void DrawingScrollView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    if (isDragging()) {
        // Returning here keeps the base class's touchesBegan from seeing this touch.
        ui::ScrollView::touchesEnded(touches, event);
        return;
    }
    ui::ScrollView::touchesBegan(touches, event);
}

}  // namespace velta
