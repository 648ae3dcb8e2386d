/*
 * Covers a view with thin line subviews, computed by lineFrames and recreated in each layout pass
 * from the current size and settings. A changed setting therefore shows only after the next
 * layout.
 */
#include "kit/GridView.h"

#include <algorithm>
#include <memory>

namespace velta {

GridView::GridView(foundation::Rect frame) : ui::View(frame) {
    // Lets touches through to the canvas beneath.
    setUserInteractionEnabled(false);
}

std::vector<foundation::Rect> GridView::lineFrames(foundation::Size size, int numberOfLine, double lineWidth,
                                                   bool isSymetric) {
    std::vector<foundation::Rect> frames;
    if (numberOfLine <= 0) return frames;
    const double n = numberOfLine;
    const double w = lineWidth;
    // For 300 x 600 and 12 lines the step is 50 both ways, or 50 down and 25 across when
    // symmetric.
    const double rowStep = isSymetric ? size.height / n : std::max(size.width, size.height) / n;
    const double columnStep = isSymetric ? size.width / n : rowStep;
    frames.reserve(static_cast<size_t>(numberOfLine) * 2);
    for (int i = 1; i <= numberOfLine; ++i) frames.emplace_back(0, i * rowStep - w / 2, size.width, w);
    for (int i = 1; i <= numberOfLine; ++i) frames.emplace_back(i * columnStep - w / 2, 0, w, size.height);
    return frames;
}

void GridView::layoutSubviews() {
    // Collected first, because removing a view changes the list of subviews being walked.
    std::vector<ui::ViewPtr> owned;
    for (const auto& view : subviews())
        if (view->tag() == lineTag) owned.push_back(view);
    for (const auto& view : owned) view->removeFromSuperview();
    for (const auto& frame : lineFrames(bounds().size, numberOfLine, lineWidth, isSymetric)) {
        auto line = std::make_shared<ui::View>(frame);
        // The tag is how the next layout finds this line to remove it; without it lines would pile
        // up.
        line->setTag(lineTag);
        line->setBackgroundColor(gridColor);
        line->setUserInteractionEnabled(false);
        addSubview(line);
    }
}

}  // namespace velta
