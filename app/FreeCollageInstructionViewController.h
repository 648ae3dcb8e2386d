#pragma once
// The free collage's first-use hint (shown by the free collage in free mode).
// "Let me try !" sets "InstructionLayout".

#include "app/InstructionViewController.h"

namespace velta {

class FreeCollageInstructionViewController : public InstructionViewController {
public:
    static constexpr const char* kStoryboard = "FreeCollage";
    static constexpr const char* kIdentifier = "FreeCollageInstructionViewController";
    static constexpr const char* kFlag = "InstructionLayout";

    FreeCollageInstructionViewController();
    const char* className() const override { return "FreeCollageInstructionViewController"; }
};

}  // namespace velta
