#pragma once
// The height-adjust screen's first-use hint, animated.
// "Let me try !" sets "InstructionHeightAdjust".

#include "app/InstructionViewController.h"

namespace velta {

class HeightAdjustInstructionViewController : public InstructionViewController {
public:
    static constexpr const char* kStoryboard = "Image";
    static constexpr const char* kIdentifier = "HeightAdjustInstructionViewController";
    static constexpr const char* kFlag = "InstructionHeightAdjust";

    HeightAdjustInstructionViewController();
    const char* className() const override { return "HeightAdjustInstructionViewController"; }
};

}  // namespace velta
