// The free collage's meme caption: the kit's quick caption, made at load
// and kept off the canvas (the collage's tools never put it there). A
// reopened draft that holds a caption brings it back onto the canvas, where
// it stays above the layers, is dragged up and down, goes into the saved
// picture and into the draft again; Return on an empty caption takes it
// away.

#include "editors/collage/CollageDraftStore.h"
#include "editors/collage/FreeCollageViewController.h"
#include "kit/QuickCaption.h"

namespace velta {

void FreeCollageViewController::memeSetup() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    textFieldMeme = QuickCaption::makeField(std::static_pointer_cast<ui::TextFieldDelegate>(self()),
                                            [weak](ui::GestureRecognizer& g) {
                                                if (auto me = weak.lock()) me->memeMove(g);
                                            });
    QuickCaption::reset(*textFieldMeme, *viewMain);
    restoreMeme();
}

void FreeCollageViewController::memeMove(ui::GestureRecognizer& gesture) {
    QuickCaption::move(*textFieldMeme, gesture, *viewMain);
}

CollageMemeState FreeCollageViewController::memeForDraft() const {
    if (!QuickCaption::isShown(textFieldMeme, *viewMain)) return {};
    return {textFieldMeme->text(), textFieldMeme->frame().origin.y};
}

void FreeCollageViewController::restoreMeme() {
    auto meme = std::move(pendingMeme_);
    if (!meme || !meme->text || meme->text->empty() || !textFieldMeme) return;
    QuickCaption::restore(textFieldMeme, *viewMain, *meme->text, meme->y);
    manageFrontViewsOfMainView();
}

bool FreeCollageViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == textFieldMeme.get()) QuickCaption::returned(field);
    else field.resignFirstResponder();
    return true;
}

}  // namespace velta
