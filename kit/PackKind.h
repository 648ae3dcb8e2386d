#pragma once
// The five kinds of content pack and where each lives.
//
// | itemType | word         | plural        | folder  | pack list      | cache key      | count key      |
// |----------|--------------|---------------|---------|----------------|----------------|----------------|
// | 1        | "Sticker"    | "Stickers"    | STICKER | "getSticker"   | "ArraySticker" | "TotalSticker" |
// | 2        | "Filter"     | "Filters"     | FILTER  | "getFilter"    | "ArrayFilter"  | "TotalFilter"  |
// | 3        | "Background" | "Backgrounds" | BORDER  | "getBackground"| "ArrayBg"      | "TotalBg"      |
// | 4        | "Font"       | "Fonts"       | FONT    | "getFont"      | "ArrayFont"    | "TotalFont"    |
// | 5        | "Overlay"    | "Overlays"    | OVERLAY | "getOverlay"   | "ArrayOverlay" | "TotalOverlay" |
//
// A pack named N of kind K is the zip Documents/K/N.zip and the folder
// Documents/K/N it unpacks into, plus its catalogue row(s). N comes from the
// back end, so it must be one safe path component (isValidPackName) before
// any path is built from it; a pack whose name fails is skipped with a log
// line and nothing is written or removed for it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velta {

class StickerClass;

struct PackKind {
    uint64_t itemType;
    const char* word;      // "Sticker": the install log's kind word and the mixed list's label
    const char* plural;    // "Stickers": the download panel's count word
    const char* folder;    // "STICKER": the folder under Documents
    const char* endpoint;  // "getSticker": the back end's pack list
    const char* cacheKey;  // "ArraySticker": the user-defaults cache of that list
    const char* countKey;  // "TotalSticker": the count of the first answer

    static const std::array<PackKind, 5>& all();
    // The kind of an itemType, or nullptr outside 1 to 5.
    static const PackKind* forItemType(uint64_t itemType);

    // Documents/<folder>.
    std::filesystem::path folderPath() const;
    // The catalogue's installed names of this kind (for fonts the distinct
    // font-pack names); any thread.
    std::vector<std::string> installedNames() const;

    // One path component that is safe to use as a pack's zip and folder name:
    // not empty, not "." or "..", no leading dot, no "/", "\\" or NUL, valid
    // UTF-8, at most 255 bytes.
    static bool isValidPackName(std::string_view name);
    // Documents/<folder>/<name> for a pack of a known kind with a valid name;
    // nothing (logged) otherwise.
    static std::optional<std::filesystem::path> packFolder(const StickerClass& pack);
    // Documents/<folder>/<name>.zip, under the same conditions.
    static std::optional<std::filesystem::path> packZip(const StickerClass& pack);
    // What the store screens show as installed: progress 1 and the pack's
    // folder exists.
    static bool isInstalled(const StickerClass& pack);
};

}  // namespace velta
