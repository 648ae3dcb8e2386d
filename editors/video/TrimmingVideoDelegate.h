#pragma once
// What the per-clip trimming screen hands back to the video editor: the
// second piece of a clip it cut in two, to go right after the first.

#include <memory>

namespace velta {

class VideoObject;

class TrimmingVideoDelegate {
public:
    virtual ~TrimmingVideoDelegate() = default;
    virtual void addVideoObject(const std::shared_ptr<VideoObject>& clip, const std::shared_ptr<VideoObject>& after) = 0;
};

}  // namespace velta
