#pragma once
// The frame-layout collage's first-use hint.
// "Let me try !" sets "nsudInstructionLayout2".

#include "app/InstructionViewController.h"

namespace velta {

class LayoutInstructionViewController : public InstructionViewController {
public:
    static constexpr const char* kStoryboard = "FreeCollage";
    static constexpr const char* kIdentifier = "LayoutInstructionViewController";
    static constexpr const char* kFlag = "nsudInstructionLayout2";

    LayoutInstructionViewController();
    const char* className() const override { return "LayoutInstructionViewController"; }
};

}  // namespace velta
