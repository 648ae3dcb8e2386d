/*
 * Turns what the collage canvas shows into the background fields a draft stores, and finds a
 * stored pattern's pack and row again when a draft is read back. Saving goes through forDraft and
 * reading through patternPlace; both take a pack list such as build returns. The class keeps no
 * state of its own beyond one shared list of the three fixed categories.
 */
#include "editors/collage/FreeCollageBackgroundRules.h"

namespace velta {

const BackgroundCategories& FreeCollageBackgroundRules::categories() {
    static const BackgroundCategories list({BackgroundCategories::kBlur, BackgroundCategories::kColor,
                                            BackgroundCategories::kUnsplash});
    return list;
}

FreeCollageBackgroundRules::List FreeCollageBackgroundRules::build(const std::vector<std::string>& builtIn,
                                                                   const List& catalogue) {
    return categories().build(builtIn, catalogue);
}

CollageBackgroundState FreeCollageBackgroundRules::forDraft(const List& list, ui::IndexPath chosen,
                                                            const Canvas& canvas) {
    CollageBackgroundState state;
    state.backgroundColor = canvas.colour;
    // A negative section means no category is chosen; the name then stays empty and matches
    // neither photo entry.
    const std::string name = chosen.section >= 0 ? PackCategoryStrip::nameAt(list, size_t(chosen.section)) : "";
    // A photo entry without a photo falls through to the pattern test, so type 1 is still possible
    // while "BLUR" is chosen.
    const bool photoEntry = name == BackgroundCategories::kBlur || name == BackgroundCategories::kUnsplash;
    if (photoEntry && canvas.photo) {
        state.backgroundType = 2;
        state.backgroundImage = canvas.photo;
        state.backgroundIntensity = canvas.blur;
    } else if (canvas.patternPath && PackCategoryStrip::parseDraftPath(*canvas.patternPath)) {
        state.backgroundType = 1;
        state.backgroundIntensity = canvas.size;
        state.strPatternImagePath = canvas.patternPath;
    }
    return state;
}

FreeCollageBackgroundRules::Place FreeCollageBackgroundRules::patternPlace(const List& list, const std::string& path) {
    Place place;
    auto choice = BackgroundCategories::choiceForDraftPath(list, path, kColorCategory);
    if (choice && choice->listed) {
        place.category = choice->category;
        place.row = choice->row;
    }
    return place;
}

}  // namespace velta
