/*
 * Registers the height-adjust hint with the screen factory and gives the shared instruction base
 * its flag, picture name and single line of text, with the other two lines null.
 */
#include "app/HeightAdjustInstructionViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Image", "HeightAdjustInstructionViewController", HeightAdjustInstructionViewController);

HeightAdjustInstructionViewController::HeightAdjustInstructionViewController()
    : InstructionViewController({kFlag, "gifHeightAdjust",
                                 {"Move the two guides around the part to stretch, then slide to make it taller.",
                                  nullptr,
                                  nullptr}}) {}

}  // namespace velta
