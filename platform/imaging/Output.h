#pragma once
// A pipeline stage that hands frames to targets: picture and movie
// sources, filters and groups. Targets are held strongly, as a chain owns
// the stages behind it.

#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/imaging/Frame.h"
#include "platform/imaging/Input.h"

namespace imaging {

class Output {
public:
    virtual ~Output() = default;

    // Adds a target at its next free input (index -1) or at `index`.
    virtual void addTarget(std::shared_ptr<Input> target, int index = -1);
    virtual void removeTarget(const std::shared_ptr<Input>& target);
    virtual void removeAllTargets();
    struct Target {
        std::shared_ptr<Input> input;
        int index;
    };
    const std::vector<Target>& targets() const { return targets_; }

    // Capture: the stage keeps its next frame as a picture (filters otherwise
    // may pass their work on unwritten). imageFromCurrentFramebuffer gives the
    // stage's latest picture, or nullptr before the first frame. The picture
    // may be shared with the chain: copy it before drawing into it.
    virtual void useNextFrameForImageCapture() { captureNext_ = true; }
    virtual graphics::ImagePtr imageFromCurrentFramebuffer() = 0;

protected:
    void sendFrame(const Frame& frame);
    bool captureNext_ = false;

private:
    std::vector<Target> targets_;
};

}  // namespace imaging
