/*
 * Registers the selfie camera's swipe hint as a screen and passes its flag and three texts to the
 * shared instruction screen.
 */
#include "input/SelfieCamInstructionViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Camera", "SelfieCamInstructionViewController", SelfieCamInstructionViewController);

SelfieCamInstructionViewController::SelfieCamInstructionViewController()
    : InstructionViewController({kFlag, nullptr, {"Swipe left/right to change filter.", "Swipe Left", "Swipe Right"}}) {}

}  // namespace velta
