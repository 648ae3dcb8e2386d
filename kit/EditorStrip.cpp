/*
 * Sets the flow layout up completely before the collection view receives it, so the strip scrolls
 * sideways from its first layout pass. The caller registers the cell classes, since none is
 * registered here.
 */
#include "kit/EditorStrip.h"

#include "platform/ui/FlowLayout.h"

namespace velta {

std::shared_ptr<ui::CollectionView> makeEditorStrip(foundation::Rect frame, foundation::Size itemSize) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize(itemSize);
    layout->setMinimumLineSpacing(kEditorStripSpacing);
    layout->setMinimumInteritemSpacing(kEditorStripSpacing);
    layout->setSectionInset({0, kEditorStripSpacing, 0, kEditorStripSpacing});
    auto strip = std::make_shared<ui::CollectionView>(frame, layout);
    strip->setBackgroundColor(graphics::Color::clear());
    return strip;
}

}  // namespace velta
