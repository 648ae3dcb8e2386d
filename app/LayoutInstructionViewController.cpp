/*
 * Registers the frame-layout hint under its storyboard and identifier, and passes the shared
 * instruction screen this hint's flag key, a null second value and the three texts.
 */
#include "app/LayoutInstructionViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("FreeCollage", "LayoutInstructionViewController", LayoutInstructionViewController);

LayoutInstructionViewController::LayoutInstructionViewController()
    : InstructionViewController({kFlag, nullptr,
                                 {"Pick a layout to place your photos in its frames.",
                                  "Drag a frame's border to change its size.",
                                  "Tap a frame to swap or edit its photo."}}) {}

}  // namespace velta
