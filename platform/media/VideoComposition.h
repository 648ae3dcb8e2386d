#pragma once
// How the video of an asset is composed into frames: the frame size and
// rate, the instructions over time, and optional burnt-in layers.

#include <memory>
#include <vector>

#include "platform/media/AnimationTool.h"
#include "platform/media/Asset.h"
#include "platform/media/VideoCompositionInstruction.h"

namespace media {

struct VideoComposition {
    foundation::Size renderSize;
    Time frameDuration = Time(1, 30);
    double renderScale = 1;
    std::vector<InstructionPtr> instructions;
    std::shared_ptr<AnimationTool> animationTool;

    static std::shared_ptr<VideoComposition> create() { return std::make_shared<VideoComposition>(); }
    // One instruction over the whole asset showing its video tracks upright
    // (each with its preferred transform), at its frame rate.
    static std::shared_ptr<VideoComposition> withPropertiesOfAsset(const Asset& asset);

    // The instruction in force at t: the first whose range holds it.
    InstructionPtr instructionAt(const Time& t) const;
};

using VideoCompositionPtr = std::shared_ptr<VideoComposition>;

}  // namespace media
