/*
 * Registers the free collage hint with the screen factory and gives the shared instruction base
 * its flag and three lines of text.
 */
#include "app/FreeCollageInstructionViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("FreeCollage", "FreeCollageInstructionViewController", FreeCollageInstructionViewController);

// The second value is null because this hint has no animated picture to name.
FreeCollageInstructionViewController::FreeCollageInstructionViewController()
    : InstructionViewController({kFlag, nullptr,
                                 {"Drag a photo to move it anywhere on the canvas.",
                                  "Pinch with two fingers to resize or turn it.",
                                  "Tap a photo to bring it to the front and edit it."}}) {}

}  // namespace velta
