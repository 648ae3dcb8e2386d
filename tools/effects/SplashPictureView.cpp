/*
 * Draws an image view after choosing the interpolation for the picture's density in the view, with
 * the context saved and restored so the choice does not leak into later drawing.
 */
#include "tools/effects/SplashPictureView.h"

#include "tools/effects/SplashDisplayQuality.h"

namespace velta {

void SplashPictureView::draw(graphics::Context& context, const foundation::Rect& rect) {
    context.save();
    // Pixels across divided by points across: 4000 pixels in a view 400 wide give 10. The width
    // test prevents a division by zero.
    if (image() && bounds().width() > 0)
        chooseSplashInterpolation(context, image()->scale() * image()->size().width / bounds().width());
    ui::ImageView::draw(context, rect);
    context.restore();
}

}  // namespace velta
