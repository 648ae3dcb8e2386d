#pragma once
// Where a capture session's frames come from: a V4L2 device read on its
// own thread, a movie played in a loop on the main run loop's clock, or a
// still picture repeated 30 times a second. Frames are handed over on the
// main thread. Not part of the layer's public API.

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/Time.h"

namespace media {

class CameraSource {
public:
    using FrameHandler = std::function<void(const graphics::ImagePtr& frame, const Time& time)>;
    using ErrorHandler = std::function<void(const std::string& error)>;

    static std::unique_ptr<CameraSource> create(const CaptureDevice& device);
    virtual ~CameraSource() = default;
    virtual void start(FrameHandler frames, ErrorHandler errors) = 0;
    virtual void stop() = 0;
};

}  // namespace media
