#pragma once
// How the editors' filter, overlay and background panels dress the
// cells of their pack strips.
//
// A category cell is rounded, framed in white while its category is shown,
// and titled with the pack's name. Its picture is the one the panel found
// on disk or among the app's pictures; without one, the pack's remote
// thumbnail is loaded over "defaultFilterThumb", or that picture is shown
// when the pack has no remote thumbnail either.
//
// An item is titled with its pack's first letter in capitals and its row
// ("Vintage", row 3: "V3"; just "3" for a nameless pack). A chosen item is
// black with a white title; the others white with a black title.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "kit/FilterCollectionViewCell.h"
#include "model/StickerClass.h"
#include "platform/graphics/Image.h"

namespace velta {

class PackCategoryCells {
public:
    // One of the app's own pictures at the screen's scale.
    static graphics::ImagePtr picture(const std::string& name);
    // The picture in `file`; nullptr without a file or when it is missing
    // or unreadable.
    static graphics::ImagePtr decoded(const std::optional<std::filesystem::path>& file);

    static void showCategory(FilterCollectionViewCell& cell, const StickerClass& pack, bool shown,
                             const graphics::ImagePtr& thumb);
    static std::string itemTitle(const std::string& pack, size_t row);
    // Rounds an item cell and gives it `title`.
    static void showItem(FilterCollectionViewCell& cell, const std::string& title);
    static void showChosen(FilterCollectionViewCell& cell, bool chosen);
};

}  // namespace velta
