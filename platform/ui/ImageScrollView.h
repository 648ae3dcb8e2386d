#pragma once
// A scroll view that shows one picture as its zoom view.
//
// The zoom limits follow the bounds and the picture's size in points:
//   fit  = min(bounds width / picture width, bounds height / picture height)
//   fill = max(the same two ratios)
//   minimum zoom = fill with aspectFill on (the picture always covers the
//                  view), fit otherwise
//   maximum zoom = max(minimum zoom, kMaximumZoom)
// The zoom view is centred while it is smaller than the view. The bounce
// switches are the scroll view's own (alwaysBounceHorizontal/Vertical).

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/ScrollView.h"

namespace ui {

class ImageView;

class ImageScrollView : public ScrollView {
public:
    static constexpr double kMaximumZoom = 3;

    explicit ImageScrollView(foundation::Rect frame = {});
    ~ImageScrollView() override;
    const char* className() const override { return "ImageScrollView"; }

    bool aspectFill() const { return aspectFill_; }
    void setAspectFill(bool on);

    // Replaces the zoom view by a new one showing `picture` at its size in
    // points, then zooms to the minimum. nullptr removes the zoom view.
    void displayImage(const graphics::ImagePtr& picture);
    const std::shared_ptr<ImageView>& zoomView() const { return zoomView_; }

    // Sets the zoom limits above for the current bounds (the zoom is
    // clamped into them).
    void setMaxMinZoomScalesForCurrentBounds();
    // The minimum zoom for a picture of `picture` points in a view of
    // `bounds` points (0 when either has no area).
    static double minimumZoomFor(foundation::Size bounds, foundation::Size picture, bool aspectFill);

private:
    class ZoomAnswers;
    std::shared_ptr<ImageView> zoomView_;
    std::shared_ptr<ZoomAnswers> answers_;
    bool aspectFill_ = false;
};

}  // namespace ui
