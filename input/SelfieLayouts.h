#pragma once
// The selfie camera's multi-shot layouts and their arithmetic.
//
// The list (row: icon, shots, ratio = width / height of each shot, type):
//    0 "None" 1 0.5625 0      1 "layout_0" 1 0.75 0    2 "layout_1" 1 1.0 1
//    3 "layout_2" 2 0.75 2    4 "layout_3" 2 0.75 3    5 "layout_4" 4 0.75 4
//    6 "layout_5" 4 0.75 5    7 "layout_6" 2 1.0 6     8 "layout_7" 2 1.0 7
//    9 "layout_8" 4 1.0 8    10 "layout_9" 2 0.5 9    11 "layout_10" 2 2.0 10
//   12 "layout_11" 3 1/3 11  13 "layout_12" 3 3.0 12  14 "layout_13" 4 0.25 13
//   15 "layout_14" 4 4.0 14
//
// Crop to a ratio r of a w x h picture: r < w / h keeps the full height and
// a centred strip h r wide; otherwise the full width and a centred band
// w / r high. No scaling.
//
// Composition with w x h the first shot's size (every shot drawn in a w x h
// cell, no spacing):
//   types 2, 6, 9: 2w x h side by side;   3, 7, 10: w x 2h stacked;
//   4, 8: 2w x 2h two by two (row by row); 5, 14: w x 4h stacked;
//   11: 3w x h;  12: w x 3h;  13: 4w x h;  any other: w x h, one shot.
//
// Preview masks for a view W x H and ratio r: r < 0.5625 gives side masks
// (W - r H) / 2 wide, otherwise top and bottom masks (H - W / r) / 2 high.

#include <memory>
#include <vector>

#include "model/Layout.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

struct LayoutComposition {
    foundation::Size canvas;
    std::vector<foundation::Point> origins;  // cell origins in shot order
};

struct LayoutMasks {
    double left = 0, right = 0, top = 0, bottom = 0;
};

class SelfieLayouts {
public:
    static constexpr int kLayoutCount = 16;
    // The sixteen rows, in order.
    static std::vector<std::shared_ptr<Layout>> arrayLayouts();
    // The part of a w x h picture kept for ratio r (whole pixels).
    static foundation::Rect cropRect(double w, double h, double ratio);
    static graphics::ImagePtr getImageWithRatio(const graphics::ImagePtr& image, double ratio);
    static LayoutComposition composition(uint64_t layoutType, foundation::Size shot);
    // The composed picture at scale 1; nullptr without shots.
    static graphics::ImagePtr processImages(const std::vector<graphics::ImagePtr>& shots, uint64_t layoutType);
    // The miniature's cell frames for a row, in its 50 x 50 design space.
    static std::vector<foundation::Rect> thumbFrames(int row);
    static LayoutMasks masks(foundation::Size view, double ratio);
};

}  // namespace velta
