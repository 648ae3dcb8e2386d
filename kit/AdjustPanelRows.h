#pragma once
// The rows of the photo editor's Adjust panel: which value of
// PhotoAdjustments each drives, the slider's range and the neutral default
// (a value equal to its default adds nothing to the picture):
//
//   row  title         value                min    max    default
//    0   Brightness    valueBrightness     -0.2    0.2    0
//    1   Contrast      valueContrast        0.8    1.2    1
//    2   Sharpen       valueSharpen        -0.4    0.4    0
//    3   Highlights    valueHighlights      0      1      1
//    4   Shadow        valueShadow          0      1      0
//    5   Focus         valueSelectiveBlur   0      1      1
//    6   Saturation    valueSaturation      0      1.5    1
//    7   Exposure      valueExposure       -1      1      0
//    8   Sepia         valueSepia          -4      4      0
//    9   Warmth        valueWarmth          4000   8000   5000 (kelvin)
//   10   Tint          valueTint           -90     90     0
//   11   Vignetta      valueVigneta         0.5    2.5    1.5
//
// Slider rules:
//   snap:   step = |max - min| / 60; a value strictly between
//           default - step and default + step becomes the default.
//   pop-up: for value x and reference d, end = min when x < d, else max;
//           text = "%.0f" of |(x - d) / (end - d)| * 100, "0" when end == d.

#include <array>
#include <cstddef>
#include <string>

#include "kit/PhotoAdjustments.h"

namespace velta {

class AdjustPanelRows {
public:
    struct Row {
        const char* title;
        const char* icon;
        double PhotoAdjustments::*value;
        double minimum, maximum, defaultValue;
    };
    static constexpr size_t kCount = 12;
    static constexpr size_t kFocusRow = 5;
    static constexpr size_t kVignettaRow = 11;
    static const std::array<Row, kCount>& rows();

    // The row's value; rows past the end read 0 and write nothing; values
    // that are not numbers are not written.
    static double value(const PhotoAdjustments& values, size_t row);
    static void setValue(PhotoAdjustments& values, size_t row, double value);
    static bool differsFromDefault(const PhotoAdjustments& values, size_t row);

    static double snapped(const Row& row, double value);
    static std::string popUpText(double value, double reference, double minimum, double maximum);
};

}  // namespace velta
