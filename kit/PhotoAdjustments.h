#pragma once
// The thirteen values of the photo editor's Adjust panel, as stored in a
// draft's ImageEditor record. Defaults (the neutral value of each step):
//   valueBrightness 0 (-0.2..0.2)     valueContrast 1 (0.8..1.2)
//   valueSharpen 0 (-0.4..0.4)        valueHighlights 1 (0..1)
//   valueShadow 0 (0..1)              valueSelectiveBlur 1 (0..1, focus)
//   valueSaturation 1 (0..1.5)        valueExposure 0 (-1..1)
//   valueSepia 0 (-4..4)              valueWarmth 5000 (4000..8000 K)
//   valueTint 0 (-90..90)             valueVigneta 1.5 (0.5..2.5)
//   valueGrain 0 (kept and stored; no step reads it)

namespace velta {

struct PhotoAdjustments {
    double valueBrightness = 0;
    double valueContrast = 1;
    double valueSharpen = 0;
    double valueHighlights = 1;
    double valueShadow = 0;
    double valueSaturation = 1;
    double valueExposure = 0;
    double valueSepia = 0;
    double valueWarmth = 5000;
    double valueTint = 0;
    double valueVigneta = 1.5;
    double valueSelectiveBlur = 1;
    double valueGrain = 0;

    // True when any of the twelve values the pipeline reads differs from
    // the same value in `defaults` (valueGrain is not one of them).
    bool differsFrom(const PhotoAdjustments& defaults) const;

    bool operator==(const PhotoAdjustments&) const = default;
};

}  // namespace velta
