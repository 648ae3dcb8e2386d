#pragma once
// What the video collage takes from the collage picker that opens it: the
// items laid into the layout's cells in order (one per cell, repeats
// allowed, at most nine) and the chosen layout as its frame strings, in
// cell order. The video collage lives above the picker's reach, so the
// picker makes it through the screen factory and hands these over here.

#include <string>
#include <vector>

#include "platform/photos/Asset.h"

namespace velta {

class VideoCollageInput {
public:
    virtual ~VideoCollageInput() = default;
    virtual void setAssets(const std::vector<photos::AssetPtr>& assets) = 0;
    virtual void setArrSelectedFrames(const std::vector<std::string>& frames) = 0;
};

}  // namespace velta
