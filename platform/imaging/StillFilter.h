#pragma once
// Filtering one still picture through a filter or a group in one pass.

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/imaging/Input.h"
#include "platform/imaging/Output.h"

namespace imaging {

// The picture through `stage` (a filter or a group with one input). The
// result is a new picture (a copy when the stage leaves it unchanged), or
// nullptr without a picture or stage. Other inputs of the stage keep what
// they were given before.
template <class Stage>
graphics::ImagePtr filterStill(const std::shared_ptr<Stage>& stage, const graphics::ImagePtr& picture);

graphics::ImagePtr filterStillThrough(const std::shared_ptr<Input>& input, Output& output,
                                      const graphics::ImagePtr& picture);

template <class Stage>
graphics::ImagePtr filterStill(const std::shared_ptr<Stage>& stage, const graphics::ImagePtr& picture) {
    if (!stage) return nullptr;
    return filterStillThrough(stage, *stage, picture);
}

}  // namespace imaging
