/*
 * Keeps the pattern maker's arithmetic free of views and state. A ratio entry is picked from a
 * fixed table and ratioValue turns it into a usable width / height; the random and inset helpers
 * stand alone and depend on their arguments only.
 */
#include "tools/effects/PatternMakerRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velta {

const std::vector<PatternRatio>& PatternMakerRules::ratios() {
    // Built on the first call and kept for the whole run, so references to its entries stay valid.
    static const std::vector<PatternRatio> list = {
        {"1:1", "ratio_1x1", "1"},
        {"Full", "ratio_original", ""},
        {"4:5", "ratio_4x5", "0.8"},
        {"4:3", "ratio_4x3", "1.3333333334"},
        {"2:1", "ratio_2x1", "2"},
        {"2:3", "ratio_2x3", "0.6666666667"},
        {"Cover", "ratio_fbCover", "2.7015873016"},
        {"16:9", "ratio_16x9", "1.7777777778"},
        {"5:4", "ratio_5x4", "1.25"},
        {"3:4", "ratio_3x4", "0.75"},
        {"1:2", "ratio_1x2", "0.5"},
        {"3:2", "ratio_3x2", "1.5"},
        {"9:16", "ratio_9x16", "0.5625"},
        {"5:7", "ratio_5x7", "0.7142857143"},
        {"7:5", "ratio_7x5", "1.4"},
        {"3:5", "ratio_3x5", "0.6"},
        {"5:3", "ratio_5x3", "1.6666666667"},
        {"10:16", "ratio_10x16", "0.625"},
        {"16:10", "ratio_16x10", "1.6"},
        {"9:21", "ratio_9x21", "0.4285714286"},
        {"21:9", "ratio_21x9", "2.33333333334"},
    };
    return list;
}

double PatternMakerRules::ratioValue(const PatternRatio& entry, foundation::Size container) {
    // A container of zero height gives infinity or NaN here, and text that is no number reads as
    // 0; both end as 1 below.
    double value = entry.ratio.empty() ? container.width / container.height
                                       : double(std::strtof(entry.ratio.c_str(), nullptr));
    return std::isfinite(value) && value > 0 ? value : 1;
}

float PatternMakerRules::randomBetween(float a, float b, uint32_t random) {
    // 0x40000000 gives r = 0.5, which between 0.4 and 1.2 yields 0.8.
    const float r = float(random & 0x7fffffffu) * 0x1p-31f;
    return a + (b - a) * r;
}

double PatternMakerRules::toolInset(double stripWidth, size_t tools, double cellWidth, double lineSpacing) {
    const double n = double(tools);
    // Five 58-wide cells, 10 apart, in a 375 strip leave 45, so 22.5 a side; seven overflow it and
    // get 10.
    return std::max(lineSpacing, (stripWidth - cellWidth * n - lineSpacing * std::max(0.0, n - 1)) / 2);
}

}  // namespace velta
