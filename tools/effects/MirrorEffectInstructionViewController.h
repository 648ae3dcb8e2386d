#pragma once
// The mirror screen's first-use hint, three lines of text.
// "Let me try !" sets "InstructionMirrorEffect".

#include "app/InstructionViewController.h"

namespace velta {

class MirrorEffectInstructionViewController : public InstructionViewController {
public:
    static constexpr const char* kStoryboard = "Image";
    static constexpr const char* kIdentifier = "MirrorEffectInstructionViewController";
    static constexpr const char* kFlag = "InstructionMirrorEffect";

    MirrorEffectInstructionViewController();
    const char* className() const override { return "MirrorEffectInstructionViewController"; }
};

}  // namespace velta
