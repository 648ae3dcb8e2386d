#include "platform/imaging/ContrastFilter.h"

#include <algorithm>

namespace imaging {

void ContrastFilter::setContrast(double value) { contrast_ = std::clamp(value, 0.0, 4.0); }

void ContrastFilter::processRow(float* p, int count, int, int, int) const {
    const float c = static_cast<float>(contrast_);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) p[4 * i + k] = (p[4 * i + k] - 0.5f) * c + 0.5f;
}

}  // namespace imaging
