#pragma once
// Gaussian selective blur (focus circle): a sharp circle in a blurred
// picture. With B the Gaussian blur of sigma blurRadiusInPixels, (u, v)
// the pixel centre in unit coordinates and the aspect ratio k (picture
// height / width) squeezing v about the middle, v' = v k + 0.5 - 0.5 k
// (the centre's v likewise),
//   d = distance((u, v'), center'),
//   out = mix(picture, B, smoothstep(radius - edge, radius, d))
// on premultiplied pixels. blurRadiusInPixels 0..200 (default 5), radius
// (excludeCircleRadius) 0..2 (default 0.1875), edge (excludeBlurSize)
// 0..2 (default 0.09375), center in the unit square (default 0.5, 0.5),
// aspectRatio 0.01..100 (default 1). Neutral: blur radius 0. B is
// computed only where t > 0, in fixed point (FixedGaussian: within a
// level of a float Gaussian).

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/FixedGaussian.h"

namespace imaging {

class SelectiveBlurFilter : public Filter {
public:
    SelectiveBlurFilter() = default;
    void setBlurRadiusInPixels(double value);
    void setExcludeCircleRadius(double value);
    void setExcludeBlurSize(double value);
    void setExcludeCirclePoint(foundation::Point center) { center_ = center; }
    void setAspectRatio(double value);
    double blurRadiusInPixels() const { return blur_; }
    double excludeCircleRadius() const { return radius_; }
    double excludeBlurSize() const { return edge_; }
    foundation::Point excludeCirclePoint() const { return center_; }
    double aspectRatio() const { return aspect_; }

protected:
    bool isNeutral() const override { return blur_ == 0; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double blur_ = 5, radius_ = 0.1875, edge_ = 0.09375, aspect_ = 1;
    foundation::Point center_{0.5, 0.5};
    std::unique_ptr<FixedGaussian> gaussian_;  // for gaussianSigma_
    double gaussianSigma_ = -1;
};

}  // namespace imaging
