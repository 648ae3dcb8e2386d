#pragma once
// Background removal from the home screens: the picked photo goes to the
// crop screen; once the crop is confirmed, "Removing Background.." shows,
// the cut picture goes to the shared person cut-out service (VisionView),
// and when the service completes (not after a fixed delay) the indicator
// goes and the cut-out opens in the photo editor, pushed above the crop
// screen, which stays below it. The previous cut-out is cleared before a
// run starts, so a run never shows an earlier photo's cut-out. A run with
// no cut-out (none at all, an empty picture, or a picture with nothing
// visible left) shows "Please select different image to remove
// backgroud." in the error indicator and leaves the crop screen for
// another try. Cancelling the crop pops the crop screen.
//
// The owning screen keeps the object (the crop screen holds it weakly).

#include <cstdint>
#include <functional>
#include <memory>

#include "kit/CropScreenControllerDelegate.h"
#include "platform/graphics/Image.h"

namespace ui {
class NavigationController;
}

namespace velta {

class BackgroundRemoval : public CropScreenControllerDelegate,
                          public std::enable_shared_from_this<BackgroundRemoval> {
public:
    static constexpr const char* kRemoving = "Removing Background..";
    static constexpr const char* kNoResult = "Please select different image to remove backgroud.";
    static constexpr double kCropPause = 0.1;

    using Navigation = std::function<ui::NavigationController*()>;
    explicit BackgroundRemoval(Navigation navigation) : navigation_(std::move(navigation)) {}

    // Pushes the crop screen for `picture` onto the main navigation stack.
    // False (nothing pushed) without a picture or a stack.
    bool start(const graphics::ImagePtr& picture, bool animated);

    // True when `cutOut` has at least one pixel that is not fully transparent.
    static bool hasVisiblePixel(const graphics::ImagePtr& cutOut);

    void cropViewControllerDidCropToImage(CropScreenController& crop, const graphics::ImagePtr& image,
                                          const foundation::Rect& rect, int angle) override;
    void cropViewControllerDidFinishCancelled(CropScreenController& crop, bool cancelled) override;

private:
    void finish(const graphics::ImagePtr& cutOut);

    Navigation navigation_;
    uint64_t run_ = 0;
};

}  // namespace velta
