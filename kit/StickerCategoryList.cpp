/*
 * Puts the strip together from back to front: the store packs are appended first, then each
 * further group is inserted at the head. The order of steps in build is therefore the reverse of
 * what the strip shows.
 */
#include "kit/StickerCategoryList.h"

#include <algorithm>

#include "kit/StickerPickerFiles.h"
#include "model/DBController.h"
#include "model/StickerClass.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

namespace {

std::shared_ptr<StickerClass> installedCategory(const std::string& name, const std::string& count) {
    auto item = std::make_shared<StickerClass>();
    item->itemType = 1;
    item->strCount = count;
    item->strName = name;
    item->progress = 1;
    return item;
}

}  // namespace

std::vector<std::shared_ptr<StickerClass>> StickerCategoryList::build(
    const std::vector<std::shared_ptr<StickerClass>>& storePacks, const std::vector<std::string>& builtInPacks) {
    std::vector<std::shared_ptr<StickerClass>> list;
    for (const auto& pack : storePacks) {
        if (!pack) continue;
        // StickerPickerFiles uses a pack's name as a folder name, so it has to be a single path
        // component.
        if (!pack->strName || !foundation::isSafePathComponent(*pack->strName)) {
            foundation::logf("Sticker pack left out: unusable name \"%s\"", pack->strName.value_or("").c_str());
            continue;
        }
        list.push_back(pack);
    }
    // Each name goes in front of the one before it: {"A", "B"} gives B, A, then the store packs.
    for (const auto& name : builtInPacks) list.insert(list.begin(), installedCategory(name, kBuiltInCount));

    auto installed = DBController::getCategoryStickers();
    auto lists = [&](const char* name) { return std::find(installed.begin(), installed.end(), name) != installed.end(); };
    if (lists(StickerPickerFiles::kCustom)) list.insert(list.begin(), installedCategory(StickerPickerFiles::kCustom, ""));
    // Being listed is not enough here: getAllRecentSticker skips stickers whose picture is gone,
    // and with none left the category would be empty.
    if (lists(StickerPickerFiles::kRecent) && !StickerPickerFiles::getAllRecentSticker().empty())
        list.insert(list.begin(), installedCategory(StickerPickerFiles::kRecent, ""));
    return list;
}

}  // namespace velta
