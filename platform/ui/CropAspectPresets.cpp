/*
 * Looks up a crop shape or its display name by preset index. Both lookups first pass the index
 * through normalized(), and the custom index returns before the table is read, since kPresets has
 * rows for 0 to 19 only.
 */
#include "platform/ui/CropAspectPresets.h"

namespace ui {

namespace {

struct Preset {
    double width, height;
};

// Row position is the preset index, so reordering rows changes what a stored index means.
constexpr Preset kPresets[CropAspectPresets::custom] = {
    {1, 1},  {0, 0},  {4, 5},   {4, 3},   {2, 1},  {2, 3},  {16, 9}, {5, 4},  {3, 4},  {1, 2},
    {3, 2},  {9, 16}, {5, 7},   {7, 5},   {3, 5},  {5, 3},  {10, 16}, {16, 10}, {9, 21}, {21, 9},
};

std::string number(double v) { return std::to_string(static_cast<int>(v)); }

}  // namespace

int CropAspectPresets::normalized(int index) { return index >= 0 && index < count ? index : original; }

foundation::Size CropAspectPresets::ratio(int index, foundation::Size customRatio) {
    int i = normalized(index);
    if (i == custom) return customRatio;
    return {kPresets[i].width, kPresets[i].height};
}

std::string CropAspectPresets::name(int index) {
    int i = normalized(index);
    if (i == original) return "Original";
    if (i == square) return "Square";
    if (i == custom) return "Custom";
    return number(kPresets[i].width) + ":" + number(kPresets[i].height);
}

}  // namespace ui
