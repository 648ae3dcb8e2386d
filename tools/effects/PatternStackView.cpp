/*
 * Divides its length equally among its subviews at each layout pass, so changing the spacing only
 * stores the value and asks for a new pass.
 */
#include "tools/effects/PatternStackView.h"

#include <algorithm>

namespace velta {

void PatternStackView::setSpacing(double spacing) {
    spacing_ = std::max(0.0, spacing);
    setNeedsLayout();
}

void PatternStackView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto& views = subviews();
    if (views.empty()) return;
    const foundation::Size size = bounds().size;
    const double n = double(views.size());
    const bool horizontal = axis_ == Axis::Horizontal;
    const double length = horizontal ? size.width : size.height;
    // Three views 10 apart in a length of 320 get 100 each, at 0, 110 and 220. Gaps wider than the
    // whole length give views of zero length, not negative ones.
    const double each = std::max(0.0, (length - spacing_ * (n - 1)) / n);
    for (size_t i = 0; i < views.size(); ++i) {
        const double at = double(i) * (each + spacing_);
        const foundation::Rect frame = horizontal ? foundation::Rect{at, 0, each, size.height}
                                                  : foundation::Rect{0, at, size.width, each};
        // A view with a transform (design 4) keeps it: place it by centre and bounds.
        views[i]->setBounds({{0, 0}, frame.size});
        views[i]->setCenter({frame.midX(), frame.midY()});
    }
}

}  // namespace velta
