#pragma once
// The selfie camera's first-use hint: how swipes change the filter.
// "Let me try !" sets "InstructionSelfieCam".

#include "app/InstructionViewController.h"

namespace velta {

class SelfieCamInstructionViewController : public InstructionViewController {
public:
    static constexpr const char* kStoryboard = "Camera";
    static constexpr const char* kIdentifier = "SelfieCamInstructionViewController";
    static constexpr const char* kFlag = "InstructionSelfieCam";

    SelfieCamInstructionViewController();
    const char* className() const override { return "SelfieCamInstructionViewController"; }
};

}  // namespace velta
