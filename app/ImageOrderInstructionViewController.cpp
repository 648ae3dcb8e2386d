/*
 * Supplies the flag and the three text lines of one hint, while the base class does the layout,
 * presenting and closing; the null picture selects the text layout.
 */
#include "app/ImageOrderInstructionViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Slideshow", "ImageOrderInstructionViewController", ImageOrderInstructionViewController);

ImageOrderInstructionViewController::ImageOrderInstructionViewController()
    : InstructionViewController({kFlag, nullptr,
                                 {"Long press a photo to pick it up.",
                                  "Drag it to its place in the slideshow.",
                                  "Let go to drop it there."}}) {}

}  // namespace velta
