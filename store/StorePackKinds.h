#pragma once
// What the store screens show about a pack's kind (`itemType` 1 sticker,
// 2 filter, 3 background, 4 font, 5 overlay) and how they decide that a
// pack is installed: its `progress` is 1 and its folder Documents/<KIND>/<name>
// exists. A pack name that is not one safe path component never counts as
// installed (nothing is looked up for it).

#include <cstdint>
#include <string>

namespace velta {

class StickerClass;

class StorePackKinds {
public:
    // "Sticker", "Filter", "Background", "Font", "Overlay"; "" for other kinds.
    static std::string kindWord(uint64_t itemType);
    // "Stickers", "Filters", "Backgrounds", "Fonts", "Overlays"; "" otherwise.
    static std::string pluralKindWord(uint64_t itemType);
    // The pack's folder exists under its kind's folder (under Documents
    // itself for other kinds).
    static bool packFolderExists(const StickerClass& pack);
    // progress 1 and the folder exists.
    static bool isInstalled(const StickerClass& pack);
    // A download of the pack is running: 0 < progress < 1.
    static bool isDownloading(const StickerClass& pack);
};

}  // namespace velta
