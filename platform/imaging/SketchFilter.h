#pragma once
// Sketch: Sobel on luma l (edges clamped),
//   h = -l(tl) - 2 l(l) - l(bl) + l(tr) + 2 l(r) + l(br),
//   v = -l(bl) - 2 l(b) - l(br) + l(tl) + 2 l(t) + l(tr),
//   rgb' = 1 - |(h, v)| * edgeStrength (grey), alpha kept.
// edgeStrength in 0..10, default 1. An effect: no neutral value.

#include "platform/imaging/Filter.h"

namespace imaging {

class SketchFilter : public Filter {
public:
    explicit SketchFilter(double edgeStrength = 1) { setEdgeStrength(edgeStrength); }
    void setEdgeStrength(double value);
    double edgeStrength() const { return edgeStrength_; }
    // |Sobel gradient| of luma at pixel x of the middle row of `rows`
    // (as handed out by neighbourhoodRows with radius 1).
    static float sobelMagnitude(const float* const* rows, int x);

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double edgeStrength_ = 1;
};

}  // namespace imaging
