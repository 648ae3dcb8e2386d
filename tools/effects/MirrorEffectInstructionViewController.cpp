/*
 * Registers the hint under the same two names that the header's constants give to presentIfNeeded,
 * so both must change together, and passes the flag and three lines of text to the base screen.
 */
#include "tools/effects/MirrorEffectInstructionViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Image", "MirrorEffectInstructionViewController", MirrorEffectInstructionViewController);

MirrorEffectInstructionViewController::MirrorEffectInstructionViewController()
    : InstructionViewController({kFlag, nullptr,
                                 {"Pick a mirror style from the strip below.",
                                  "Drag or pinch one half: the other half follows as its reflection.",
                                  "Tap Done to keep the picture."}}) {}

}  // namespace velta
