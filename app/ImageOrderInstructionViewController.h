#pragma once
// The slideshow photo ordering's first-use hint.
// "Let me try !" sets "InstructionImageOrder".

#include "app/InstructionViewController.h"

namespace velta {

class ImageOrderInstructionViewController : public InstructionViewController {
public:
    static constexpr const char* kStoryboard = "Slideshow";
    static constexpr const char* kIdentifier = "ImageOrderInstructionViewController";
    static constexpr const char* kFlag = "InstructionImageOrder";

    ImageOrderInstructionViewController();
    const char* className() const override { return "ImageOrderInstructionViewController"; }
};

}  // namespace velta
