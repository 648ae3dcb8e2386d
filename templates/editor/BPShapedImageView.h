#pragma once
// The template's masked picture: a plain view whose shape (what it shows
// and where it takes touches) is the alpha of its mask picture
// `ImageMasking`. The editor also masks the view's drawing with the same
// picture, so components placed inside it are cut to that shape.
//
// Hit test: outside the bounds, no. The same point as the previous test
// answers as before, without reading a pixel. With no picture at all, yes.
// Otherwise the point is mapped onto the picture (each axis scaled by
// picture size / bounds size, or 1 for an empty bounds axis) and the
// pixel's alpha decides: at least 0.1 is a hit; outside the picture a miss.

#include <optional>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace velta {

class BPShapedImageView : public ui::View {
public:
    static constexpr float kAlphaVisibleThreshold = 0.1f;

    explicit BPShapedImageView(foundation::Rect frame = {});
    const char* className() const override { return "BPShapedImageView"; }

    graphics::ImagePtr ImageMasking;     // the mask: shape and hit area
    graphics::ImagePtr buttonImage;      // the picture the hit test reads (the mask, after setup)
    graphics::ImagePtr buttonBackground; // a second picture tested when the first misses

    // Takes the mask as the tested picture and forgets the cached answer.
    void setup();
    void updateImageCacheForCurrentState() { buttonImage = ImageMasking; }
    void resetHitTestCache();

    bool pointInside(foundation::Point point, const ui::Event* event = nullptr) const override;
    bool isAlphaVisibleAtPoint(foundation::Point point, const graphics::ImagePtr& picture) const;
    bool checkPointInside(foundation::Point point) const { return isAlphaVisibleAtPoint(point, buttonImage); }

    foundation::Point previousTouchPoint() const { return previousTouchPoint_; }
    bool previousTouchHitTestResponse() const { return previousTouchHitTestResponse_; }

private:
    mutable foundation::Point previousTouchPoint_;
    mutable bool previousTouchHitTestResponse_ = false;
};

// The colour of the picture at a point (in points, from its top-left), its
// components premultiplied as stored; nothing outside the picture.
std::optional<graphics::Color> colorAtPixel(const graphics::Image& picture, foundation::Point point);

}  // namespace velta
