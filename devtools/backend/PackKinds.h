#pragma once
// The five pack kinds as the app numbers them, with their list endpoint and
// the content folder (and manifest name) that holds their packs.

#include <span>
#include <string_view>

namespace backend {

struct PackKind {
    int itemType;                // 1 sticker, 2 filter, 3 background, 4 font, 5 overlay
    std::string_view endpoint;   // "getSticker" ...
    std::string_view folder;     // "stickers" ...
    std::string_view title;      // the store section's heading
};

std::span<const PackKind> packKinds();

}  // namespace backend
