#pragma once
// Shows a picture placed by a content mode, tinted when it is a template,
// playing animated pictures (an animated graphics::Image or a list of
// frames) on the run loop's clock, and loading a picture from an address
// with a placeholder shown meanwhile.
//
// A picture change can cross-dissolve: setImage(image, seconds) fades from
// the picture on show to the new one over that time on the run loop's
// clock (the old one at 1 - p, the new one at p). A change without a
// duration, or a new fade, ends a running fade at once.
//
// Address loading: the bytes come through net::ImageCache, are decoded on
// a background queue and handed back on the main thread; a later load (or
// setImage) supersedes an earlier one, whose result is dropped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/View.h"

namespace net { class ImageCache; }

namespace ui {

enum class ContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center,
    Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight,
};

enum class ImageRenderingMode { Original, Template };

class ImageView : public View {
public:
    using LoadCompletion = std::function<void(const graphics::ImagePtr& image, const std::string& error)>;

    explicit ImageView(foundation::Rect frame = {}) : View(frame) {}
    explicit ImageView(graphics::ImagePtr image);
    ~ImageView() override;
    const char* className() const override { return "ImageView"; }

    const graphics::ImagePtr& image() const { return image_; }
    // Shows `image` (an animated one starts playing) and cancels any load.
    void setImage(graphics::ImagePtr image) { setImage(std::move(image), 0); }
    // The same, cross-dissolving from the picture on show over `seconds`
    // (a plain change when there is nothing to fade from or seconds <= 0).
    void setImage(graphics::ImagePtr image, double crossDissolveSeconds);
    bool isCrossDissolving() const { return fadeFrom_ != nullptr; }
    const graphics::ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(graphics::ImagePtr image) { highlightedImage_ = std::move(image); setNeedsDisplay(); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; setNeedsDisplay(); }

    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; setNeedsDisplay(); }
    // Template pictures (this mode, or a picture marked as a template) draw
    // their alpha filled with the tint colour.
    ImageRenderingMode renderingMode() const { return renderingMode_; }
    void setRenderingMode(ImageRenderingMode mode) { renderingMode_ = mode; setNeedsDisplay(); }
    graphics::Color tintColor() const { return tint_; }
    void setTintColor(graphics::Color color) { tint_ = color; setNeedsDisplay(); }

    // ---- Animation: the frames of an animated image, or animationImages
    // played over animationDuration (1/30 s a frame when 0).
    const std::vector<graphics::ImagePtr>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<graphics::ImagePtr> frames) { animationImages_ = std::move(frames); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // Times to play before stopping on the still picture (0: for ever).
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int count) { repeatCount_ = count < 0 ? 0 : count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The frame on screen now (0 when still).
    size_t currentFrameIndex() const;

    // ---- Loading from an address. The picture is a preview: it is decoded
    // at about the size the view shows (a JPEG at a reduced size) and one of
    // more than graphics::kMaxPreviewPixels, frames together, is refused
    // (logged; the placeholder stays).
    void setImageWithURL(const std::string& url, graphics::ImagePtr placeholder = nullptr,
                         LoadCompletion completion = {});
    void cancelImageLoad() { ++loadGeneration_; loadingURL_.clear(); }
    const std::string& loadingURL() const { return loadingURL_; }
    // The cache loads go through (net::ImageCache::shared() by default).
    void setImageCache(net::ImageCache* cache) { cache_ = cache; }

    // Where a picture of `imageSize` is drawn in `bounds` for a mode.
    static foundation::Rect imageRect(ContentMode mode, foundation::Size imageSize, const foundation::Rect& bounds);
    foundation::Size sizeThatFits(foundation::Size size) const override;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    // The frames and delays that play now (empty when nothing animates).
    void playingFrames(std::vector<graphics::ImagePtr>* frames, std::vector<double>* delays) const;
    graphics::ImagePtr displayedImage() const;
    void drawPicture(graphics::Context& context, const graphics::Image& image) const;
    void endCrossDissolve();
    // The view's size in pixels, for decoding a loaded picture.
    graphics::DecodeLimit previewLimit() const;
    void finishLoad(unsigned generation, const graphics::ImagePtr& image, const std::string& error,
                    const LoadCompletion& completion);

    graphics::ImagePtr image_, highlightedImage_;
    bool highlighted_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Original;
    graphics::Color tint_ = graphics::Color::rgba(0, 122.0 / 255, 1);

    std::vector<graphics::ImagePtr> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
    std::shared_ptr<foundation::Timer> frameTimer_;

    graphics::ImagePtr fadeFrom_;
    double fadeStart_ = 0, fadeSeconds_ = 0;
    std::shared_ptr<foundation::Timer> fadeTimer_;

    net::ImageCache* cache_ = nullptr;
    unsigned loadGeneration_ = 0;
    std::string loadingURL_;
};

using ImageViewPtr = std::shared_ptr<ImageView>;

}  // namespace ui
