/*
 * Builds a chain of ten image filters from a set of adjustment values and changes single values in
 * it later. The two functions share one order: a filter's index in the returned vector is the
 * `position` the setter expects, and the setter picks the concrete filter type from it.
 */
#include "editors/video/VideoAdjustFilters.h"

#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SepiaFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"

namespace velta {

// The ten live filters in chain order, set to `v`.
std::vector<std::shared_ptr<imaging::Filter>> videoAdjustmentFilters(const PhotoAdjustments& v) {
    // The order here must match the switch in setVideoAdjustment. Highlights and shadows use two
    // filters of the same class, as do warmth and tint; each drives one value and holds the other
    // fixed, so the highlights filter keeps shadows at 0 and the shadows filter keeps highlights
    // at 1.
    std::vector<std::shared_ptr<imaging::Filter>> chain = {
        std::make_shared<imaging::BrightnessFilter>(v.valueBrightness),
        std::make_shared<imaging::ContrastFilter>(v.valueContrast),
        std::make_shared<imaging::SharpenFilter>(v.valueSharpen),
        std::make_shared<imaging::HighlightShadowFilter>(0, v.valueHighlights),
        std::make_shared<imaging::HighlightShadowFilter>(v.valueShadow, 1),
        std::make_shared<imaging::SaturationFilter>(v.valueSaturation),
        std::make_shared<imaging::ExposureFilter>(v.valueExposure),
        std::make_shared<imaging::SepiaFilter>(v.valueSepia),
        std::make_shared<imaging::WhiteBalanceFilter>(v.valueWarmth, 0),
        std::make_shared<imaging::WhiteBalanceFilter>(5000, v.valueTint),
    };
    // Makes nine links for ten filters. The first filter's input and the last one's target are
    // left for the caller to connect.
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->addTarget(chain[i + 1]);
    return chain;
}

// Sets the value of adjustment `position` (0..9) on its live filter.
void setVideoAdjustment(imaging::Filter& filter, size_t position, double value) {
    // The casts are unchecked: passing a filter that is not the one built at `position` is
    // undefined behaviour. A position past 9 changes nothing.
    switch (position) {
        case 0: static_cast<imaging::BrightnessFilter&>(filter).setBrightness(value); break;
        case 1: static_cast<imaging::ContrastFilter&>(filter).setContrast(value); break;
        case 2: static_cast<imaging::SharpenFilter&>(filter).setSharpness(value); break;
        case 3: static_cast<imaging::HighlightShadowFilter&>(filter).setHighlights(value); break;
        case 4: static_cast<imaging::HighlightShadowFilter&>(filter).setShadows(value); break;
        case 5: static_cast<imaging::SaturationFilter&>(filter).setSaturation(value); break;
        case 6: static_cast<imaging::ExposureFilter&>(filter).setExposure(value); break;
        case 7: static_cast<imaging::SepiaFilter&>(filter).setIntensity(value); break;
        case 8: static_cast<imaging::WhiteBalanceFilter&>(filter).setTemperature(value); break;
        case 9: static_cast<imaging::WhiteBalanceFilter&>(filter).setTint(value); break;
        default: break;
    }
}

}  // namespace velta
