#pragma once
// What the app shell asks of the shared store list besides the pack lists:
// a section to show when no editor chose one. The store's list screen
// implements it.

namespace velta {

class StoreSectionChoosing {
public:
    virtual ~StoreSectionChoosing() = default;
    // Without a section, the list takes the store's sticker section (or a
    // plain sticker section when the store catalogue has none).
    virtual void chooseStickerSectionIfUnset() = 0;
};

}  // namespace velta
