/*
 * Registers a hint screen with the screen factory and passes the shared instruction base its flag
 * key, nullptr as the second value, and three lines of text.
 */
#include "app/SlideshowInstructionViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Slideshow", "SlideshowInstructionViewController", SlideshowInstructionViewController);

SlideshowInstructionViewController::SlideshowInstructionViewController()
    : InstructionViewController({kFlag, nullptr,
                                 {"Pinch the slide to zoom in or out.",
                                  "Drag it to choose what the slide shows.",
                                  "Your slideshow plays each slide as you set it."}}) {}

}  // namespace velta
