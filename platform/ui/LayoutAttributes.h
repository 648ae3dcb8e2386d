#pragma once
// Where a layout puts one element of a collection view: a cell for an item,
// or a supplementary view (section header, footer, or a layout's own kind).

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace ui {

inline constexpr const char* elementKindSectionHeader = "SectionHeader";
inline constexpr const char* elementKindSectionFooter = "SectionFooter";

enum class ElementCategory { Cell, SupplementaryView };

struct LayoutAttributes {
    ElementCategory category = ElementCategory::Cell;
    std::string kind;  // supplementary views only
    IndexPath indexPath;
    foundation::Rect frame;
    double alpha = 1;
    int zIndex = 0;
    bool hidden = false;

    static LayoutAttributes cell(IndexPath path, foundation::Rect frame) {
        return {ElementCategory::Cell, {}, path, frame};
    }
    static LayoutAttributes supplementary(std::string kind, IndexPath path, foundation::Rect frame) {
        return {ElementCategory::SupplementaryView, std::move(kind), path, frame};
    }
};

}  // namespace ui
