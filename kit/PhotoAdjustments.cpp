/*
 * Compares two sets of adjustments field by field, so a caller can tell whether the pipeline has
 * anything to do.
 */
#include "kit/PhotoAdjustments.h"

namespace velta {

bool PhotoAdjustments::differsFrom(const PhotoAdjustments& d) const {
    // Exact comparison with no tolerance: a warmth of 5000.1 differs from 5000.
    return valueBrightness != d.valueBrightness || valueContrast != d.valueContrast ||
           valueSharpen != d.valueSharpen || valueHighlights != d.valueHighlights ||
           valueShadow != d.valueShadow || valueSaturation != d.valueSaturation ||
           valueExposure != d.valueExposure || valueSepia != d.valueSepia || valueWarmth != d.valueWarmth ||
           valueTint != d.valueTint || valueVigneta != d.valueVigneta ||
           valueSelectiveBlur != d.valueSelectiveBlur;
}

}  // namespace velta
