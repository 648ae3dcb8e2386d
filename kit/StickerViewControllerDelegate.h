#pragma once
// What the sticker picker answers its caller. Both answers are optional:
// the picker asks responds...() before sending one. A sheet that ends
// without sending one says so once with stickerViewControllerDidCancel().

#include <memory>
#include <vector>

namespace velta {

class StickerClass;

class StickerViewControllerDelegate {
public:
    virtual ~StickerViewControllerDelegate() = default;

    // The confirmed multiple selection (maybe empty), in picking order:
    // `strUrl` the absolute path of each picture file.
    virtual void stickerViewControllerDidFinishPickingStickersWithArray(
        const std::vector<std::shared_ptr<StickerClass>>& /*stickers*/) {}
    // Single-selection mode: the one sticker tapped.
    virtual void stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& /*sticker*/) {}

    // The sheet ended without sending either answer (closed, dragged away).
    virtual void stickerViewControllerDidCancel() {}

    virtual bool respondsToDidFinishPickingStickersWithArray() const { return false; }
    virtual bool respondsToDidFinishPickingSticker() const { return false; }
};

}  // namespace velta
