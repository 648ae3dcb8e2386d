#pragma once
// What a text layer tells the editor that holds it. Every message is
// optional (empty by default) and carries the layer. The movement, guide and
// option messages share their names with the sticker layer's, so an editor
// answers both kinds of layer alike.

namespace velta {

class FeaturedLabel;

class FeaturedLabelDelegate {
public:
    virtual ~FeaturedLabelDelegate() = default;

    // A tap on the layer, before its tap animation.
    virtual void featuredLabelTapped(FeaturedLabel&) {}
    // The handles: delete (the layer does not remove itself), duplicate (the
    // editor makes the copy with getDuplicateFeaturedLabel), favourite.
    virtual void featuredLabelWillDelete(FeaturedLabel&) {}
    virtual void featuredLabelDuplicating(FeaturedLabel&) {}
    virtual void featuredLabelFavourite(FeaturedLabel&) {}
    // After setFontSize and on every move of the rotate-and-scale handle.
    virtual void featuredLabelFontChanged(FeaturedLabel&) {}
    // Editors answer it; the layer itself never sends it.
    virtual void featuredLabelMoving(FeaturedLabel&) {}
    virtual void featuredLabelDidBeginEditing(FeaturedLabel&) {}
    virtual void featuredLabelDidEndEditing(FeaturedLabel&) {}

    // A drag, pinch or rotate-and-scale drag begins / ends (or is cancelled).
    virtual void stickerStartMovement(FeaturedLabel&) {}
    virtual void stickerEndMovement(FeaturedLabel&) {}
    // Every drag step: whether the centre is on the canvas's horizontal
    // middle line (vertically aligned) and on its vertical middle line.
    virtual void stickerAlignedVertically(FeaturedLabel&) {}
    virtual void stickerNotAlignedVertically(FeaturedLabel&) {}
    virtual void stickerAlignedHorizontally(FeaturedLabel&) {}
    virtual void stickerNotAlignedHorizontally(FeaturedLabel&) {}
    // At the end of showEditingHandles / hideEditingHandles.
    virtual void stickerWillShowOption(FeaturedLabel&) {}
    virtual void stickerWillHideOption(FeaturedLabel&) {}
};

}  // namespace velta
