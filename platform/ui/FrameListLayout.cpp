/*
 * Turns the listed rectangles, scaled, into cell attributes and passes them to setElements with
 * the content size. A cursor carries each section's start along the stacking axis; across it, the
 * farthest edge decides the size.
 */
#include "platform/ui/FrameListLayout.h"

#include <algorithm>

namespace ui {

using foundation::Rect;

void FrameListLayout::prepare() {
    bool vertical = stacking_ == ScrollDirection::Vertical;
    std::vector<LayoutAttributes> elements;
    double cursor = 0, across = 0;
    int sections = numberOfSections();
    for (int s = 0; s < sections; ++s) {
        double extent = 0;
        int items = numberOfItems(s);
        const auto* list = size_t(s) < frames_.size() ? &frames_[size_t(s)] : nullptr;
        for (int i = 0; list && i < items && size_t(i) < list->size(); ++i) {
            const Rect& r = (*list)[size_t(i)];
            Rect f{r.origin.x * scale_, r.origin.y * scale_, r.size.width * scale_, r.size.height * scale_};
            if (vertical) f.origin.y += cursor;
            else f.origin.x += cursor;
            elements.push_back(LayoutAttributes::cell({s, i}, f));
            // Measured from the section's start, so a leading gap counts: y 10 and height 40 give
            // 50. A section without rectangles adds 0.
            extent = std::max(extent, vertical ? f.maxY() - cursor : f.maxX() - cursor);
            across = std::max(across, vertical ? f.maxX() : f.maxY());
        }
        cursor += extent;
    }
    setElements(std::move(elements), vertical ? foundation::Size{across, cursor} : foundation::Size{cursor, across});
}

}  // namespace ui
