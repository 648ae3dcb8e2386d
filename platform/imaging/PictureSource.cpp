/*
 * Sends the held picture down the chain, flushing pending cairo drawing first so targets read
 * finished pixels.
 */
#include "platform/imaging/PictureSource.h"

#include <cairo.h>

namespace imaging {

bool PictureSource::processImage() {
    if (!picture_) return false;
    cairo_surface_flush(picture_->surface());
    Frame frame;
    frame.image = picture_;
    sendFrame(frame);
    return true;
}

}  // namespace imaging
