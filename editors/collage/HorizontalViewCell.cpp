/*
 * Builds a picture cell whose container and image view resize themselves through frame rules. The
 * constructor asks for the container at once, so the image view exists before the cell is reused.
 */
#include "editors/collage/HorizontalViewCell.h"

#include <algorithm>

namespace velta {

using foundation::Rect;
using foundation::Size;

HorizontalViewCell::HorizontalViewCell(Rect frame) : CollectionViewCell(frame) {
    contentView()->addSubview(containerView());
}

const std::shared_ptr<ui::View>& HorizontalViewCell::containerView() {
    if (containerView_) return containerView_;
    containerView_ = std::make_shared<ui::View>();
    containerView_->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    containerView_->setBackgroundColor(graphics::Color::clear());
    containerView_->setClipsToBounds(true);
    imageView = std::make_shared<ui::ImageView>();
    imageView->setFrameRule([](Size s) {
        // Below 6 points a side the two insets exceed the cell; the size then stops at zero
        // instead of going negative.
        return Rect{kInset, kInset, std::max(0.0, s.width - 2 * kInset), std::max(0.0, s.height - 2 * kInset)};
    });
    imageView->setBackgroundColor(graphics::Color::clear());
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView->setClipsToBounds(true);
    containerView_->addSubview(imageView);
    return containerView_;
}

void HorizontalViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // Drops the old picture so that it can't show in the cell's next use.
    imageView->setImage(nullptr);
}

}  // namespace velta
