#pragma once
// What a sticker layer tells the editor that holds it. Every message is
// optional: the default answers do nothing, so an editor overrides only
// the ones it cares about. The argument is always the sticker itself.

namespace velta {

class StickerView;

class StickerViewDelegate {
public:
    virtual ~StickerViewDelegate() = default;

    virtual void stickerTapped(StickerView&) {}
    virtual void stickerDeleting(StickerView&) {}
    virtual void stickerDuplicating(StickerView&) {}
    virtual void stickerEraseTapped(StickerView&) {}
    virtual void stickerPinching(StickerView&) {}
    virtual void stickerStartMovement(StickerView&) {}
    virtual void stickerEndMovement(StickerView&) {}
    virtual void stickerAlignedVertically(StickerView&) {}
    virtual void stickerNotAlignedVertically(StickerView&) {}
    virtual void stickerAlignedHorizontally(StickerView&) {}
    virtual void stickerNotAlignedHorizontally(StickerView&) {}
    virtual void stickerWillShowOption(StickerView&) {}
    virtual void stickerWillHideOption(StickerView&) {}
};

}  // namespace velta
