#pragma once
// Sizes and pictures of the drafts grids (the drafts list, its profile
// page and the picker's drafts sheet).
//
//   columns n = 4 on a tablet, else 2
//   drafts list item width   w = float(W - 16 - 16 - (16 n - 16)) / n
//   drafts sheet item width  w = (W - 20 - 20 - 20) / n
//   item height              h = w * thumbnail height / thumbnail width
//
// A draft's thumbnail is Documents/DRAFT/<draftName>/DraftThumb.png, read
// from disk each time it is needed. A draft whose thumbnail is missing or
// cannot be decoded gets a square item (h = w) and stays usable.

#include "model/Draft.h"
#include "platform/graphics/Image.h"

namespace velta {

class DraftGrid {
public:
    static int columnCount();
    static double listItemWidth(double gridWidth, int columns);
    static double sheetItemWidth(double gridWidth, int columns);
    // The decoded thumbnail, or nullptr when it is missing or unreadable.
    static graphics::ImagePtr thumbnail(const Draft& draft);
    static double itemHeight(double itemWidth, const graphics::ImagePtr& thumbnail);
    static double itemHeight(double itemWidth, const Draft& draft) { return itemHeight(itemWidth, thumbnail(draft)); }
};

}  // namespace velta
