#pragma once
// A window's frames as the screen gets them: the window draws what changed
// into its kept frame, and the damaged parts are copied into a texture the
// size of the frame (what the window host hands SDL_UpdateTexture, through
// the same code). Counts the pixels drawn and copied.

#include <cstdint>

#include "platform/ui/FrameUpload.h"
#include "platform/ui/Window.h"

namespace benchsupport {

class WindowFrames {
public:
    explicit WindowFrames(ui::Window& window, double scale) : window_(window), scale_(scale) {}

    // Draws and uploads one frame.
    void frame() {
        auto image = window_.render(scale_);
        if (!image) return;
        uploaded_ += texture_.upload(*image, window_.frameDamage());
        ++frames_;
    }
    // The whole window drawn again and uploaded, as a window without
    // partial redraw does it.
    void wholeFrame() {
        window_.setNeedsDisplay();
        frame();
    }
    // Pixels copied to the texture per frame so far.
    double uploadedPerFrame() const { return frames_ ? double(uploaded_) / double(frames_) : 0; }

private:
    ui::Window& window_;
    double scale_;
    ui::FrameTexture texture_;
    int64_t uploaded_ = 0;
    int64_t frames_ = 0;
};

}  // namespace benchsupport
