/*
 * Compares two rectangles within a tolerance, by origin and size.
 */
#pragma once
// Checks a rectangle edge by edge, printing the one found.

#include <gtest/gtest.h>

#include "platform/foundation/Geometry.h"

namespace controltest {

// The checks are EXPECTs, so one wrong edge does not hide the others, and the trace adds the whole
// rectangle to each failure.
inline void expectRect(const foundation::Rect& got, const foundation::Rect& want, double tol = 1e-6) {
    SCOPED_TRACE(testing::Message() << "got {" << got.origin.x << ", " << got.origin.y << ", " << got.size.width
                                    << ", " << got.size.height << "}");
    EXPECT_NEAR(got.origin.x, want.origin.x, tol);
    EXPECT_NEAR(got.origin.y, want.origin.y, tol);
    EXPECT_NEAR(got.size.width, want.size.width, tol);
    EXPECT_NEAR(got.size.height, want.size.height, tol);
}

}  // namespace controltest
