/*
 * Turns a pack's kind number into its shown word or its folder, and tells from progress and disk
 * whether the pack is installed or downloading.
 */
#include "store/StorePackKinds.h"

#include <filesystem>
#include <system_error>

#include "model/StickerClass.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

namespace {

// The folder of kind 3 is BORDER although its shown word is "Background", so a folder cannot be
// derived from kindWord.
const char* folderName(uint64_t itemType) {
    switch (itemType) {
        case 1: return "STICKER";
        case 2: return "FILTER";
        case 3: return "BORDER";
        case 4: return "FONT";
        case 5: return "OVERLAY";
        default: return nullptr;
    }
}

}  // namespace

std::string StorePackKinds::kindWord(uint64_t itemType) {
    switch (itemType) {
        case 1: return "Sticker";
        case 2: return "Filter";
        case 3: return "Background";
        case 4: return "Font";
        case 5: return "Overlay";
        default: return "";
    }
}

std::string StorePackKinds::pluralKindWord(uint64_t itemType) {
    auto word = kindWord(itemType);
    // An unknown kind stays empty instead of becoming a lone "s".
    return word.empty() ? word : word + "s";
}

bool StorePackKinds::packFolderExists(const StickerClass& pack) {
    if (!pack.strName || !foundation::isSafePathComponent(*pack.strName)) return false;
    auto root = foundation::Container::current().documents();
    if (const char* folder = folderName(pack.itemType)) root /= folder;
    auto path = foundation::safeChildPath(root, *pack.strName);
    // With an error code passed in, a failed disk lookup counts as no folder and does not throw.
    std::error_code ec;
    return path && std::filesystem::is_directory(*path, ec);
}

// Both are needed: progress alone would still count a pack whose folder has been deleted.
bool StorePackKinds::isInstalled(const StickerClass& pack) { return pack.progress >= 1 && packFolderExists(pack); }

bool StorePackKinds::isDownloading(const StickerClass& pack) { return pack.progress > 0 && pack.progress < 1; }

}  // namespace velta
