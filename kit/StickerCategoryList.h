#pragma once
// The sticker picker's category strip, built each time the picker shows:
// "RECENT" (when a shown recent sticker exists), "CUSTOM" (when a custom
// sticker file exists), the built-in packs in reverse order of their names
// ("POP ART", "EMOJI", "SELFIE FUN"), then the store's sticker packs in
// catalogue order. The store's items are the same objects the store lists,
// so a download's progress shows in both; the others are made here with
// `progress` 1 (installed). A store pack whose name is not one safe path
// component is left out (logged).

#include <memory>
#include <string>
#include <vector>

namespace velta {

class StickerClass;

class StickerCategoryList {
public:
    static std::vector<std::shared_ptr<StickerClass>> build(
        const std::vector<std::shared_ptr<StickerClass>>& storePacks, const std::vector<std::string>& builtInPacks);
    // The built-in packs show 35 stickers in the download panel's count.
    static constexpr const char* kBuiltInCount = "35";
};

}  // namespace velta
