#pragma once
// The picture under a splash canvas, drawn with the display quality of
// SplashDisplayQuality.h.

#include "platform/ui/ImageView.h"

namespace velta {

class SplashPictureView : public ui::ImageView {
public:
    using ui::ImageView::ImageView;
    const char* className() const override { return "SplashPictureView"; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;
};

}  // namespace velta
