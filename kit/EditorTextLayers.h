#pragma once
// An editor's text layers: a new text from the "Text" tool or a favourite,
// the text menu's life cycle, the keyboard toolbar's actions and the
// editor's answers to a text layer (tap, typing, delete, duplicate,
// favourite, font change). The panels are EditorTextPanel's.
//
//   blank      a text left empty goes when another text is selected and
//              when the menu's Done is pressed.
//   typing     a text being typed stands upright at the top centre of the
//              canvas (0.2 s) and goes back to its place when typing ends.
//   deleting   the text shrinks away (0.1 s); the menu and its tool panel
//              close.

#include <memory>

#include "kit/EditorTextPanel.h"
#include "kit/FeaturedLabelDelegate.h"
#include "platform/foundation/Geometry.h"

namespace velta {

class EditorTextLayers : public EditorTextPanel, public FeaturedLabelDelegate {
public:
    foundation::Point selectedTextCenter;
    foundation::AffineTransform selectedTextTransfrom;

    void addTextAndShowTextOption();
    void showKeyboardMenuOption();
    void doneKeyboardMenuClick() override;
    void selectFavourite(size_t row) override;
    void doneTextEdititngClick() override;
    void increseFontSizeClick() override;
    void decreseFontSizeClick() override;
    void pasterTextEdititngClick() override;
    void showFavouriteText() override;

    void featuredLabelTapped(FeaturedLabel& label) override;
    void featuredLabelDidBeginEditing(FeaturedLabel& label) override;
    void featuredLabelDidEndEditing(FeaturedLabel& label) override;
    void featuredLabelWillDelete(FeaturedLabel& label) override;
    void featuredLabelDuplicating(FeaturedLabel& label) override;
    void featuredLabelFavourite(FeaturedLabel& label) override;
    void featuredLabelFontChanged(FeaturedLabel& label) override;
    // Guides while a text moves, as for a sticker.
    void stickerStartMovement(FeaturedLabel&) override;
    void stickerEndMovement(FeaturedLabel&) override;
    void stickerAlignedVertically(FeaturedLabel&) override;
    void stickerNotAlignedVertically(FeaturedLabel&) override;
    void stickerAlignedHorizontally(FeaturedLabel&) override;
    void stickerNotAlignedHorizontally(FeaturedLabel&) override;

protected:
    // A text layer answering to the editor, with the keyboard's toolbar
    // (not on a tablet), centred on the canvas.
    void addTextLayer(const std::shared_ptr<FeaturedLabel>& label);
    // Ends the text selection: a text left blank goes.
    void endTextSelection();

private:
    bool isCaption(const FeaturedLabel& label);
    bool isBlank(const FeaturedLabel& label);
    void closeMenuAfterDelete();
};

}  // namespace velta
