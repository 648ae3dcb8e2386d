/*
 * Looks up the layouts stored for a pick count and turns one cell string of a layout into its
 * rectangle at tile size. Neither function keeps state.
 */
#include "editors/collage/CollageLayoutList.h"

#include "model/DBController.h"
#include "model/FrameString.h"

namespace velta {

std::vector<CollageLayoutList::Layout> CollageLayoutList::layoutsForSelection(size_t count, bool hasVideo) {
    auto n = std::to_string(count);
    auto layouts = DBController::selectAllDecks(n);
    for (auto& premium : DBController::selectAllDecksPrem(n)) layouts.push_back(std::move(premium));
    // The free tile goes in last, once the list is known to hold something, so a count without
    // layouts stays empty.
    if (!layouts.empty() && !hasVideo) layouts.insert(layouts.begin(), Layout{kFreeCollageCell});
    return layouts;
}

foundation::Rect CollageLayoutList::tileCellFrame(const Layout& layout, size_t cell, double tileWidth) {
    if (cell >= layout.size()) return {};
    auto rect = FrameString::parseCell(layout[cell]);
    if (!rect) return {};
    auto single = [](double v) { return double(float(v)); };
    foundation::Rect design{single(rect->origin.x), single(rect->origin.y), single(rect->size.width),
                            single(rect->size.height)};
    return FrameString::thumbnailRect(design, tileWidth);
}

}  // namespace velta
