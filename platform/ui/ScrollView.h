#pragma once
// A view whose bounds origin (the content offset) moves over a larger
// content area: dragged by its pan recogniser with rubber-banding at the
// edges, decelerating after a fling on the run loop's clock, paging, and
// zooming a subview with its pinch recogniser.
//
// Motion (deceleration, animated offsets and zooms) runs on a 60 Hz run
// loop timer, so tests move it with the virtual clock. A fling travels
// v / k points, k = -1000 ln(rate) per second (rate: velocity kept per
// millisecond); the content never comes to rest outside its limits.

#include <functional>
#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

namespace foundation { class Timer; }

namespace ui {

class PanGestureRecognizer;
class PinchGestureRecognizer;

class ScrollView : public View {
public:
    explicit ScrollView(foundation::Rect frame = {});
    ~ScrollView() override;
    const char* className() const override { return "ScrollView"; }

    static constexpr double decelerationRateNormal = 0.998;
    static constexpr double decelerationRateFast = 0.99;

    // ---- Content
    foundation::Size contentSize() const { return contentSize_; }
    void setContentSize(foundation::Size size);
    foundation::Point contentOffset() const { return bounds().origin; }
    void setContentOffset(foundation::Point offset);
    // Animated: eases there in `scrollAnimationDuration`, then
    // scrollViewDidEndScrollingAnimation.
    void setContentOffset(foundation::Point offset, bool animated);
    foundation::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(foundation::EdgeInsets inset);
    // Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(const foundation::Rect& rect, bool animated);
    // The offsets the content rests between.
    foundation::Point minimumContentOffset() const;
    foundation::Point maximumContentOffset() const;

    // ---- Behaviour
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontalIndicator_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVerticalIndicator_ = on; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate);
    // Scrolling then needs two fingers (one-finger drags reach the content).
    bool panRequiresTwoFingers() const;
    void setPanRequiresTwoFingers(bool on);

    // ---- State
    bool isTracking() const { return dragging_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return zoomBouncing_; }
    // Stops any deceleration or animation where it is.
    void stopScrolling();

    // ---- Zoom (the delegate's viewForZooming is the view scaled)
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);
    bool bouncesZoom() const { return bouncesZoom_; }
    void setBouncesZoom(bool on) { bouncesZoom_ = on; }
    // Keeps the zoomed view centred while it is smaller than the bounds.
    bool centersZoomingView() const { return centersZoomingView_; }
    void setCentersZoomingView(bool on) { centersZoomingView_ = on; }
    // The centre of a view the content size's size, held in the middle of
    // the bounds along each side it is smaller than them.
    foundation::Point centredContentCenter() const;
    // Zooms so that `rect` (in the zoomed view's coordinates) fills the bounds.
    void zoomToRect(const foundation::Rect& rect, bool animated);

    // ---- Delegate and recognisers
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }
    const std::shared_ptr<PinchGestureRecognizer>& pinchGestureRecognizer() const { return pinch_; }

    static constexpr double scrollAnimationDuration = 0.3;
    static constexpr double frameInterval = 1.0 / 60;

protected:
    // Where a drag released with `velocity` (points per millisecond) comes to
    // rest, given the natural `proposed` offset. Layouts that snap override.
    virtual foundation::Point targetContentOffset(foundation::Point proposed, foundation::Point velocity);
    // Called after every change of the offset (before the delegate hears).
    virtual void contentOffsetDidChange() {}
    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    class GestureGate;
    struct Motion;
    void attachRecognizers();
    void handlePan();
    void handlePinch();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    foundation::Point clampOffset(foundation::Point offset) const;
    foundation::Point rubberBand(foundation::Point raw) const;
    foundation::Point pagingTarget(foundation::Point velocity) const;
    void releaseDrag(foundation::Point velocityPerSecond);
    void startMotion(double duration, std::function<void(double)> step, std::function<void()> done);
    void tick();
    void finishMotion();
    void animateOffset(foundation::Point target, double duration);
    void decelerateTo(foundation::Point target, double k);
    // Scales the zooming view so that the content point `anchor` (zoomed
    // view coordinates) sits at `visible` (relative to the bounds' corner).
    void applyZoom(double scale, foundation::Point anchor, foundation::Point visible, bool clamp);
    void placeZoomingView(View& view);
    std::shared_ptr<View> zoomingView();
    void finishZoom();

    foundation::Size contentSize_;
    foundation::EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    double decelerationRate_ = decelerationRateNormal;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool animatingScroll_ = false;
    bool zooming_ = false;
    bool zoomBouncing_ = false;
    double zoomScale_ = 1;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    bool bouncesZoom_ = true;
    bool centersZoomingView_ = false;
    foundation::Point dragStartOffset_;
    double pinchStartScale_ = 1;
    foundation::Point pinchAnchor_;  // zoomed view coordinates under the fingers

    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    std::shared_ptr<GestureGate> gate_;
    bool recognizersAttached_ = false;
    std::unique_ptr<Motion> motion_;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace ui
