/*
 * Works out row heights, tile sizes, tile counts and the pack behind a tile from its arguments
 * alone, without state. Row heights assume side insets of 30 in total and a spacing of 10, so they
 * fit the tiles only when tileSize is given the same values.
 */
#include "store/StoreHomeLayout.h"

#include <algorithm>

namespace velta {

double StoreHomeLayout::rowHeight(int64_t sectionType, double listWidth) {
    // At a list width of 328 a pack row is (298 - 18) / 2.8 + 40 = 140 high: a tile of 100 x 130
    // and 10 to spare.
    if (isBannerRow(sectionType)) return ((listWidth - 30) - 0.25 * 10) / 1.25 * 3 / 5 + 20;
    if (isPackRow(sectionType)) return ((listWidth - 30) - 1.8 * 10) / 2.8 + 40;
    return 0;
}

foundation::Size StoreHomeLayout::tileSize(int64_t sectionType, double collectionWidth, double left, double right,
                                           double spacing) {
    double inner = collectionWidth - left - right;
    if (isBannerRow(sectionType)) {
        double width = std::max(0.0, (inner - 0.25 * spacing) / 1.25);
        return {width, width * 3 / 5};
    }
    if (isPackRow(sectionType)) {
        double width = std::max(0.0, (inner - 1.8 * spacing) / 2.8);
        return {width, width + 30};
    }
    return {0, 0};
}

int StoreHomeLayout::tileCount(const StoreItem& section) {
    if (!isBannerRow(section.sectionType) && !isPackRow(section.sectionType)) return 0;
    if (section.arrayItems.empty()) return 1;
    if (isBannerRow(section.sectionType)) return kBannerTiles;
    return static_cast<int>(section.arrayItems.size()) + 1;
}

std::shared_ptr<StickerClass> StoreHomeLayout::packAt(const StoreItem& section, int tile) {
    const auto& packs = section.arrayItems;
    if (tile < 0 || packs.empty()) return nullptr;
    // With 3 packs, tile 4 shows pack 4 % 3 = 1.
    if (isBannerRow(section.sectionType)) return packs[static_cast<size_t>(tile) % packs.size()];
    if (!isPackRow(section.sectionType) || static_cast<size_t>(tile) >= packs.size()) return nullptr;
    return packs[static_cast<size_t>(tile)];
}

}  // namespace velta
