#pragma once
// The end of a chain that a view shows: each frame is turned by its own
// rotation (a camera's), then by the input rotation, then drawn into a picture of the view's pixel size with the
// fill mode (stretch, aspect fit with the background colour in the bars,
// or aspect fill, cropping the overflow equally on both sides).
//
// Frames may arrive on any thread; renderedImage() and the callback give
// the latest rendering (the callback runs on the thread that delivered
// the frame). A rendering is drawn into the one before the latest once
// nobody else holds that one, so a live chain allocates no picture a frame.

#include <functional>
#include <mutex>

#include "platform/graphics/Color.h"
#include "platform/imaging/Input.h"

namespace imaging {

enum class FillMode { Stretch, AspectFit, AspectFill };

class ViewTarget : public Input {
public:
    ViewTarget(int pixelWidth, int pixelHeight) : width_(pixelWidth), height_(pixelHeight) {}

    void setSize(int pixelWidth, int pixelHeight);
    void setFillMode(FillMode mode) { mode_ = mode; }
    FillMode fillMode() const { return mode_; }
    void setInputRotation(InputRotation rotation) { rotation_ = rotation; }
    InputRotation inputRotation() const { return rotation_; }
    void setBackgroundColor(graphics::Color color) { background_ = color; }

    void receiveFrame(const Frame& frame, int index) override;
    // The latest rendering, or nullptr before the first frame.
    graphics::ImagePtr renderedImage() const;
    std::function<void(const graphics::ImagePtr&)> onFrameRendered;

private:
    int width_, height_;
    FillMode mode_ = FillMode::AspectFill;
    InputRotation rotation_ = InputRotation::None;
    graphics::Color background_ = graphics::Color::black();
    mutable std::mutex mutex_;
    graphics::ImagePtr rendered_;
    graphics::ImagePtr previous_;  // the rendering before rendered_, reused when only this holds it
};

}  // namespace imaging
