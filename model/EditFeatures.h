#pragma once
// One entry of a tool menu: a title (the item's identity within its list),
// an icon, whether the editor shows it, and a "new" counter. The editors'
// tool strips are ordered lists of these, each archived in the user
// defaults under its menu type's key, so the user can reorder and hide
// tools. The home screens use the same record, in memory only, for their
// tiles, with a section title.
//
// Menu types: 0 photo editor ("ImageEditingMenuArray"), 1 video editor
// ("VideoEditingMenuArray"), 2 free collage ("FreeCollageMenuArray"),
// 3 video collage ("LayoutMenuArray"). Other types have no list: reads give
// nothing and writes store nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Archivable.h"

namespace velta {

class EditFeatures : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "EditFeatures";
    using List = std::vector<std::shared_ptr<EditFeatures>>;

    std::optional<std::string> strEditFeatureTitle;
    std::optional<std::string> strEditFeatureMainTitle;  // section title; never archived
    std::optional<std::string> strEditFeatureImage;
    bool menuVisibility = false;
    uint64_t updateCount = 0;

    // The user-defaults key of a menu type; nothing above 3.
    static std::optional<std::string> keyForType(uint64_t type);

    // ---- Stored lists.
    // The visible items of the stored list, in stored order (a new list).
    static List getMenuArrayForType(uint64_t type);
    // Every stored item, hidden ones included; empty when nothing is stored
    // or the stored data cannot be read (such data is first kept aside under
    // "<key>.unreadable", with a log line, so the next write loses nothing).
    // A list holding entries that are not tools is kept aside whole the same
    // way, and its tools are returned.
    static List storedMenuArrayForType(uint64_t type);
    // A visible item appended (or inserted at `index`; an index past the end
    // appends) unless its title is already in the list. True when added.
    static bool addNewMenuTo(uint64_t type, std::string_view title, std::string_view imageName);
    static bool addNewMenuTo(uint64_t type, int64_t index, std::string_view title, std::string_view imageName);
    // Replaces the stored list with `list` and synchronises the defaults.
    // False (logged) when it could not be stored, or for a type above 3.
    static bool updateMenuForArray(const List& list, uint64_t type);
    // Drops every item with that title from the stored list.
    static void removeMenuWithName(std::string_view title, uint64_t type);

    // Sets up an editor's strip as the editor does: the photo editor (0)
    // and the video editor (1) first drop their stored list, so they start
    // from the defaults every time; the collages (2, 3) keep the user's
    // order and only gain missing items. `barTag` picks the video editor's
    // set (1 edit, 2 music and layers, other: canvas). Returns the visible
    // items. Types above 3 get nothing.
    static List addDefaultMenusForType(uint64_t type, int barTag = 0);

    // ---- Tiles (never stored).
    static std::shared_ptr<EditFeatures> editFeatureWithMainTitle(std::string_view mainTitle, std::string_view title,
                                                                  std::string_view imageName);
    static std::shared_ptr<EditFeatures> editFeatureWithTitle(std::string_view title, std::string_view imageName,
                                                              uint64_t updateCount);

    // A visible item with counter 0.
    static std::shared_ptr<EditFeatures> initWithName(std::string_view title, std::string_view imageName);

    // Adds a copy of this item to the type's stored list at `index` (-1
    // appends); see addNewMenuTo. The list is stored again whether or not it
    // changed.
    bool addTo(uint64_t type, int64_t index = -1);
    void showMenu() { menuVisibility = true; }
    void hideMenu() { menuVisibility = false; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
