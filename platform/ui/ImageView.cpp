/*
 * Picks one picture from the view's state and the run loop's clock and paints it where the content
 * mode puts it. Timers ask for redraws and end what has run out, but the current frame and the
 * fade's progress are worked out from stored start times, so a late tick skips ahead instead of
 * slowing playback. An address load uses setImage for its placeholder and its result, and each
 * setImage raises loadGeneration_, which makes loads still under way stale. Callbacks hold the
 * view weakly, so they do not keep it alive.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/ImageCache.h"

namespace ui {

using foundation::Rect;
using foundation::Size;
using graphics::ImagePtr;

namespace {

double now() { return foundation::RunLoop::main().now(); }

}  // namespace

ImageView::ImageView(ImagePtr image) : View(Rect{{0, 0}, image ? image->size() : Size{}}) {
    setImage(std::move(image));
}

ImageView::~ImageView() {
    if (frameTimer_) frameTimer_->invalidate();
    if (fadeTimer_) fadeTimer_->invalidate();
}

// The picture to fade from is read first, while the old image and animation still stand; during
// playback it is the frame on show. A fade begun during another starts from the latest picture,
// not from the mix on screen. With a null `image` the old picture fades out to nothing.
void ImageView::setImage(ImagePtr image, double crossDissolveSeconds) {
    ImagePtr from = displayedImage();
    endCrossDissolve();
    if (crossDissolveSeconds > 0 && from && from != image) {
        fadeFrom_ = from;
        fadeStart_ = now();
        fadeSeconds_ = crossDissolveSeconds;
        std::weak_ptr<View> weak = weak_from_this();
        fadeTimer_ = foundation::RunLoop::main().schedule(1.0 / 60, true, [weak](foundation::Timer& timer) {
            auto self = std::static_pointer_cast<ImageView>(weak.lock());
            if (!self) return timer.invalidate();
            // Ending comes before the redraw, so the last draw finds no fade and paints the new
            // picture alone.
            if (now() - self->fadeStart_ >= self->fadeSeconds_) self->endCrossDissolve();
            self->setNeedsDisplay();
        });
    }
    cancelImageLoad();
    bool wasAnimated = image_ && image_->isAnimated();
    image_ = std::move(image);
    // A new animated picture restarts playback from the first frame. A still one stops it only
    // when the old picture was animated and no list is set; a list in animationImages_ plays on.
    if (image_ && image_->isAnimated()) startAnimating();
    else if (wasAnimated && animationImages_.empty()) stopAnimating();
    setNeedsDisplay();
}

// ---- Animation

void ImageView::playingFrames(std::vector<ImagePtr>* frames, std::vector<double>* delays) const {
    // The list wins over an animated picture. Its duration is shared out evenly: 4 frames over 2 s
    // get 0.5 s each.
    if (!animationImages_.empty()) {
        *frames = animationImages_;
        double each = animationDuration_ > 0 ? animationDuration_ / double(frames->size()) : 1.0 / 30;
        delays->assign(frames->size(), each);
    } else if (image_ && image_->isAnimated()) {
        *frames = image_->frames();
        *delays = image_->delays();
        delays->resize(frames->size(), 0.1);
    }
    // The negated test catches NaN as well as zero and negative delays. With frames to play, the
    // sum of the delays is therefore positive, which fmod in currentFrameIndex needs.
    for (double& d : *delays)
        if (!(d > 0)) d = 0.1;
}

void ImageView::startAnimating() {
    std::vector<ImagePtr> frames;
    std::vector<double> delays;
    playingFrames(&frames, &delays);
    if (frames.size() < 2 && animationImages_.empty()) return;
    animating_ = true;
    animationStart_ = now();
    if (frameTimer_) frameTimer_->invalidate();
    // Redraws at the shortest frame delay; the frame itself is read off the clock.
    double tick = *std::min_element(delays.begin(), delays.end());
    std::weak_ptr<View> weak = weak_from_this();
    frameTimer_ = foundation::RunLoop::main().schedule(tick, true, [weak](foundation::Timer& timer) {
        auto self = std::static_pointer_cast<ImageView>(weak.lock());
        if (!self) return timer.invalidate();
        self->setNeedsDisplay();
        if (self->repeatCount_ > 0) {
            std::vector<ImagePtr> f;
            std::vector<double> d;
            // Read anew at each tick, as the list or duration may change during playback. Frames
            // totalling 2 s with a repeat count of 3 stop at the first tick from 6 s on.
            self->playingFrames(&f, &d);
            double total = std::accumulate(d.begin(), d.end(), 0.0);
            if (now() - self->animationStart_ >= total * self->repeatCount_) self->stopAnimating();
        }
    });
    setNeedsDisplay();
}

void ImageView::stopAnimating() {
    animating_ = false;
    if (frameTimer_) frameTimer_->invalidate();
    frameTimer_.reset();
    setNeedsDisplay();
}

size_t ImageView::currentFrameIndex() const {
    if (!animating_) return 0;
    std::vector<ImagePtr> frames;
    std::vector<double> delays;
    playingFrames(&frames, &delays);
    if (frames.empty()) return 0;
    double total = std::accumulate(delays.begin(), delays.end(), 0.0);
    double t = std::fmod(std::max(now() - animationStart_, 0.0), total);
    for (size_t i = 0; i < delays.size(); ++i) {
        if (t < delays[i]) return i;
        t -= delays[i];
    }
    // Reached only when rounding leaves t at or past the last delay.
    return frames.size() - 1;
}

ImagePtr ImageView::displayedImage() const {
    if (animating_) {
        std::vector<ImagePtr> frames;
        std::vector<double> delays;
        playingFrames(&frames, &delays);
        if (!frames.empty()) return frames[currentFrameIndex()];
    }
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

// ---- Loading

void ImageView::setImageWithURL(const std::string& url, ImagePtr placeholder, LoadCompletion completion) {
    // Must come first: setImage raises loadGeneration_ and clears loadingURL_, so a generation
    // read earlier would make this load's own result stale.
    setImage(std::move(placeholder));
    unsigned generation = loadGeneration_;
    loadingURL_ = url;
    net::ImageCache& cache = cache_ ? *cache_ : net::ImageCache::shared();
    std::weak_ptr<View> weak = weak_from_this();
    cache.load(url, [weak, generation, completion](const net::ImageLoadResult& result) {
        if (!result.ok() || !result.bytes) {
            auto self = std::static_pointer_cast<ImageView>(weak.lock());
            std::string error = result.errorText.empty() ? "the picture could not be loaded" : result.errorText;
            if (self) self->finishLoad(generation, nullptr, error, completion);
            else if (completion) completion(nullptr, error);
            return;
        }
        auto bytes = result.bytes;
        auto self = std::static_pointer_cast<ImageView>(weak.lock());
        // The size is taken when the bytes arrive, so layout done since the request counts. If the
        // view is gone, the decode still runs for the sake of the completion.
        graphics::DecodeLimit limit = self ? self->previewLimit() : graphics::DecodeLimit{};
        limit.maxPixels = graphics::kMaxPreviewPixels;
        limit.sampleGif = true;
        foundation::dispatchBackground([weak, generation, completion, bytes, limit] {
            auto decoded =
                graphics::ImageCodec::decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), limit);
            foundation::dispatchMain([weak, generation, completion, decoded] {
                auto self = std::static_pointer_cast<ImageView>(weak.lock());
                if (self) self->finishLoad(generation, decoded.image, decoded.error, completion);
                else if (completion) completion(decoded.image, decoded.error);
            });
        });
    });
}

graphics::DecodeLimit ImageView::previewLimit() const {
    double scale = foundation::Device::current().scale;
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    const auto& b = bounds();
    return {b.width() * scale, b.height() * scale, true};
}

void ImageView::finishLoad(unsigned generation, const ImagePtr& image, const std::string& error,
                           const LoadCompletion& completion) {
    // A superseded load's result is not shown, yet its completion still runs. If load A started at
    // generation 1 and B raised it to 2, A's picture reaches only A's completion.
    if (generation == loadGeneration_) {
        if (image) setImage(image);  // also ends this load
        else {
            foundation::logf("ImageView: %s: %s", loadingURL_.c_str(), error.c_str());
            loadingURL_.clear();
        }
    }
    if (completion) completion(image, error);
}

// ---- Layout and drawing

Rect ImageView::imageRect(ContentMode mode, Size s, const Rect& b) {
    if (s.width <= 0 || s.height <= 0) return b;
    double w = s.width, h = s.height;
    switch (mode) {
        case ContentMode::ScaleToFill: case ContentMode::Redraw: return b;
        case ContentMode::ScaleAspectFit: case ContentMode::ScaleAspectFill: {
            // A 200 x 100 picture in 100 x 100 bounds has ratios 0.5 and 1: fit gives 100 x 50 at
            // y 25, fill gives 200 x 100 at x -50, beyond the bounds on both sides.
            double sx = b.width() / w, sy = b.height() / h;
            double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            w *= k;
            h *= k;
            return {b.midX() - w / 2, b.midY() - h / 2, w, h};
        }
        default: break;
    }
    // Starts centred; the two switches then move one axis each, so a corner mode is caught by both
    // and Center by neither.
    double x = b.midX() - w / 2, y = b.midY() - h / 2;
    switch (mode) {
        case ContentMode::Top: case ContentMode::TopLeft: case ContentMode::TopRight: y = b.minY(); break;
        case ContentMode::Bottom: case ContentMode::BottomLeft: case ContentMode::BottomRight: y = b.maxY() - h; break;
        default: break;
    }
    switch (mode) {
        case ContentMode::Left: case ContentMode::TopLeft: case ContentMode::BottomLeft: x = b.minX(); break;
        case ContentMode::Right: case ContentMode::TopRight: case ContentMode::BottomRight: x = b.maxX() - w; break;
        default: break;
    }
    return {x, y, w, h};
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

void ImageView::endCrossDissolve() {
    if (fadeTimer_) fadeTimer_->invalidate();
    fadeTimer_.reset();
    fadeFrom_.reset();
}

void ImageView::drawPicture(graphics::Context& context, const graphics::Image& image) const {
    Rect r = imageRect(contentMode_, image.size(), bounds());
    if (renderingMode_ == ImageRenderingMode::Template || image.isTemplate()) context.drawTemplateImage(image, r, tint_);
    else context.drawImage(image, r);
}

void ImageView::draw(graphics::Context& context, const Rect&) {
    ImagePtr image = displayedImage();
    double p = fadeFrom_ ? std::clamp((now() - fadeStart_) / fadeSeconds_, 0.0, 1.0) : 1;
    if (p >= 1) {
        if (image) drawPicture(context, *image);
        return;
    }
    // In a layer of its own, the old picture at 1 - p plus the new one at
    // p: an exact mix, also where the pictures are transparent.
    context.save();
    context.beginTransparencyLayer();
    context.setAlpha(1 - p);
    drawPicture(context, *fadeFrom_);
    if (image) {
        context.setAlpha(p);
        // Adding keeps the weights at a sum of 1. At p = 0.25 two opaque pictures give 0.75 + 0.25
        // = 1, where ordinary blending would give 0.75 * 0.75 + 0.25, about 0.81, and let the
        // background through.
        context.setBlendMode(graphics::BlendMode::PlusLighter);
        drawPicture(context, *image);
    }
    context.endTransparencyLayer();
    context.restore();
}

}  // namespace ui
