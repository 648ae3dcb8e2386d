#pragma once
// What a single-purpose tool screen takes from the home screens that open
// it: a picture, a list of picked photos, or a video file. A screen
// registered under a tool's name gets its input through this interface;
// one that does not implement it is not opened (the tile logs instead).
// Every operation is optional.

#include <filesystem>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"

namespace velta {

class ToolScreenInput {
public:
    virtual ~ToolScreenInput() = default;
    // `originalImage` (`image` on the retouch screen); `isSeprateComponent`
    // for the screens that end on the share screen when opened alone.
    virtual void setOriginalImage(const graphics::ImagePtr& /*image*/, bool /*isSeprateComponent*/) {}
    virtual void setArrayImages(const std::vector<photos::AssetPtr>& /*assets*/) {}
    // `images` in pick order, and `isFreeCollage` for the free collage.
    virtual void setImages(const std::vector<graphics::ImagePtr>& /*images*/, bool /*isFreeCollage*/) {}
    // The free collage's starting canvas colour (`backgroundColor`) and the
    // pictures it places as sticker layers (`arraySticker`, a cut-out).
    virtual void setBackgroundColor(const graphics::Color& /*color*/) {}
    virtual void setArraySticker(const std::vector<graphics::ImagePtr>& /*pictures*/) {}
    // `arrayVideo` in pick order and `indexPathRatio` (row `ratioRow` of
    // section 0) for the video editor opened straight from a pick.
    virtual void setArrayVideo(const std::vector<std::filesystem::path>& /*files*/, int /*ratioRow*/) {}
    // `mainURL`, and `isTool` for the video crop screen.
    virtual void setMainURL(const std::filesystem::path& /*file*/, bool /*isTool*/) {}
};

}  // namespace velta
