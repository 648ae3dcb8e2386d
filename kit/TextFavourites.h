#pragma once
// The saved text styles every editor with a text tool shares: one list of
// TextFavourite, newest first, archived whole in the user defaults under
// "FavouriteText". No limit; the same style may be stored twice.
//
// Stored data that cannot be read (not an archive of favourites) is never
// written over: it is kept aside under "FavouriteText.unreadable" (or
// "FavouriteText.unreadable-2" and so on when that name is taken) with a
// log line, and the list goes on with the entries that could be read.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/FeaturedLabel.h"
#include "kit/FeaturedLabelDelegate.h"
#include "kit/TextFavourite.h"
#include "platform/ui/View.h"

namespace velta {

class TextFavourites {
public:
    using List = std::vector<TextFavouritePtr>;

    static constexpr const char* kDefaultsKey = "FavouriteText";
    static constexpr const char* kEmptyText =
        "No favourite text available, you can make text favourite with \u2661 button.";
    static constexpr const char* kAddedToast = "Added to Favourite \u2764\uFE0F";

    // The stored list (empty when nothing is stored or nothing is readable).
    static List load();

    // A favourite of the layer's text and style, with a thumbnail of the
    // layer drawn without its handles at the screen's scale.
    static TextFavouritePtr favouriteFromLabel(FeaturedLabel& label);
    // Puts the layer's favourite first in the stored list (read afresh, so
    // other editors' additions are kept), stores it and shows the toast.
    // The new list; nothing, and no toast, when it could not be stored.
    static std::optional<List> add(FeaturedLabel& label);
    // Removes entry `index` of `list` and stores the list. False, changing
    // nothing, for an index outside the list or when storing fails.
    static bool remove(List& list, int64_t index);

    // A new text layer in the favourite's style, centred on `canvas`, added
    // to it with its handles hidden. `keepsFinalWidth`: the photo editor,
    // template editor and grid split take the favourite's width; other
    // editors leave the text at free width. The caller then orders its
    // front views, appends the layer to its list and selects it as if tapped.
    static FeaturedLabelPtr apply(const TextFavourite& favourite, ui::View& canvas,
                                  std::weak_ptr<FeaturedLabelDelegate> delegate, ui::ViewPtr accessoryToolBar,
                                  bool keepsFinalWidth);

    // Writes the list under the key and synchronises; false when it could not.
    static bool store(const List& list);
};

}  // namespace velta
