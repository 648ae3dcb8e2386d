#pragma once
// The Layout panel's icon of a grid layout, drawn from the record: the
// layout's rows of three cells outlined in white, covered cells filled.

#include "platform/graphics/Image.h"
#include "tools/gridsplit/ImageCutObject.h"

namespace velta {

graphics::ImagePtr gridLayoutIcon(const ImageCutObject& layout, double side, double scale);

}  // namespace velta
