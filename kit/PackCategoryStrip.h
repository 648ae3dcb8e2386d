#pragma once
// What the editors' pack panels (filters, overlays, backgrounds) share about
// their category strips.
//
// Category order: the panel's fixed entries; the built-in packs in reverse
// order of their list; the catalogue's installed packs (progress 1) in
// reverse catalogue order; the catalogue's other packs in catalogue order;
// "STORE" last. A catalogue pack that is also built in is listed once, as
// built in. Fixed entries, built-in packs and "STORE" are made on the spot
// with their name and progress 1.
//
// Choices are kept by name: after a rebuild (packs installed meanwhile move
// into the installed group) a panel finds its shown and chosen categories
// again with position().
//
// A draft names a pack item "/<pack>/<folder>/<n>.<ext>" relative to the
// kind's folder under Documents. parseDraftPath reads the pack and n back;
// a path of another shape, or whose last part is not a whole number, names
// nothing. Pack names come from the catalogue or from drafts, so every file
// path is built through StoragePaths::relativePathInside and stays inside
// the kind's folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/StickerClass.h"

namespace velta {

class PackCategoryStrip {
public:
    static constexpr const char* kStore = "STORE";
    using List = std::vector<std::shared_ptr<StickerClass>>;

    static List build(const std::vector<std::string>& fixed, const std::vector<std::string>& builtIn,
                      const List& catalogue, uint64_t itemType);
    static std::shared_ptr<StickerClass> named(const std::string& name, uint64_t itemType);

    // The name of the entry at `position`; "" outside the list.
    static std::string nameAt(const List& list, size_t position);
    // The position of the first entry named `name`.
    static std::optional<size_t> position(const List& list, std::string_view name);

    // Where a panel's shown and chosen categories stand after `list` is
    // replaced by `fresh`: found again by name; the shown one at `start`
    // when its entry is gone, the chosen one nowhere.
    struct Places {
        size_t shown = 0;
        std::optional<size_t> chosen;
    };
    static Places replace(List& list, List fresh, size_t shown, size_t chosen, size_t start);

    struct DraftItem {
        std::string pack;
        uint64_t number = 0;
    };
    static std::optional<DraftItem> parseDraftPath(std::string_view path);

    // Documents/<kindFolder>/<pack>/<relative>, inside Documents/<kindFolder>;
    // nothing for an unsafe name or path.
    static std::optional<std::filesystem::path> packFile(std::string_view kindFolder, std::string_view pack,
                                                         std::string_view relative);
    // Documents/<kindFolder> + a draft's path, kept inside that folder.
    static std::optional<std::filesystem::path> draftFile(std::string_view kindFolder, std::string_view draftPath);
    // The address a pack's category picture is loaded from when its
    // <pack>.png is not on disk: strThumbImageUrl with "Full" replaced by
    // "Small", percent-encoded; "" when the pack has none.
    static std::string remoteThumbnailAddress(const StickerClass& pack);
    // The entries of a folder other than ".DS_Store" and "__MACOSX"; 0 when
    // it is missing or unreadable.
    static size_t countEntries(const std::filesystem::path& folder);
};

}  // namespace velta
