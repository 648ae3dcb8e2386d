#pragma once
// A screen that shows files for a person to pick (a media picker), as
// scripts see it: the view a finger taps to pick a file, the button that
// ends a multiple pick, and whether the screen is still working on the
// picks (downloads, exports). The walk program's `pick` step drives any
// screen on top that offers this.

#include <filesystem>

#include "platform/ui/View.h"

namespace ui {

class FilePickingScreen {
public:
    virtual ~FilePickingScreen() = default;
    // The on-screen view to tap to pick `file` (scrolled into view first),
    // or nullptr when the screen does not offer that file now.
    virtual ViewPtr viewForPickingFile(const std::filesystem::path& file) = 0;
    // The button that ends the picking, when it should be tapped now;
    // nullptr when the taps delivered already or nothing is picked.
    virtual ViewPtr finishPickingButton() = 0;
    // True while picks are still being worked on.
    virtual bool isBusyPicking() const = 0;
};

}  // namespace ui
