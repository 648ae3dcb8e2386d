#pragma once
// The text forms of geometry that archives and layouts store:
//   point "{x, y}", size "{w, h}", rectangle "{{x, y}, {w, h}}",
//   affine transform "[a, b, c, d, tx, ty]".
// Numbers are written in their shortest exact form ("0.1", "100", "-2.5"),
// so a value written and read back is the same value.
//
// Reading is lenient: the numbers are taken in order wherever they stand,
// anything else is skipped, and missing numbers read as 0 (so "" gives a
// zero rectangle and a zero, not identity, transform). Non-finite values
// read as 0.

#include <string>
#include <string_view>

#include "platform/foundation/Geometry.h"

namespace foundation {

std::string stringFromPoint(const Point& p);
std::string stringFromSize(const Size& s);
std::string stringFromRect(const Rect& r);
std::string stringFromAffineTransform(const AffineTransform& t);

Point pointFromString(std::string_view text);
Size sizeFromString(std::string_view text);
Rect rectFromString(std::string_view text);
AffineTransform affineTransformFromString(std::string_view text);

}  // namespace foundation
