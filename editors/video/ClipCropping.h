#pragma once
// The crop screen as the video editor and the video collage open
// it without knowing its class: it takes the clip to crop and whom to hand
// the cropped working file back to. The file goes back to that receiver,
// with the same clip record, never to whatever screen happens to be on top.

#include <filesystem>
#include <memory>

namespace velta {

class VideoObject;
class CollageObject;

class VideoObjectUpdating {
public:
    virtual ~VideoObjectUpdating() = default;
    virtual void updateVideoObject(const std::shared_ptr<VideoObject>& clip, const std::filesystem::path& cropped) = 0;
};

// The same for a cell of the video collage.
class CollageObjectUpdating {
public:
    virtual ~CollageObjectUpdating() = default;
    virtual void updateVideoObject(const std::shared_ptr<CollageObject>& cell,
                                   const std::filesystem::path& cropped) = 0;
};

class ClipCropping {
public:
    virtual ~ClipCropping() = default;
    virtual void setVideoObject(const std::shared_ptr<VideoObject>& clip,
                                const std::weak_ptr<VideoObjectUpdating>& receiver) = 0;
    virtual void setCollageObject(const std::shared_ptr<CollageObject>& cell,
                                  const std::weak_ptr<CollageObjectUpdating>& receiver) = 0;
};

}  // namespace velta
