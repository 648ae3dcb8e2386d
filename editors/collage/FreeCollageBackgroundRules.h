#pragma once
// The collage background's rules apart from its screen.
//
// Categories: "BLUR", "COLOR", "UNSPLASH", the built-in background packs,
// the catalogue's packs, "STORE". The panel starts on "COLOR" with nothing
// chosen.
//
// What the draft keeps: a photo background (the chosen entry is "BLUR" or
// "UNSPLASH" and there is a photo) is type 2 with the blur as intensity;
// a pattern on the canvas is type 1 with the pattern size and its path
// "/<pack>/Main/<n>.png"; everything else is type 0 with the canvas
// colour. The pattern's path is the one of the pattern shown, so a pattern
// restored from a draft whose pack has left the lists is kept by the next
// save, and a pattern that could not be read is not stored.
//
// A stored pattern read back selects its pack and item; when the pack is
// no longer listed the panel shows "COLOR" with nothing chosen.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editors/collage/CollageDraftStore.h"
#include "kit/BackgroundCategories.h"
#include "platform/ui/IndexPath.h"

namespace velta {

class FreeCollageBackgroundRules {
public:
    static constexpr size_t kColorCategory = 1;
    static constexpr size_t kBlurCategory = 0;
    using List = BackgroundCategories::List;

    static const BackgroundCategories& categories();
    static List build(const std::vector<std::string>& builtIn, const List& catalogue);
    // Where the panel stands before anything is chosen: (-1, "COLOR").
    static ui::IndexPath nothingChosen() { return {int(kColorCategory), -1}; }

    // What the canvas shows, as the draft needs it.
    struct Canvas {
        std::optional<graphics::Color> colour;
        graphics::ImagePtr photo;                // the blur button's picture
        double blur = 0;                         // the blur slider
        double size = 0;                         // the pattern size slider
        std::optional<std::string> patternPath;  // the pattern shown, as a draft names it
    };
    static CollageBackgroundState forDraft(const List& list, ui::IndexPath chosen, const Canvas& canvas);

    // A stored pattern's place in the list; no row when its pack is gone.
    struct Place {
        size_t category = kColorCategory;
        std::optional<size_t> row;
    };
    static Place patternPlace(const List& list, const std::string& path);
    // The chosen cell as the panel marks it.
    static ui::IndexPath chosenCell(const Place& place) {
        return {int(place.category), place.row ? int(*place.row) : -1};
    }
};

}  // namespace velta
