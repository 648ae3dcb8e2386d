#pragma once
// A picture view that draws an outline from a grown alpha mask.
//
// maskImage is the picture's alpha channel grown by strokeWidth (its whole
// part) dilations with a diamond element of 1 point (radius floor(picture
// scale) pixels); it is made again whenever the picture or the width
// changes. Drawing fills the view with strokeColor where the mask is set
// and then draws the picture stretched over the view: the outline is the
// grown rim the picture does not cover. Made in code: width 0, white.

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace velta {

class AHStrokedImageView : public ui::View {
public:
    explicit AHStrokedImageView(foundation::Rect frame = {});
    const char* className() const override { return "AHStrokedImageView"; }

    const graphics::ImagePtr& image() const { return image_; }
    void setImage(graphics::ImagePtr image);
    graphics::Color strokeColor() const { return strokeColor_; }
    void setStrokeColor(graphics::Color color);
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width);
    const graphics::ImagePtr& maskImage() const { return maskImage_; }

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    graphics::ImagePtr image_, maskImage_, tinted_;
    graphics::Color strokeColor_ = graphics::Color::whiteColor();
    double strokeWidth_ = 0;
    void retint();
};

}  // namespace velta
