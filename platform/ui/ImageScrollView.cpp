/*
 * Shows one picture in a scroll view that zooms it between fitting or filling the bounds and an
 * upper limit. Displaying a picture replaces the inner view, derives the zoom range from the two
 * sizes and starts at its minimum. A small helper object answers the scroll view's delegate
 * question on its behalf.
 */
#include "platform/ui/ImageScrollView.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

using foundation::Rect;
using foundation::Size;

// The scroll view zooms what its delegate names: here always the picture.
class ImageScrollView::ZoomAnswers : public ScrollViewDelegate {
public:
    explicit ZoomAnswers(ImageScrollView* owner) : owner_(owner) {}
    std::shared_ptr<View> viewForZooming(ScrollView&) override { return owner_->zoomView_; }

private:
    // A plain pointer, because the owner holds this object through answers_ and a shared one would
    // form a cycle.
    ImageScrollView* owner_;
};

ImageScrollView::ImageScrollView(Rect frame) : ScrollView(frame), answers_(std::make_shared<ZoomAnswers>(this)) {
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDecelerationRate(decelerationRateFast);
    setCentersZoomingView(true);
    setDelegate(answers_);
}

ImageScrollView::~ImageScrollView() = default;

void ImageScrollView::setAspectFill(bool on) {
    if (aspectFill_ == on) return;
    aspectFill_ = on;
    if (zoomView_) setMaxMinZoomScalesForCurrentBounds();
}

double ImageScrollView::minimumZoomFor(Size bounds, Size picture, bool aspectFill) {
    // The negated comparisons also catch NaN; the caller takes 0 as no usable scale.
    if (!(picture.width > 0) || !(picture.height > 0) || !(bounds.width > 0) || !(bounds.height > 0)) return 0;
    const double x = bounds.width / picture.width, y = bounds.height / picture.height;
    // Bounds of 300 x 600 and a picture of 600 x 600 give 0.5 to show it whole, 1 to fill.
    return aspectFill ? std::max(x, y) : std::min(x, y);
}

void ImageScrollView::displayImage(const graphics::ImagePtr& picture) {
    if (zoomView_) zoomView_->removeFromSuperview();
    zoomView_.reset();
    setZoomScale(1);
    if (!picture) return;
    const Size size = picture->size();
    zoomView_ = std::make_shared<ImageView>(Rect{0, 0, size.width, size.height});
    zoomView_->setImage(picture);
    addSubview(zoomView_);
    setContentSize(size);
    setMaxMinZoomScalesForCurrentBounds();
    setZoomScale(minimumZoomScale());
}

void ImageScrollView::setMaxMinZoomScalesForCurrentBounds() {
    if (!zoomView_) return;
    const double minimum = minimumZoomFor(bounds().size, zoomView_->bounds().size, aspectFill_);
    if (!(minimum > 0)) return;
    // A small picture can need a minimum above kMaximumZoom; raising the maximum keeps the range
    // valid for std::clamp() below.
    setMaximumZoomScale(std::max(minimum, kMaximumZoom));
    setMinimumZoomScale(minimum);
    setZoomScale(std::clamp(zoomScale(), minimum, maximumZoomScale()));
}

}  // namespace ui
