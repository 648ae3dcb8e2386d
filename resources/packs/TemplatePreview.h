#pragma once
// The preview picture of a sample design template: its components drawn
// roughly as the editor shows them, with a sample scene in every photo slot
// that has no picture of its own.

#include "platform/graphics/Image.h"
#include "resources/packs/TemplateDesign.h"

namespace packs {

class TemplatePreview {
public:
    // The design at `longSide` pixels on its longer side.
    static graphics::ImagePtr render(const TemplateDesign& design, int longSide);
};

}  // namespace packs
