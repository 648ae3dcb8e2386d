#pragma once
// What home asks of the video layout chooser it opens after a video pick:
// the picked clips' files, in pick order.

#include <filesystem>
#include <vector>

namespace velta {

class VideoLayoutChoosing {
public:
    virtual ~VideoLayoutChoosing() = default;
    virtual void setArrayVideo(const std::vector<std::filesystem::path>& files) = 0;
};

}  // namespace velta
