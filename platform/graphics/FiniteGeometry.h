#pragma once
// Whether geometry is made of finite numbers: an infinite or NaN rectangle
// would give Cairo a matrix it cannot invert and break a context for good,
// so drawing and picture operations refuse it first.

#include <cmath>

#include "platform/foundation/Geometry.h"

namespace graphics {

inline bool isFiniteRect(const foundation::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace graphics
