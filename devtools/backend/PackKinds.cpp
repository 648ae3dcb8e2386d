/*
 * Keeps the pack kinds in one static constexpr table, so the returned span and references to its
 * entries stay valid for the whole run.
 */
#include "devtools/backend/PackKinds.h"

#include <array>

namespace backend {

std::span<const PackKind> packKinds() {
    static constexpr std::array<PackKind, 5> kinds = {{
        {1, "getSticker", "stickers", "stickers"},
        {2, "getFilter", "filters", "filters"},
        {3, "getBackground", "backgrounds", "backgrounds"},
        {4, "getFont", "fonts", "fonts"},
        {5, "getOverlay", "overlays", "overlays"},
    }};
    return kinds;
}

}  // namespace backend
