/*
 * Draws the newest picture from an imaging chain or a player, or a held one while neither has any.
 * Chain frames are stored under the Feed's mutex from any thread, and only the redraw request goes
 * to the main thread. While the view is in a window a timer runs tick(), which redraws when the
 * picture to show differs from the one drawn last. The ticks and the setters also run
 * updateDemand(), which keeps the wanted pixel size registered with at most one movie source or
 * player item, and it is withdrawn when the view leaves its window or is destroyed.
 */
#include "platform/ui/LiveVideoView.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/graphics/Context.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;
using foundation::Size;

// The chain's end: keeps the latest frame (sent from any thread) and asks
// the view, on the main thread, to draw again.
class LiveVideoView::Feed : public imaging::Input {
public:
    explicit Feed(std::weak_ptr<View> view) : view_(std::move(view)) {}

    void receiveFrame(const imaging::Frame& frame, int) override {
        // Done before the lock is taken, so latest() does not wait for it; a frame that gives no
        // picture leaves the previous one in place.
        auto picture = frame.materialize();
        if (!picture) return;
        {
            std::lock_guard lock(mutex_);
            latest_ = {std::move(picture), frame.rotation};
        }
        foundation::performOnMain([view = view_] {
            if (auto self = view.lock()) self->setNeedsDisplay();
        });
    }

    ChainFrame latest() const {
        std::lock_guard lock(mutex_);
        return latest_;
    }

private:
    std::weak_ptr<View> view_;
    mutable std::mutex mutex_;
    ChainFrame latest_;
};

LiveVideoView::LiveVideoView(Rect frame) : View(frame) {}

// The demand is kept by the item or source, which may outlive the view, so it is withdrawn here.
LiveVideoView::~LiveVideoView() {
    stopTicking();
    dropDemand();
}

void LiveVideoView::setPlayer(media::PlayerPtr player) {
    if (player == layer_->player) return;
    // Another player's first frame takes a moment: the last picture stays
    // until then. Without a player the view shows nothing.
    held_ = player ? shownPicture() : ChainFrame{};
    // held_ has to be filled before this line, because shownPicture() reads the layer with the
    // outgoing player.
    layer_->player = std::move(player);
    shownFrame_.reset();
    updateDemand();
    setNeedsDisplay();
}

void LiveVideoView::setVideoGravity(media::VideoGravity gravity) {
    layer_->videoGravity = gravity;
    updateDemand();
    setNeedsDisplay();
}

std::shared_ptr<imaging::Input> LiveVideoView::input() {
    // Made on first use and not in the constructor, where weak_from_this() is still empty.
    if (!feed_) feed_ = std::make_shared<Feed>(weak_from_this());
    return feed_;
}

void LiveVideoView::setFeedingItem(media::PlayerItemPtr item) {
    feedingItem_ = std::move(item);
    updateDemand();
}

void LiveVideoView::setFeedingSource(const imaging::MovieSourcePtr& source) {
    feedingSource_ = source;
    updateDemand();
}

void LiveVideoView::setInputRotation(imaging::InputRotation rotation) {
    inputRotation_ = rotation;
    updateDemand();
    setNeedsDisplay();
}

LiveVideoView::ChainFrame LiveVideoView::chainFrame() const { return feed_ ? feed_->latest() : ChainFrame{}; }

graphics::ImagePtr LiveVideoView::currentImage() const {
    auto chained = chainFrame();
    return chained.image ? chained.image : layer_->currentImage();
}

// The chain's frame wins over the player's, and only it takes inputRotation_; held_ was stored
// with its turn already combined.
LiveVideoView::ChainFrame LiveVideoView::shownPicture() const {
    auto chained = chainFrame();
    if (chained.image) return {chained.image, imaging::combinedRotation(chained.rotation, inputRotation_)};
    if (auto frame = layer_->currentImage()) return {frame, imaging::InputRotation::None};
    return held_;
}

// What `outgoing` draws may itself be a held picture, so one picture can pass through several
// views in a row.
void LiveVideoView::holdPictureOf(const LiveVideoView& outgoing) {
    if (&outgoing == this) return;
    held_ = outgoing.shownPicture();
    setNeedsDisplay();
}

namespace {

bool quarterTurned(imaging::InputRotation rotation) { return imaging::quarterTurns(rotation) % 2 == 1; }

// The size of `image` as shown, turned by `rotation`.
Size turnedSize(const graphics::Image& image, imaging::InputRotation rotation) {
    Size size{double(image.pixelWidth()), double(image.pixelHeight())};
    return quarterTurned(rotation) ? Size{size.height, size.width} : size;
}

}  // namespace

Rect LiveVideoView::videoRect() const {
    layer_->bounds = bounds();
    auto shown = shownPicture();
    if (!shown.image) return {};
    // The turned size is placed, so the rectangle has the proportions seen on screen; draw() swaps
    // the sides back for the image.
    return media::PlayerLayer::videoRect(turnedSize(*shown.image, shown.rotation), bounds(), layer_->videoGravity);
}

Size LiveVideoView::pixelsPerPoint() const {
    const Window* w = window();
    if (!w) return {};
    // Bounds points to window points, as drawn (animations at their present values).
    foundation::AffineTransform t;
    for (const View* v = this; v && v != w; v = v->superview()) t = t.concat(v->transformToSuperview(true));
    const double scale = w->scale();
    // The lengths of the transformed unit axes, which a turn does not change: scaled by 2 and
    // turned 90 degrees, a is 0 and b is 2, so a window scale of 2 gives 4 pixels per point.
    return {std::hypot(t.a, t.b) * scale, std::hypot(t.c, t.d) * scale};
}

Size LiveVideoView::displayedPixelSize() const {
    const Size density = pixelsPerPoint();
    const Rect b = presentationBounds();
    return {b.width() * density.width, b.height() * density.height};
}

std::pair<int, int> LiveVideoView::pictureRequest() const {
    const Size density = pixelsPerPoint();
    // The drawn picture's size in points: the whole bounds until a frame
    // tells the proportions.
    const auto shown = shownPicture();
    const Size drawn = shown.image ? videoRect().size : bounds().size;
    // The picture's own width runs along the view's height when turned.
    const bool turned = quarterTurned(shown.rotation);
    // A quarter-turned picture covering 100 by 200 points at 3 pixels per point asks for 600 by
    // 300, in its own orientation.
    const double w = turned ? drawn.height * density.height : drawn.width * density.width;
    const double h = turned ? drawn.width * density.width : drawn.height * density.height;
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

// Asked again on each tick, so when the player moves on to another item the demand follows.
media::PlayerItemPtr LiveVideoView::shownItem() const {
    if (feedingItem_) return feedingItem_;
    return layer_->player ? layer_->player->currentItem() : nullptr;
}

// Runs on each tick, so it speaks to the source or item only when that target or the size has
// changed. A live feeding source comes before any item.
void LiveVideoView::updateDemand() {
    auto size = pictureRequest();
    if (auto source = feedingSource_.lock(); source && window() && size.first > 0 && size.second > 0) {
        if (demandSource_.lock() != source) dropDemand();
        if (size != demandSize_ || demandSource_.expired()) source->setDisplaySize(size.first, size.second);
        demandSource_ = source;
        demandSize_ = size;
        return;
    }
    auto item = window() ? shownItem() : nullptr;
    if (!item || size.first <= 0 || size.second <= 0) return dropDemand();
    if (!demandSource_.expired()) dropDemand();
    if (demandItem_.lock() != item) {
        // The old item's entry goes under its own id before demandId_ is overwritten by the new
        // item's.
        dropDemand();
        demandItem_ = item;
        demandId_ = item->addDisplaySize(size.first, size.second);
    } else if (size != demandSize_) {
        item->setDisplaySize(demandId_, size.first, size.second);
    }
    demandSize_ = size;
}

// Does no more than reset the fields when there is no demand. Zeroing demandSize_ makes the next
// real size count as a change.
void LiveVideoView::dropDemand() {
    if (auto source = demandSource_.lock()) source->setDisplaySize(0, 0);
    demandSource_.reset();
    if (auto item = demandItem_.lock(); item && demandId_) item->removeDisplaySize(demandId_);
    demandItem_.reset();
    demandId_ = 0;
    demandSize_ = {0, 0};
}

void LiveVideoView::draw(graphics::Context& context, const Rect&) {
    if (currentImage()) held_ = {};  // its own picture is there
    const auto [image, rotation] = shownPicture();
    // Recorded even when null, so tick() compares with what this draw really showed; the weak
    // reference does not keep the frame alive.
    shownFrame_ = image;
    if (!image) return;
    const Rect r = videoRect();
    context.save();
    context.clipToRect(bounds());
    if (rotation == imaging::InputRotation::None) {
        context.drawImage(*image, r);
    } else {
        // Turned about the rectangle's centre; the picture's own sides
        // run across when turned a quarter.
        context.translate(r.midX(), r.midY());
        context.rotate(imaging::quarterTurns(rotation) * M_PI / 2);
        // For r of 300 by 200 and a quarter turn the image is drawn 200 by 300 around the origin,
        // and the rotation lays it exactly over r.
        const double w = quarterTurned(rotation) ? r.height() : r.width();
        const double h = quarterTurned(rotation) ? r.width() : r.height();
        context.drawImage(*image, Rect{-w / 2, -h / 2, w, h});
    }
    context.restore();
}

void LiveVideoView::didMoveToWindow() {
    if (!window()) {
        stopTicking();
        return dropDemand();
    }
    updateDemand();
    // A move straight from one window to another keeps the running timer, so ticks are not
    // doubled.
    if (timer_) return;
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().schedule(tickInterval, true, [weak](foundation::Timer& timer) {
        auto self = std::static_pointer_cast<LiveVideoView>(weak.lock());
        if (!self) return timer.invalidate();
        self->tick();
    });
}

void LiveVideoView::tick() {
    updateDemand();
    // Compares image pointers and not pixels; this is how a new frame from the player is noticed,
    // since nothing here is told of it.
    if (shownPicture().image != shownFrame_.lock()) setNeedsDisplay();
    if (onTick) onTick();
}

void LiveVideoView::stopTicking() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace ui
