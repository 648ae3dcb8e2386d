/*
 * Builds a grid cell whose picture can be zoomed and moved inside a scroll view. The constructor
 * makes the whole view tree through containerView, so the scroll view and image view are there for
 * fitPicture. That method is to be called again whenever the picture or the cell's size changes,
 * as the image view has no frame rule of its own.
 */
#include "editors/collage/ScrollablePhotoCell.h"

#include "editors/collage/GridFrames.h"

namespace velta {

using foundation::Rect;
using foundation::Size;

// The scroll view's delegate: it zooms the cell's picture.
class ScrollablePhotoCell::Zooming : public ui::ScrollViewDelegate {
public:
    // Held weakly, so the delegate doesn't keep the image view alive; once that is gone, lock
    // gives null and there is nothing to zoom.
    std::weak_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override { return picture.lock(); }
};

ScrollablePhotoCell::ScrollablePhotoCell(Rect frame) : CollectionViewCell(frame) {
    contentView()->addSubview(containerView());
}

const std::shared_ptr<ui::View>& ScrollablePhotoCell::containerView() {
    if (containerView_) return containerView_;
    auto fill = [](Size s) { return Rect{0, 0, s.width, s.height}; };
    containerView_ = std::make_shared<ui::View>(contentView()->bounds());
    containerView_->setFrameRule(fill);
    containerView_->setBackgroundColor(graphics::Color::whiteColor());
    containerView_->setClipsToBounds(true);
    scrollView = std::make_shared<ui::ScrollView>(containerView_->bounds());
    scrollView->setFrameRule(fill);
    scrollView->setBackgroundColor(graphics::Color::clear());
    scrollView->setContentInset({});
    scrollView->setMinimumZoomScale(kMinimumZoom);
    scrollView->setMaximumZoomScale(kMaximumZoom);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    imageView = std::make_shared<ui::ImageView>();
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView->setClipsToBounds(true);
    zooming_ = std::make_shared<Zooming>();
    zooming_->picture = imageView;
    scrollView->setDelegate(zooming_);
    scrollView->addSubview(imageView);
    containerView_->addSubview(scrollView);
    return containerView_;
}

void ScrollablePhotoCell::fitPicture() {
    auto picture = imageView->image();
    Size box = scrollView->frame().size;
    Size size = picture ? GridFrames::coverSize(picture->size(), box) : Size{0, 0};
    // Zoom and transform are cleared before the frame is set, so that an earlier pinch can't
    // distort the new size.
    scrollView->setZoomScale(1);
    imageView->setTransform(foundation::AffineTransform::identity());
    imageView->setFrame({0, 0, size.width, size.height});
    scrollView->setContentSize(size);
    scrollView->setMinimumZoomScale(kMinimumZoom);
    scrollView->setMaximumZoomScale(kMaximumZoom);
    scrollView->setContentInset({});
    // Half the overhang is scrolled away on each axis: a 200 x 100 picture in a 100 x 100 box
    // starts at offset (50, 0).
    scrollView->setContentOffset({(size.width - box.width) / 2, (size.height - box.height) / 2});
}

}  // namespace velta
