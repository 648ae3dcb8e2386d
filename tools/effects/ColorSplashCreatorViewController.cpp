/*
 * Saves the colour splash by taking a snapshot of the canvas, cut to the drawing view's frame, and
 * handing it to the delegate.
 */
#include "tools/effects/ColorSplashCreatorViewController.h"

#include "kit/InkleDrawingView.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ViewRenderer.h"

namespace velta {

VELTA_REGISTER_SCREEN("Nib", "ColorSplashCreatorViewController", ColorSplashCreatorViewController);

graphics::ImagePtr ColorSplashCreatorViewController::renderedImage() const {
    return ui::snapshot(*vwSub, drawingView->frame(), 1);
}

void ColorSplashCreatorViewController::saveImage() {
    auto picture = renderedImage();
    // The closure holds its own reference to the receiver, so it doesn't need this screen's member
    // when it runs.
    auto receiver = delegate;
    answerAndClose([picture, receiver] {
        if (receiver && picture) receiver->setColorSplasedImage(picture);
    });
}

}  // namespace velta
