/*
 * Scrolls by moving the origin of the view's own bounds, and zooms by scaling one view that the
 * delegate names. Drags, pinches and calls from code end in setContentOffset() or applyZoom(),
 * which tell the delegate. Timed movements share a single Motion and run loop timer, so starting
 * one replaces the one before, and stopScrolling() drops it. Pan and pinch may run together; while
 * zooming_ or zoomBouncing_ is set, the pan gives way. The handlers call shared_from_this(), so
 * the view must be owned by a shared_ptr.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"

namespace ui {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Speed (points per second) above which a paging release turns the page.
constexpr double pagingFlickSpeed = 200;
// Distance (points) under which the content counts as at rest.
constexpr double restDistance = 0.5;

// Starts and ends with zero speed: 0.25 gives about 0.16, 0.5 gives 0.5.
double easeInOut(double t) { return t * t * (3 - 2 * t); }

double decayConstant(double rate) { return -1000 * std::log(rate); }

Point lerp(Point a, Point b, double f) { return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; }

}  // namespace

// Lets the pan and pinch begin only when they can act, and run together.
class ScrollView::GestureGate : public GestureRecognizerDelegate {
public:
    explicit GestureGate(ScrollView& owner) : owner_(owner) {}

    bool gestureRecognizerShouldBegin(GestureRecognizer& r) override {
        // A pinch needs room between the zoom limits and a view to zoom; without either it never
        // begins.
        if (&r == owner_.pinch_.get())
            return owner_.maximumZoomScale_ > owner_.minimumZoomScale_ && owner_.zoomingView() != nullptr;
        bool h = owner_.canScrollHorizontally(), v = owner_.canScrollVertically();
        if (!owner_.scrollEnabled_ || (!h && !v)) return false;
        // Scrolling along one axis only: a drag mostly across it is not ours
        // (it may belong to a scroll view around this one).
        Point t = owner_.pan_->translationIn(nullptr);
        // In a view that scrolls sideways only, a first movement of (3, 10) is refused and (10, 3)
        // accepted; a tie is accepted.
        if (h && !v) return std::fabs(t.x) >= std::fabs(t.y);
        if (v && !h) return std::fabs(t.y) >= std::fabs(t.x);
        return true;
    }
    bool shouldRecognizeSimultaneously(GestureRecognizer& a, GestureRecognizer& b) override {
        // Only this view's own pan and pinch may pair up; a recognizer from elsewhere gets no
        // consent here.
        auto mine = [&](GestureRecognizer& r) { return &r == owner_.pan_.get() || &r == owner_.pinch_.get(); };
        return mine(a) && mine(b);
    }

private:
    ScrollView& owner_;
};

// One timed movement. step receives the seconds since start and ends with exactly duration, after
// which done runs. A movement that is stopped or replaced is dropped without calling done.
struct ScrollView::Motion {
    double start = 0;
    double duration = 0;
    std::function<void(double elapsed)> step;
    std::function<void()> done;
};

ScrollView::ScrollView(Rect frame) : View(frame) {
    setClipsToBounds(true);
    // The recognizers are only created here. Attaching waits for didMoveToSuperview(), because
    // weak_from_this() is still empty while the constructor runs.
    gate_ = std::make_shared<GestureGate>(*this);
    pan_ = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer&) { handlePan(); });
    pan_->setDelegate(gate_);
    pinch_ = std::make_shared<PinchGestureRecognizer>([this](GestureRecognizer&) { handlePinch(); });
    pinch_->setDelegate(gate_);
}

ScrollView::~ScrollView() {
    if (timer_) timer_->invalidate();
}

void ScrollView::didMoveToSuperview() {
    View::didMoveToSuperview();
    attachRecognizers();
}

void ScrollView::attachRecognizers() {
    // Moving to another superview comes through here again, and the flag keeps the recognizers
    // from being added twice.
    if (recognizersAttached_ || weak_from_this().expired()) return;
    recognizersAttached_ = true;
    addGestureRecognizer(pan_);
    addGestureRecognizer(pinch_);
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    // With centring on, a new view size changes the free space around the content, so the zoomed
    // view is placed again at each layout.
    if (!centersZoomingView_) return;
    if (auto zv = zoomingView()) placeZoomingView(*zv);
}

// ---- Content

void ScrollView::setContentSize(Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentOffset(Point offset) {
    // An unchanged offset ends here, so neither the hook nor the delegate hears of it. The offset
    // is not clamped, because rubber-banding needs positions outside the limits.
    if (offset == contentOffset()) return;
    setBounds({offset, bounds().size});
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    // Even a jump without animation ends a running glide or zoom first, which would otherwise
    // overwrite the new offset at its next tick.
    stopScrolling();
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    animateOffset(offset, scrollAnimationDuration);
}

void ScrollView::setContentInset(foundation::EdgeInsets inset) {
    // Changes the scroll limits but leaves the present offset where it is.
    contentInset_ = inset;
    setNeedsLayout();
}

// Insets widen the range at the start: a top inset of 20 lets the offset go down to -20.
Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    Point lo = minimumContentOffset();
    Size b = bounds().size;
    // Content 1000 wide with a right inset of 10 in a view of 600 gives 410. Content smaller than
    // the view gives the minimum, so the upper limit never falls below the lower one, which
    // std::clamp requires.
    return {std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height)};
}

Point ScrollView::clampOffset(Point p) const {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point off = contentOffset();
    Size b = bounds().size;
    // Moves one axis as little as possible. With offset 0 and length 100, the range 150 to 180
    // gives 80, so its end just shows. A range longer than the view shows its start.
    auto fit = [](double offset, double length, double lo, double hi) {
        if (hi - lo > length || lo < offset) return lo;
        if (hi > offset + length) return hi - length;
        return offset;
    };
    Point target{fit(off.x, b.width, rect.minX(), rect.maxX()), fit(off.y, b.height, rect.minY(), rect.maxY())};
    setContentOffset(clampOffset(target), animated);
}

// ---- Behaviour

void ScrollView::setScrollEnabled(bool on) {
    // The flag is kept besides the recognizer's own state because canScrollHorizontally() and
    // canScrollVertically() read it too.
    scrollEnabled_ = on;
    pan_->setEnabled(on);
}

void ScrollView::setDecelerationRate(double rate) {
    // Outside (0, 1) the content would never stop or would jump.
    decelerationRate_ = std::isfinite(rate) ? std::clamp(rate, 0.5, 0.9999) : decelerationRateNormal;
}

bool ScrollView::panRequiresTwoFingers() const { return pan_->minimumNumberOfTouches() >= 2; }

void ScrollView::setPanRequiresTwoFingers(bool on) { pan_->setMinimumNumberOfTouches(on ? 2 : 1); }

bool ScrollView::canScrollHorizontally() const {
    // Insets count as content, and the comparison is strict: content that fits exactly doesn't
    // scroll unless bouncing is forced.
    return scrollEnabled_ &&
           (alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width);
}

bool ScrollView::canScrollVertically() const {
    return scrollEnabled_ &&
           (alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height);
}

// Keeps the proposed end as it is. releaseDrag() passes the velocity in points per millisecond and
// clamps whatever comes back.
Point ScrollView::targetContentOffset(Point proposed, Point) { return proposed; }

// ---- Dragging

Point ScrollView::rubberBand(Point raw) const {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Beyond a limit the content follows at half the distance: with a lower limit of 0, a raw
    // offset of -40 shows as -20. Without bouncing it stops at the limit.
    auto band = [&](double v, double a, double b) {
        if (!bounces_) return std::clamp(v, a, b);
        if (v < a) return a - (a - v) / 2;
        if (v > b) return b + (v - b) / 2;
        return v;
    };
    return {band(raw.x, lo.x, hi.x), band(raw.y, lo.y, hi.y)};
}

void ScrollView::handlePan() {
    // Delegate calls below may drop the last outside reference to the view; this one keeps it
    // alive until the method returns.
    auto keep = shared_from_this();
    switch (pan_->state()) {
        case GestureState::Began: {
            stopScrolling();
            dragging_ = true;
            dragStartOffset_ = contentOffset();
            if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
            break;
        }
        case GestureState::Changed: {
            if (!dragging_) break;
            if (zooming_ || zoomBouncing_) {  // the pinch moves the content now
                // The drag starts afresh from wherever the pinch has put the content, so the pan
                // can take over later without a jump.
                dragStartOffset_ = contentOffset();
                pan_->setTranslation({0, 0}, this);
                break;
            }
            Point t = pan_->translationIn(this);
            // Computed from the start of the drag and the whole translation, not step by step, so
            // the halving in rubberBand() applies once and doesn't build up.
            Point raw = dragStartOffset_;
            if (canScrollHorizontally()) raw.x -= t.x;
            if (canScrollVertically()) raw.y -= t.y;
            setContentOffset(rubberBand(raw));
            break;
        }
        case GestureState::Ended:
            if (dragging_) releaseDrag(pan_->velocityIn(this));
            break;
        case GestureState::Cancelled:
            // No velocity, so the content settles where it is, back inside the limits or on the
            // nearest page.
            if (dragging_) releaseDrag({});
            break;
        default:
            break;
    }
}

Point ScrollView::pagingTarget(Point velocity) const {
    Point off = contentOffset();
    Size page = bounds().size;
    // With pages of 300, a drag begun at 300 and let go at 420 stands at p = 1.4. Slowly released
    // it returns to page 1 (300); at +500 it goes to page 2 (600); at -500 ceil(1.4) - 1 gives
    // page 1 again.
    auto axis = [](double offset, double start, double length, double v) {
        if (length <= 0) return offset;
        double p = offset / length;
        double startPage = std::round(start / length);
        double target = std::round(p);
        if (v > pagingFlickSpeed) target = std::floor(p) + 1;
        if (v < -pagingFlickSpeed) target = std::ceil(p) - 1;
        // One page at most from where the drag began.
        return std::clamp(target, startPage - 1, startPage + 1) * length;
    };
    return clampOffset({axis(off.x, dragStartOffset_.x, page.width, velocity.x),
                        axis(off.y, dragStartOffset_.y, page.height, velocity.y)});
}

void ScrollView::releaseDrag(Point fingerVelocity) {
    auto keep = shared_from_this();
    dragging_ = false;
    // The drag ends without a glide, which would compete with the pinch for the offset.
    if (zooming_ || zoomBouncing_) {  // the pinch settles the content
        if (auto d = delegate()) d->scrollViewDidEndDragging(*this, false);
        return;
    }
    // The content moves against the finger's motion in bounds terms.
    Point v{canScrollHorizontally() ? -fingerVelocity.x : 0, canScrollVertically() ? -fingerVelocity.y : 0};
    Point off = contentOffset();
    double k = decayConstant(decelerationRate_);
    // A speed v that decays with constant k covers v / k in all: 1000 points per second at k = 2
    // travels 500 points. Paging picks a page instead.
    Point proposed = pagingEnabled_ ? pagingTarget(v) : clampOffset({off.x + v.x / k, off.y + v.y / k});
    Point perMs{v.x / 1000, v.y / 1000};
    Point target = clampOffset(targetContentOffset(proposed, perMs));
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, perMs, target);
    // Clamped again after the delegate has run, so the glide ends within the limits as they are
    // now.
    target = clampOffset(target);
    bool willDecelerate = std::hypot(target.x - off.x, target.y - off.y) >= restDistance;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    // Too close to be worth a glide: the content is put on the target and no deceleration calls
    // follow.
    if (!willDecelerate) {
        setContentOffset(target);
        return;
    }
    // Set before the delegate is told, so that a stopScrolling() made from there shows up in the
    // check below.
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    if (!decelerating_) return;  // the delegate stopped it
    // Pages settle with the fast rate whatever decelerationRate_ says; the target is already
    // fixed, so only the timing differs.
    decelerateTo(target, pagingEnabled_ ? decayConstant(decelerationRateFast) : k);
}

// ---- Motion on the run loop's clock

void ScrollView::startMotion(double duration, std::function<void(double)> step, std::function<void()> done) {
    // The earlier movement's timer goes first, or two timers would drive the new Motion.
    if (timer_) timer_->invalidate();
    auto& loop = foundation::RunLoop::main();
    motion_ = std::make_unique<Motion>(Motion{loop.now(), duration, std::move(step), std::move(done)});
    // The repeating timer holds the view weakly and ends itself when the view is gone. The step
    // and done functions capture a plain this and live in the view's own motion_.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = loop.schedule(frameInterval, true, [weak](foundation::Timer& t) {
        auto self = weak.lock();
        if (!self) {
            t.invalidate();
            return;
        }
        static_cast<ScrollView&>(*self).tick();
    });
}

void ScrollView::tick() {
    if (!motion_) {
        if (timer_) timer_->invalidate();
        return;
    }
    // Read from the clock, not counted in frames, so late ticks skip ahead and the movement still
    // ends on time.
    double elapsed = foundation::RunLoop::main().now() - motion_->start;
    if (elapsed >= motion_->duration) finishMotion();
    else motion_->step(elapsed);
}

void ScrollView::finishMotion() {
    auto keep = shared_from_this();
    // Motion and timer are taken out of the members before the last callbacks, so a new movement
    // started by done isn't wiped out here.
    std::unique_ptr<Motion> m = std::move(motion_);
    if (timer_) timer_->invalidate();
    timer_.reset();
    // The last tick may come late; stepping to the exact duration lands on the end value.
    m->step(m->duration);
    if (m->done) m->done();
}

void ScrollView::stopScrolling() {
    // The done function is dropped uncalled, so the delegate gets no end message. dragging_ and
    // zooming_ stay as they are, since they belong to the fingers.
    motion_.reset();
    if (timer_) timer_->invalidate();
    timer_.reset();
    decelerating_ = false;
    animatingScroll_ = false;
    zoomBouncing_ = false;
}

void ScrollView::animateOffset(Point target, double duration) {
    Point from = contentOffset();
    // Already there: no movement starts and no end message is sent.
    if (from == target) return;
    animatingScroll_ = true;
    startMotion(
        duration, [this, from, target, duration](double e) { setContentOffset(lerp(from, target, easeInOut(e / duration))); },
        [this] {
            animatingScroll_ = false;
            if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
        });
}

void ScrollView::decelerateTo(Point target, double k) {
    Point from = contentOffset();
    // The axis with the longer way sets the time for both, so they arrive together on a straight
    // line.
    double distance = std::max(std::fabs(target.x - from.x), std::fabs(target.y - from.y));
    // The exponential glide, stretched to end exactly at the target.
    double duration = std::max(std::log(std::max(distance, restDistance) / restDistance) / k, frameInterval);
    // After the finite duration the exponential has covered only this share of the way. For 500
    // points at k = 2 the time is ln(1000) / 2, about 3.45 s, and the share 0.999; dividing by it
    // makes the last step reach exactly 1.
    double whole = 1 - std::exp(-k * duration);
    startMotion(
        duration, [this, from, target, k, whole](double e) { setContentOffset(lerp(from, target, (1 - std::exp(-k * e)) / whole)); },
        [this] {
            decelerating_ = false;
            if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
        });
}

// ---- Zoom

std::shared_ptr<View> ScrollView::zoomingView() {
    // Asked anew at each use, not stored. Without a delegate there is nothing to zoom.
    auto d = delegate();
    return d ? d->viewForZooming(*this) : nullptr;
}

void ScrollView::setMinimumZoomScale(double scale) {
    // Other values are ignored and the old limit stays. The zoom code clamps between the two
    // limits, so the minimum must not be above the maximum.
    if (std::isfinite(scale) && scale > 0) minimumZoomScale_ = scale;
}

void ScrollView::setMaximumZoomScale(double scale) {
    if (std::isfinite(scale) && scale > 0) maximumZoomScale_ = scale;
}

Point ScrollView::centredContentCenter() const {
    const Size b = bounds().size;
    // Adds half the free space: content 200 wide in a view of 300 gives 100 + 50 = 150, the middle
    // of the view. Content larger than the view adds nothing.
    return {contentSize_.width / 2 + std::max(0.0, (b.width - contentSize_.width) / 2),
            contentSize_.height / 2 + std::max(0.0, (b.height - contentSize_.height) / 2)};
}

void ScrollView::placeZoomingView(View& view) {
    // The bounds don't change with the transform, so repeated calls don't multiply the scale: 400
    // points at scale 2 make a content width of 800 each time.
    Size unscaled = view.bounds().size;
    contentSize_ = {unscaled.width * zoomScale_, unscaled.height * zoomScale_};
    view.setTransform(foundation::AffineTransform::scale(zoomScale_, zoomScale_));
    view.setCenter(centersZoomingView_ ? centredContentCenter()
                                       : Point{contentSize_.width / 2, contentSize_.height / 2});
}

// Scales so that anchor, a point in the zoomed view's coordinates, appears at visible, a position
// measured from the scroll view's corner. Uncentred, anchor 100 at scale 2 lies at 200 in the
// content; with visible 50 the offset becomes 150.
void ScrollView::applyZoom(double scale, Point anchor, Point visible, bool clamp) {
    zoomScale_ = scale;
    if (auto zv = zoomingView()) {
        // Comes first, because the conversion below needs the new transform and clampOffset() the
        // new content size.
        placeZoomingView(*zv);
        Point inContent = zv->transformToSuperview().apply(anchor);
        Point offset{inContent.x - visible.x, inContent.y - visible.y};
        setContentOffset(clamp ? clampOffset(offset) : offset);
    }
    if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated) {
    if (!std::isfinite(scale)) return;
    scale = std::clamp(scale, minimumZoomScale_, maximumZoomScale_);
    stopScrolling();
    Size b = bounds().size;
    Point visible{b.width / 2, b.height / 2};
    auto zv = zoomingView();
    Point off = contentOffset();
    // The point now in the middle of the view, taken back through the present transform before the
    // scale changes, so the zoom keeps it in the middle as far as the limits allow.
    Point anchor = zv ? zv->transformToSuperview().inverted().apply(Point{off.x + visible.x, off.y + visible.y}) : Point{};
    if (!animated) {
        applyZoom(scale, anchor, visible, true);
        return;
    }
    double from = zoomScale_;
    // Must follow stopScrolling(), which clears it; while set, a drag doesn't move the content.
    zoomBouncing_ = true;
    startMotion(
        scrollAnimationDuration,
        [this, from, scale, anchor, visible](double e) {
            applyZoom(from + (scale - from) * easeInOut(e / scrollAnimationDuration), anchor, visible, true);
        },
        [this] { finishZoom(); });
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    Size b = bounds().size;
    // The smaller ratio lets the whole rectangle fit: 100 by 100 in a view of 300 by 600 gives 3,
    // not 6.
    double scale = std::clamp(std::min(b.width / rect.width(), b.height / rect.height()), minimumZoomScale_,
                              maximumZoomScale_);
    // Used without conversion, so the rectangle is in the zoomed view's own coordinates, unlike
    // the one for scrollRectToVisible().
    Point anchor{rect.midX(), rect.midY()};
    Point visible{b.width / 2, b.height / 2};
    stopScrolling();
    if (!animated) {
        applyZoom(scale, anchor, visible, true);
        return;
    }
    double from = zoomScale_;
    zoomBouncing_ = true;
    startMotion(
        scrollAnimationDuration,
        [this, from, scale, anchor, visible](double e) {
            applyZoom(from + (scale - from) * easeInOut(e / scrollAnimationDuration), anchor, visible, true);
        },
        [this] { finishZoom(); });
}

// Reached at the end of an animated zoom and of the settling after a pinch. The flag is cleared
// before the delegate hears, so the zoom counts as over by then.
void ScrollView::finishZoom() {
    zoomBouncing_ = false;
    auto zv = zoomingView();
    if (auto d = delegate()) d->scrollViewDidEndZooming(*this, zv.get(), zoomScale_);
}

void ScrollView::handlePinch() {
    auto keep = shared_from_this();
    auto zv = zoomingView();
    Point loc = pinch_->locationIn(this);
    Point off = contentOffset();
    // Locations in this view include the offset, since scrolling moves its bounds; subtracting it
    // leaves the place on screen between the fingers.
    Point visible{loc.x - off.x, loc.y - off.y};
    switch (pinch_->state()) {
        case GestureState::Began:
            stopScrolling();
            if (!zv) return;
            zooming_ = true;
            pinchStartScale_ = zoomScale_;
            // The content point under the fingers stays fixed for the whole pinch, so it follows
            // them even when they move together.
            pinchAnchor_ = zv->transformToSuperview().inverted().apply(loc);
            if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, zv.get());
            break;
        case GestureState::Changed: {
            if (!zooming_) return;
            // Measured from the scale at the start, so the damping below doesn't feed back into
            // the next change.
            double s = pinchStartScale_ * pinch_->scale();
            // Past a limit only the fourth root of the excess counts: with a maximum of 4, a pinch
            // to 64 is 16 times over and shows as 4 * 2 = 8.
            if (!bouncesZoom_) s = std::clamp(s, minimumZoomScale_, maximumZoomScale_);
            else if (s > maximumZoomScale_) s = maximumZoomScale_ * std::pow(s / maximumZoomScale_, 0.25);
            else if (s < minimumZoomScale_) s = minimumZoomScale_ * std::pow(s / minimumZoomScale_, 0.25);
            applyZoom(s, pinchAnchor_, visible, !bounces_);
            break;
        }
        case GestureState::Ended:
        case GestureState::Cancelled: {
            if (!zooming_) return;
            zooming_ = false;
            double from = zoomScale_;
            // Inside the limits both scales are equal; the movement still runs, to bring the
            // offset into range and reach finishZoom().
            double to = std::clamp(from, minimumZoomScale_, maximumZoomScale_);
            Point anchor = pinchAnchor_;
            zoomBouncing_ = true;
            // Back inside the limits (scale and offset), then the delegate hears.
            startMotion(
                0.25, [this, from, to, anchor, visible](double e) { applyZoom(from + (to - from) * easeInOut(e / 0.25), anchor, visible, true); },
                [this] { finishZoom(); });
            break;
        }
        default:
            break;
    }
}

}  // namespace ui
