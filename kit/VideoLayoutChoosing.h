#pragma once
// What the home screens ask of the video layout chooser they open after a
// video pick: the picked clips' files, in pick order. The chooser lives
// above home's openers' reach, so they make it through the screen factory
// and hand the files over through this interface.

#include <filesystem>
#include <vector>

namespace velta {

class VideoLayoutChoosing {
public:
    virtual ~VideoLayoutChoosing() = default;
    virtual void setArrayVideo(const std::vector<std::filesystem::path>& files) = 0;
};

}  // namespace velta
