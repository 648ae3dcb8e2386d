/*
 * Keeps the tool menus of the editors, one archived list per menu type, each under its own
 * user-defaults key. A call to addDefaultMenusForType adds the standard tools one by one through
 * addTo, which reads the whole stored list, changes it and stores it again, then returns what
 * getMenuArrayForType reads back. No list is held in memory between calls, so the stored one is
 * the only shared state. A tool is recognised by its title alone, which is why adding it twice
 * leaves one entry.
 */
#include "model/EditFeatures.h"

#include <algorithm>

#include "platform/foundation/ArchivedDefaults.h"
#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

// Registration happens as a side effect of initializing this constant. Nothing reads the flag
// itself, hence maybe_unused.
[[maybe_unused]] const bool editFeaturesRegistered = [] {
    foundation::ArchiveClassRegistry::registerClass<EditFeatures>(EditFeatures::kClassName);
    return true;
}();

bool store(const std::string& key, const EditFeatures::List& list) {
    return foundation::storeArchivedDefault(key, foundation::ArchiveValue::Array(list.begin(), list.end()));
}

using Items = std::vector<std::pair<const char*, const char*>>;  // title, icon

void addAll(uint64_t type, const Items& items) {
    for (const auto& [title, icon] : items) EditFeatures::addNewMenuTo(type, title, icon);
}

}  // namespace

EditFeatures::List EditFeatures::addDefaultMenusForType(uint64_t type, int barTag) {
    auto key = keyForType(type);
    if (!key) return {};
    auto& defaults = foundation::UserDefaults::standard();
    switch (type) {
        case 0:
            // Dropping the stored list first gives a full reset: order and visibility start
            // afresh, and the fixed positions used below count from a known list.
            defaults.removeObjectForKey(*key);
            addAll(0, {{"Change", "addImage"}, {"Filter", "filter"}, {"Cutout", "cut"}, {"Mirror", "editMirror"},
                       {"Color Pop", "Splash"}, {"Doodle", "draw"}, {"Mosaic", "editBrush"}, {"Size", "Canvas"},
                       {"Background", "Background"}, {"Crop", "Crop"}, {"Rotate", "Rotate"}});
            // The order of these two inserts matters. Color Pop is at 4 and Doodle at 5; Bg Eraser
            // at 4 moves them to 5 and 6, so Eraser at 6 lands between Color Pop and Doodle.
            addNewMenuTo(0, 4, "Bg Eraser", "editRemoveBg");
            addNewMenuTo(0, 6, "Eraser", "eraserBrush");
            addAll(0, {{"Sticker", "Stickers"}, {"Text", "Text"}, {"Frame", "Frame"}, {"Meme", "NewMeme"},
                       {"QuickText", "Meme"}, {"Watermark", "Watermark"}, {"Adjust", "Adjust"},
                       {"Overlay", "editBlend"}, {"Retouch", "editBeauty"}});
            break;
        case 1:
            // The three bars share one key, so the stored menu holds just the bar asked for last.
            // Without this removal, the tools of the previous bar would stay in front of the new
            // ones.
            defaults.removeObjectForKey(*key);
            if (barTag == 1) {
                addAll(1, {{"Edit", "EditVideo"}, {"Adjust", "Adjust"}, {"Filter", "filter"}});
            } else if (barTag == 2) {
                addAll(1, {{"Music", "Music"}, {"Sticker", "Stickers"}, {"Text", "Text"}, {"QuickText", "Meme"}});
            } else {
                addAll(1, {{"Size", "Canvas"}, {"Background", "Background"}, {"Alignment", "Alignment"},
                           {"Rotate", "Rotate"}});
            }
            break;
        case 2:
            // Nothing is removed first here: titles already stored keep their place and
            // visibility, and missing ones go to the end.
            addAll(2, {{"Add Photos", "addImage"}, {"Canvas", "SquareRatio"}, {"Background", "Background"},
                       {"Sticker", "Stickers"}, {"Text", "Text"}});
            break;
        case 3:
            addAll(3, {{"Ratio", "Canvas"}, {"Background", "Background"}, {"Adjust", "Adjust"}, {"Layout", "layout"},
                       {"Sticker", "Stickers"}, {"Text", "Text"}, {"Music", "Music"}, {"Filter", "filter"}});
            // A list stored earlier may still hold GIF. Filter, added just above, is taken out
            // again, so a menu built from nothing ends with seven tools.
            removeMenuWithName("GIF", 3);
            removeMenuWithName("Filter", 3);
            break;
    }
    return getMenuArrayForType(type);
}

// Stored menus are found by these exact strings, so changing one leaves the existing list behind.
// For a type above 3 the callers return without storing a list.
std::optional<std::string> EditFeatures::keyForType(uint64_t type) {
    switch (type) {
        case 0: return "ImageEditingMenuArray";
        case 1: return "VideoEditingMenuArray";
        case 2: return "FreeCollageMenuArray";
        case 3: return "LayoutMenuArray";
        default: return std::nullopt;
    }
}

EditFeatures::List EditFeatures::storedMenuArrayForType(uint64_t type) {
    auto key = keyForType(type);
    if (!key) return {};
    return foundation::readArchivedList<EditFeatures>(*key, "The tool menu " + *key).items;
}

// Hidden tools are left out, so storing this result through updateMenuForArray would drop them for
// good; changes start from storedMenuArrayForType instead.
EditFeatures::List EditFeatures::getMenuArrayForType(uint64_t type) {
    List visible;
    for (auto& item : storedMenuArrayForType(type))
        if (item->menuVisibility) visible.push_back(std::move(item));
    return visible;
}

bool EditFeatures::addNewMenuTo(uint64_t type, std::string_view title, std::string_view imageName) {
    return initWithName(title, imageName)->addTo(type, -1);
}

bool EditFeatures::addNewMenuTo(uint64_t type, int64_t index, std::string_view title, std::string_view imageName) {
    return initWithName(title, imageName)->addTo(type, index);
}

bool EditFeatures::updateMenuForArray(const List& list, uint64_t type) {
    auto key = keyForType(type);
    if (!key) return false;
    return store(*key, list);
}

void EditFeatures::removeMenuWithName(std::string_view title, uint64_t type) {
    auto key = keyForType(type);
    if (!key) return;
    List kept;
    // Filters the full stored list, so hidden tools survive. Every entry with exactly this title
    // goes, and the list is stored even when none matched.
    for (auto& item : storedMenuArrayForType(type))
        if (item->strEditFeatureTitle != title) kept.push_back(std::move(item));
    updateMenuForArray(kept, type);
}

std::shared_ptr<EditFeatures> EditFeatures::editFeatureWithMainTitle(std::string_view mainTitle,
                                                                     std::string_view title,
                                                                     std::string_view imageName) {
    auto item = std::make_shared<EditFeatures>();
    item->strEditFeatureMainTitle = std::string(mainTitle);
    item->strEditFeatureTitle = std::string(title);
    item->strEditFeatureImage = std::string(imageName);
    return item;
}

std::shared_ptr<EditFeatures> EditFeatures::editFeatureWithTitle(std::string_view title, std::string_view imageName,
                                                                 uint64_t count) {
    auto item = std::make_shared<EditFeatures>();
    item->strEditFeatureTitle = std::string(title);
    item->strEditFeatureImage = std::string(imageName);
    item->updateCount = count;
    return item;
}

// Sets menuVisibility itself, unlike the other two factories, because getMenuArrayForType shows a
// tool only when that flag is true.
std::shared_ptr<EditFeatures> EditFeatures::initWithName(std::string_view title, std::string_view imageName) {
    auto item = std::make_shared<EditFeatures>();
    item->strEditFeatureTitle = std::string(title);
    item->strEditFeatureImage = std::string(imageName);
    item->menuVisibility = true;
    return item;
}

bool EditFeatures::addTo(uint64_t type, int64_t index) {
    auto key = keyForType(type);
    if (!key) {
        foundation::UserDefaults::standard().synchronize();
        return false;
    }
    List list = storedMenuArrayForType(type);
    bool present = std::any_of(list.begin(), list.end(), [&](const auto& item) {
        return item->strEditFeatureTitle == strEditFeatureTitle;
    });
    if (!present) {
        // The list holds shared pointers and this method has only a plain `this`, so a copy goes
        // in.
        auto copy = std::make_shared<EditFeatures>(*this);
        // A negative index, or one at or past the end, appends. With 11 tools, 4 inserts before
        // the fifth, while -1 and 11 both append.
        if (index < 0 || static_cast<uint64_t>(index) >= list.size()) {
            list.push_back(copy);
        } else {
            list.insert(list.begin() + index, copy);
        }
    }
    store(*key, list);
    // True means that the title was new to the list.
    return !present;
}

// The main title is not archived, so it is lost once a tool is stored and read back. The key
// strings must match those in initWithCoder.
void EditFeatures::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeString("strEditFeatureTitle", strEditFeatureTitle);
    coder.encodeString("strEditFeatureImage", strEditFeatureImage);
    coder.encodeBool("menuVisibility", menuVisibility);
    coder.encodeInteger("updateCount", static_cast<int64_t>(updateCount));
}

void EditFeatures::initWithCoder(foundation::KeyedUnarchiver& coder) {
    strEditFeatureTitle = coder.decodeString("strEditFeatureTitle");
    strEditFeatureImage = coder.decodeString("strEditFeatureImage");
    menuVisibility = coder.decodeBool("menuVisibility");
    updateCount = static_cast<uint64_t>(coder.decodeInteger("updateCount"));
}

}  // namespace velta
