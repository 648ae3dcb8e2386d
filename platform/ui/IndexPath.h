#pragma once
// The place of an item (or table row) in a sectioned list. Ordered by
// section, then item.

#include <compare>

namespace ui {

struct IndexPath {
    int section = 0;
    int item = 0;

    int row() const { return item; }
    static IndexPath forItem(int item, int section) { return {section, item}; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    auto operator<=>(const IndexPath&) const = default;
};

}  // namespace ui
