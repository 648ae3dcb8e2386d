#pragma once
// What the screens below the store ask of the shared store list
// ("Store", "StoreListViewController") besides the pack lists: the section
// to show, or one when no editor chose any. The store's list screen
// implements it.

#include <memory>

namespace velta {

class StoreItem;

class StoreSectionChoosing {
public:
    virtual ~StoreSectionChoosing() = default;
    // Without a section, the list takes the store's sticker section (or a
    // plain sticker section when the store catalogue has none).
    virtual void chooseStickerSectionIfUnset() = 0;
    // `item`: the section to show (nullptr: none chosen).
    virtual void setItem(const std::shared_ptr<StoreItem>& section) = 0;
};

}  // namespace velta
