/*
 * Starts the cut-out creator for a screen that knows only this interface: the creator is made by
 * name, cast, and told where to present and where to push.
 */
#include "kit/StickerCreatorStarting.h"

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

bool StickerCreatorStarting::startFrom(ui::ViewController& screen, std::shared_ptr<StickerCreatorDelegate> receiver) {
    // The cast gives null both when the factory returns nothing and when the screen does not
    // implement this interface.
    auto creator = std::dynamic_pointer_cast<StickerCreatorStarting>(
        ui::ScreenFactory::instantiate("Image", "StickerCreatorViewController"));
    if (!creator) {
        foundation::logLine("sticker creator: the cut-out creator is not available");
        return false;
    }
    auto* navigation = screen.navigationController();
    ui::ViewController* presenter = navigation ? static_cast<ui::ViewController*>(navigation) : &screen;
    return creator->startWithPickedPhoto(*presenter, navigation, std::move(receiver));
}

}  // namespace velta
