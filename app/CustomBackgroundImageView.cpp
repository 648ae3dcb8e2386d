/*
 * Stores the last angle and scale; setAngle drops earlier scaling, so call it first. setScale(2)
 * twice enlarges fourfold.
 */
#include "app/CustomBackgroundImageView.h"

namespace velta {

void CustomBackgroundImageView::setAngle(double radians) {
    angle_ = radians;
    setTransform(foundation::AffineTransform::rotation(radians));
}

void CustomBackgroundImageView::setScale(double scale) {
    scale_ = scale;
    setTransform(transform().scaled(scale, scale));
}

}  // namespace velta
