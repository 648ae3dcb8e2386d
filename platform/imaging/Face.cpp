/*
 * Converts a face between top-left and bottom-left origins.
 */
#include "platform/imaging/Face.h"

#include <initializer_list>

namespace imaging {

Face Face::flippedVertically(double height) const {
    Face f = *this;
    // The old bottom edge becomes the origin: at height 100, a box from y 10 to 30 moves to 70.
    f.bounds.origin.y = height - bounds.maxY();
    f.bounds.size.height = bounds.height();
    for (auto* p : {&f.leftEyePosition, &f.rightEyePosition, &f.mouthPosition}) p->y = height - p->y;
    f.roll = -roll;
    return f;
}

}  // namespace imaging
