#pragma once
// Colour invert: rgb' = 1 - rgb, alpha kept. No parameters.

#include "platform/imaging/Filter.h"

namespace imaging {

class InvertFilter : public PointFilter {
public:
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    bool isChannelwise() const override { return true; }
};

}  // namespace imaging
