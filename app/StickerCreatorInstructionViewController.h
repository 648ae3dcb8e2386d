#pragma once
// The cut-out sticker creator's first-use hint, animated.
// "Let me try !" sets "InstructionStickerCreator".

#include "app/InstructionViewController.h"

namespace velta {

class StickerCreatorInstructionViewController : public InstructionViewController {
public:
    static constexpr const char* kStoryboard = "Image";
    static constexpr const char* kIdentifier = "StickerCreatorInstructionViewController";
    static constexpr const char* kFlag = "InstructionStickerCreator";

    StickerCreatorInstructionViewController();
    const char* className() const override { return "StickerCreatorInstructionViewController"; }
};

}  // namespace velta
