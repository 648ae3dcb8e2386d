/*
 * Stacks a table's header space, then each section's header, rows and footer, from top to bottom
 * at full width. A running y is both the next element's top and, at the end, the content height.
 */
#include "platform/ui/TableLayout.h"

#include "platform/ui/TableView.h"

namespace ui {

void TableLayout::prepare() {
    auto* table = dynamic_cast<TableView*>(collectionView());
    double width = viewSize().width;
    std::vector<LayoutAttributes> elements;
    double y = table ? table->tableHeaderHeight() : 0;
    int sections = numberOfSections();
    // If the collection view isn't a table, the loop is skipped and the layout is empty with
    // height 0.
    for (int s = 0; table && s < sections; ++s) {
        // A height of zero makes no element at all, so that section has no header to show.
        if (double h = table->headerHeight(s); h > 0) {
            elements.push_back(LayoutAttributes::supplementary(elementKindSectionHeader, {s, 0}, {0, y, width, h}));
            y += h;
        }
        int rows = numberOfItems(s);
        for (int r = 0; r < rows; ++r) {
            double h = table->heightForRow({s, r});
            elements.push_back(LayoutAttributes::cell({s, r}, {0, y, width, h}));
            y += h;
        }
        if (double h = table->footerHeight(s); h > 0) {
            elements.push_back(LayoutAttributes::supplementary(elementKindSectionFooter, {s, 0}, {0, y, width, h}));
            y += h;
        }
    }
    setElements(std::move(elements), {width, y});
}

}  // namespace ui
