#pragma once
// What the composed frame shows over a range of time: a background colour
// and the tracks' layer instructions, the first one on top.

#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/media/VideoCompositionLayerInstruction.h"

namespace media {

struct VideoCompositionInstruction {
    TimeRange timeRange;
    graphics::Color backgroundColor = graphics::Color::black();
    std::vector<LayerInstructionPtr> layerInstructions;

    static std::shared_ptr<VideoCompositionInstruction> create(const TimeRange& range) {
        auto i = std::make_shared<VideoCompositionInstruction>();
        i->timeRange = range;
        return i;
    }
};

using InstructionPtr = std::shared_ptr<VideoCompositionInstruction>;

}  // namespace media
