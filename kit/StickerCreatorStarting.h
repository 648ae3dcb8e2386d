#pragma once
// What the screens below the effect tools (the sticker picker's "CUSTOM"
// tile, the store list's cut-out banner) ask of the cut-out creator they
// make through the screen factory ("Image", "StickerCreatorViewController"):
// make a sticker from a photo the user picks. The creator presents the
// media picker for one photo from `presenter` and, once a picture came, is
// pushed with it on `navigation`, answering `receiver`. False (logged) when
// no picker could be shown. The creator screen implements it.

#include <memory>

#include "kit/StickerCreatorDelegate.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace velta {

class StickerCreatorStarting {
public:
    virtual ~StickerCreatorStarting() = default;
    virtual bool startWithPickedPhoto(ui::ViewController& presenter, ui::NavigationController* navigation,
                                      std::shared_ptr<StickerCreatorDelegate> receiver) = 0;

    // Makes the creator through the screen factory and starts it from
    // `screen`: the picker comes up over `screen`'s navigation controller
    // (`screen` itself without one) and the creator is pushed on that
    // stack. False (logged) when the creator or the picker is not built.
    static bool startFrom(ui::ViewController& screen, std::shared_ptr<StickerCreatorDelegate> receiver);
};

}  // namespace velta
