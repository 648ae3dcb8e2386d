#pragma once
// Burns a layer tree into an export: each composed video frame becomes the
// contents of the video layers, and `parentLayer` (with the video layers
// somewhere inside it) is drawn as the output frame.

#include <memory>
#include <vector>

#include "platform/media/Layer.h"

namespace media {

struct AnimationTool {
    std::vector<LayerPtr> videoLayers;
    LayerPtr parentLayer;

    static std::shared_ptr<AnimationTool> postProcessing(LayerPtr videoLayer, LayerPtr parentLayer) {
        return postProcessing(std::vector<LayerPtr>{std::move(videoLayer)}, std::move(parentLayer));
    }
    static std::shared_ptr<AnimationTool> postProcessing(std::vector<LayerPtr> videoLayers, LayerPtr parentLayer) {
        auto tool = std::make_shared<AnimationTool>();
        tool->videoLayers = std::move(videoLayers);
        tool->parentLayer = std::move(parentLayer);
        return tool;
    }
};

}  // namespace media
