/*
 * Makes the song screen by name, so callers need no header of it, and hands it its delegate before
 * it is shown.
 */
#include "kit/SongPickerDelegate.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

std::shared_ptr<ui::ViewController> makeSongPicker(std::weak_ptr<SongPickerDelegate> delegate) {
    auto screen = ui::ScreenFactory::instantiate("Video", "SongCategoryViewController");
    // One check covers both a null screen and a screen that does not implement SongPickerScreen.
    auto* inputs = dynamic_cast<SongPickerScreen*>(screen.get());
    if (!inputs) {
        foundation::logLine("Songs: Video/SongCategoryViewController is not built in");
        return nullptr;
    }
    inputs->setSongPickerDelegate(std::move(delegate));
    return screen;
}

}  // namespace velta
