/*
 * Ties each slider row to a PhotoAdjustments member through one table of member pointers, so
 * reading, writing and comparing share the same row index. The slider helpers work on plain
 * numbers and store nothing.
 */
#include "kit/AdjustPanelRows.h"

#include <cmath>
#include <cstdio>

namespace velta {

const std::array<AdjustPanelRows::Row, AdjustPanelRows::kCount>& AdjustPanelRows::rows() {
    using P = PhotoAdjustments;
    static const std::array<Row, kCount> table{{
        {"Brightness", "editBrightness", &P::valueBrightness, -0.2, 0.2, 0},
        {"Contrast", "editContrast", &P::valueContrast, 0.8, 1.2, 1},
        {"Sharpen", "editSharpen", &P::valueSharpen, -0.4, 0.4, 0},
        {"Highlights", "editHighlights", &P::valueHighlights, 0, 1, 1},
        {"Shadow", "editShadow", &P::valueShadow, 0, 1, 0},
        {"Focus", "editSelectiveBlur", &P::valueSelectiveBlur, 0, 1, 1},
        {"Saturation", "editSaturation", &P::valueSaturation, 0, 1.5, 1},
        {"Exposure", "editExposure", &P::valueExposure, -1, 1, 0},
        {"Sepia", "editSepia", &P::valueSepia, -4, 4, 0},
        {"Warmth", "editWarmth", &P::valueWarmth, 4000, 8000, 5000},
        {"Tint", "editTint", &P::valueTint, -90, 90, 0},
        {"Vignetta", "editVignetta", &P::valueVigneta, 0.5, 2.5, 1.5},
    }};
    return table;
}

double AdjustPanelRows::value(const PhotoAdjustments& values, size_t row) {
    return row < kCount ? values.*(rows()[row].value) : 0;
}

void AdjustPanelRows::setValue(PhotoAdjustments& values, size_t row, double value) {
    // The value is stored as given, not limited to the row's range.
    if (row < kCount && std::isfinite(value)) values.*(rows()[row].value) = value;
}

bool AdjustPanelRows::differsFromDefault(const PhotoAdjustments& values, size_t row) {
    // Exact comparison works for snapped values because snapped returns the default itself.
    return row < kCount && value(values, row) != rows()[row].defaultValue;
}

double AdjustPanelRows::snapped(const Row& row, double value) {
    // Warmth spans 4000, so its step is about 66.7: 5050 becomes 5000, while 5070 stays.
    double step = std::fabs(row.maximum - row.minimum) / 60;
    if (value > row.defaultValue - step && value < row.defaultValue + step) return row.defaultValue;
    return value;
}

std::string AdjustPanelRows::popUpText(double value, double reference, double minimum, double maximum) {
    // Each side of the reference has its own scale: for Warmth, 4500 and 6500 both read "50".
    // Highlights at 1 has end equal to reference and reads "0".
    double end = value < reference ? minimum : maximum;
    double percent = end == reference ? 0 : std::fabs((value - reference) / (end - reference)) * 100;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", percent);
    return text;
}

}  // namespace velta
