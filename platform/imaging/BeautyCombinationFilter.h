#pragma once
// Skin smoothing decision, three inputs: B the bilateral blur, C the edge
// map, O the unfiltered picture (straight RGBA 0..1), d = intensity
// ("smoothDegree"), r, g, b the colour of O.
// 1. Skin: C.r < 0.2 and r > 0.3725 and g > 0.1568 and b > 0.0784 and
//    r > b and max(r, g, b) - min(r, g, b) > 0.0588 and |r - g| > 0.0588.
// 2. S = skin ? d B + (1 - d) O (all four channels) : O.
// 3. Each of S.r, S.g, S.b becomes log(1 + 0.2 v) / log(1.2) (0 -> 0,
//    1 -> 1, 0.5 -> about 0.523); alpha unchanged.
// intensity in 0..1, default 0.5. The lift applies at every intensity, so
// the filter is never the identity.

#include "platform/imaging/Filter.h"

namespace imaging {

class BeautyCombinationFilter : public Filter {
public:
    explicit BeautyCombinationFilter(double intensity = 0.5) : Filter(3) { setIntensity(intensity); }
    void setIntensity(double value);
    double intensity() const { return intensity_; }

    static bool isSkin(const float* edge, const float* original);
    static float lift(float v);
    // One pixel: bilateral, edge and original straight RGBA in, result out.
    static void combinePixel(const float* bilateral, const float* edge, const float* original, float d, float* out);

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double intensity_ = 0.5;
};

}  // namespace imaging
