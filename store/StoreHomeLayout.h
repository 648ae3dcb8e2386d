#pragma once
// The store home's arithmetic: which tiles a section's row holds, which
// pack a tile shows, and the sizes of rows and tiles.
//
// Rows (W = the list's width):
//   banner row (102):            ((W - 30) - 0.25 x 10) / 1.25 x 3/5 + 20
//   pack row (1 to 5, 101):      ((W - 30) - 1.8 x 10) / 2.8 + 40
//   any other type:              0 (a heading without a row)
// Tiles (CW = the row collection's width, with its insets and spacing):
//   banner:  ((CW - left - right) - 0.25 x spacing) / 1.25 wide, 3/5 of that high
//   pack:    ((CW - left - right) - 1.8 x spacing) / 2.8 wide, 30 higher than wide
// so a pack row shows 2.8 tiles across and a banner row 1.25.
//
// Tiles per row: a banner row with packs has kBannerTiles tiles cycling
// through its packs (tile k shows pack k modulo the pack count); a pack row
// has one tile per pack and a last "More" tile; a row without packs shows
// one placeholder tile; other types none.

#include <cstdint>
#include <memory>

#include "kit/StoreItem.h"
#include "model/StickerClass.h"
#include "platform/foundation/Geometry.h"

namespace velta {

struct StoreHomeLayout {
    static constexpr int kBannerTiles = 5000;

    static bool isPackRow(int64_t sectionType) {
        return (sectionType >= 1 && sectionType <= 5) || sectionType == StoreItem::kMixedSection;
    }
    static bool isBannerRow(int64_t sectionType) { return sectionType == StoreItem::kBannerSection; }

    static double rowHeight(int64_t sectionType, double listWidth);
    static foundation::Size tileSize(int64_t sectionType, double collectionWidth, double left, double right,
                                     double spacing);
    static int tileCount(const StoreItem& section);
    // The pack tile `tile` shows; nullptr for the "More" tile, a placeholder
    // or a tile outside the row.
    static std::shared_ptr<StickerClass> packAt(const StoreItem& section, int tile);
};

}  // namespace velta
