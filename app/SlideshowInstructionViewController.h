#pragma once
// The slideshow editor's hint for slides that are not fitted whole.
// "Let me try !" sets "InstructionSlideshowZoomInOut".

#include "app/InstructionViewController.h"

namespace velta {

class SlideshowInstructionViewController : public InstructionViewController {
public:
    static constexpr const char* kStoryboard = "Slideshow";
    static constexpr const char* kIdentifier = "SlideshowInstructionViewController";
    static constexpr const char* kFlag = "InstructionSlideshowZoomInOut";

    SlideshowInstructionViewController();
    const char* className() const override { return "SlideshowInstructionViewController"; }
};

}  // namespace velta
