/*
 * Draws a picture with a coloured outline by laying a tinted, grown copy of its shape underneath.
 * setImage builds the mask from the picture and the width, retint colours it, and draw puts the
 * tinted mask down before the picture. A new colour only needs retint, while a new width goes
 * through setImage again.
 */
#include "tools/effects/AHStrokedImageView.h"

#include <cmath>

#include "kit/MaskMorphology.h"
#include "kit/PictureOperations.h"
#include "platform/graphics/Context.h"

namespace velta {

AHStrokedImageView::AHStrokedImageView(foundation::Rect frame) : View(frame) {}

void AHStrokedImageView::setImage(graphics::ImagePtr image) {
    image_ = std::move(image);
    maskImage_.reset();
    if (image_ && image_->pixelWidth() > 0 && image_->pixelHeight() > 0) {
        // Zero, negative, infinite and NaN widths give no dilation, and a fraction is dropped: 2.7
        // gives 2.
        const int iterations = std::isfinite(strokeWidth_) && strokeWidth_ > 0 ? static_cast<int>(strokeWidth_) : 0;
        maskImage_ = PictureOperations::maskImageDilatedWithStructuringElement(*image_, MaskMorphology::Diamond, 1,
                                                                               iterations);
    }
    retint();
}

void AHStrokedImageView::setStrokeColor(graphics::Color color) {
    strokeColor_ = color;
    retint();
}

void AHStrokedImageView::setStrokeWidth(double width) {
    strokeWidth_ = width;
    setImage(image_);
}

// The stroke colour laid over the mask: each pixel's opacity is the mask's
// grey level.
void AHStrokedImageView::retint() {
    tinted_.reset();
    if (maskImage_) {
        tinted_ = graphics::Image::create(maskImage_->pixelWidth(), maskImage_->pixelHeight(), maskImage_->scale());
        if (tinted_) {
            for (int y = 0; y < maskImage_->pixelHeight(); ++y) {
                const uint32_t* in = maskImage_->row(y);
                uint32_t* out = tinted_->row(y);
                for (int x = 0; x < maskImage_->pixelWidth(); ++x) {
                    // The mask is grey, so red alone gives the level: 0x80 is 128 / 255, about
                    // 0.5, which halves the stroke's alpha.
                    const double level = ((in[x] >> 16) & 0xff) / 255.0;
                    graphics::Color c = strokeColor_;
                    c.a *= level;
                    out[x] = c.premultipliedPixel();
                }
            }
            tinted_->markDirty();
        }
    }
    // Also asked for without a mask, so that a removed picture's outline disappears.
    setNeedsDisplay();
}

void AHStrokedImageView::draw(graphics::Context& context, const foundation::Rect& rect) {
    View::draw(context, rect);
    const foundation::Rect whole = bounds();
    if (tinted_) context.drawImage(*tinted_, whole);
    if (image_) context.drawImage(*image_, whole);
}

}  // namespace velta
