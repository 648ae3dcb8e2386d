#pragma once
// The pattern maker's numbers, apart from its views.
//
// Ratios: 21 entries ("name", "image", "ratio"), the ratio text read as a
// 32-bit float, width / height; the empty ratio ("Full") is the canvas
// container's own width / height at that moment.
//
// Random values: a + (b - a) x r with r = (a 32-bit random number with its
// top bit cleared) x 2^-31, in 32-bit float arithmetic (so r lies in [0, 1)).
// Design 4 takes an angle in [0.1, pi) radians, then a scale in [0.4, 1.2).
//
// Tool strip: n cells 58 wide, line spacing s; left and right insets are
// max(s, (stripWidth - 58n - s(n - 1)) / 2), which centres the tools.
//
// Save: scale = imageQuality x 1024 / the canvas's longer side in points,
// so the picture's longer side is imageQuality x 1024 pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace velta {

struct PatternRatio {
    std::string name, image, ratio;
};

class PatternMakerRules {
public:
    static const std::vector<PatternRatio>& ratios();
    // The entry's width / height; `container` serves the empty ratio. A
    // value that is not a positive finite number gives 1.
    static double ratioValue(const PatternRatio& entry, foundation::Size container);
    static float randomBetween(float a, float b, uint32_t random);
    static double toolInset(double stripWidth, size_t tools, double cellWidth, double lineSpacing);
};

}  // namespace velta
