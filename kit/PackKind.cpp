/*
 * Keeps the table of pack kinds and answers questions about a pack from it. forItemType is the
 * gate: packFolder and packZip pass a pack's itemType through it before they read the name, and
 * isInstalled builds on packFolder. Folder paths are worked out from the current container on each
 * call, so none is kept here.
 */
#include "kit/PackKind.h"

#include "model/DBController.h"
#include "model/StickerClass.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

namespace fs = std::filesystem;

// The order of the rows matters: forItemType finds a row by position, so the row at index i must
// hold itemType i + 1. installedNames switches on the same numbers, so a new kind needs a row, a
// larger array size and a case there.
const std::array<PackKind, 5>& PackKind::all() {
    static const std::array<PackKind, 5> kinds{{
        {1, "Sticker", "Stickers", "STICKER", "getSticker", "ArraySticker", "TotalSticker"},
        {2, "Filter", "Filters", "FILTER", "getFilter", "ArrayFilter", "TotalFilter"},
        {3, "Background", "Backgrounds", "BORDER", "getBackground", "ArrayBg", "TotalBg"},
        {4, "Font", "Fonts", "FONT", "getFont", "ArrayFont", "TotalFont"},
        {5, "Overlay", "Overlays", "OVERLAY", "getOverlay", "ArrayOverlay", "TotalOverlay"},
    }};
    return kinds;
}

const PackKind* PackKind::forItemType(uint64_t itemType) {
    // itemType is unsigned, so 0 must be turned away before the subtraction, which would wrap to a
    // huge index. With five rows, 5 reads index 4 and 6 gives nullptr.
    if (itemType < 1 || itemType > all().size()) return nullptr;
    return &all()[itemType - 1];
}

fs::path PackKind::folderPath() const { return foundation::Container::current().documents() / folder; }

std::vector<std::string> PackKind::installedNames() const {
    switch (itemType) {
        case 1: return DBController::getCategoryStickers();
        case 2: return DBController::getCategoryFilter();
        case 3: return DBController::getCategoryBorders();
        case 4: return DBController::getCategoryFonts();
        case 5: return DBController::getCategoryOverlay();
        default: return {};
    }
}

bool PackKind::isValidPackName(std::string_view name) { return foundation::isSafePathComponent(name); }

std::optional<fs::path> PackKind::packFolder(const StickerClass& pack) {
    const PackKind* kind = forItemType(pack.itemType);
    if (!kind || !pack.strName) return std::nullopt;
    return foundation::safeChildPath(kind->folderPath(), *pack.strName);
}

std::optional<fs::path> PackKind::packZip(const StickerClass& pack) {
    const PackKind* kind = forItemType(pack.itemType);
    // The bare name is checked before the suffix goes on, because the suffix would hide a bad
    // name: an empty one would become ".zip" and ".." would become "...zip".
    if (!kind || !pack.strName || !isValidPackName(*pack.strName)) return std::nullopt;
    return foundation::safeChildPath(kind->folderPath(), *pack.strName + ".zip");
}

bool PackKind::isInstalled(const StickerClass& pack) {
    // Exact comparison works because 1 is stored exactly in a float; a pack at 0.99 is turned away
    // without touching the disk.
    if (pack.progress != 1.0f) return false;
    auto folder = packFolder(pack);
    std::error_code ec;
    // With the error code, a folder that is missing or can't be examined counts as not installed
    // instead of throwing.
    return folder && fs::is_directory(*folder, ec);
}

}  // namespace velta
