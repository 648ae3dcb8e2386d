/*
 * Gives the shared instruction base a flag key, the name "gifStickerCreator" and one line of text;
 * the two nullptr entries keep the list at three.
 */
#include "app/StickerCreatorInstructionViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Image", "StickerCreatorInstructionViewController", StickerCreatorInstructionViewController);

StickerCreatorInstructionViewController::StickerCreatorInstructionViewController()
    : InstructionViewController({kFlag, "gifStickerCreator",
                                 {"Trace round what you want to cut out with your finger.",
                                  nullptr,
                                  nullptr}}) {}

}  // namespace velta
