#pragma once
// The aspect-ratio presets of the crop screen, by index:
//
//   0 1:1     1 the picture's own proportions (zero size)
//   2 4:5     3 4:3     4 2:1     5 2:3     6 16:9    7 5:4
//   8 3:4     9 1:2    10 3:2    11 9:16   12 5:7    13 7:5
//  14 3:5    15 5:3    16 10:16  17 16:10  18 9:21   19 21:9
//  20 the screen's custom ratio
//
// Any other index (negative, or above 20) stands for 1. Width and height
// apply as listed, whatever the shape of the box or the picture.

#include <string>

#include "platform/foundation/Geometry.h"

namespace ui {

class CropAspectPresets {
public:
    static constexpr int square = 0;
    static constexpr int original = 1;
    static constexpr int custom = 20;
    static constexpr int count = 21;  // 0 ... 20

    // The index a request stands for (0 ... 20).
    static int normalized(int index);
    // Width : height of a preset (zero size: the picture's own proportions;
    // the custom preset answers `customRatio`).
    static foundation::Size ratio(int index, foundation::Size customRatio = {});
    // The name shown in the ratio picker ("Original", "Square", "4:5",
    // "Custom").
    static std::string name(int index);
};

}  // namespace ui
