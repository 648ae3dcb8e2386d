#pragma once
// Skin smoothing as one filter group, for the camera's live chain and for
// still pictures (filterStill):
//   bilateralFilter (distance normalisation factor 4)  -> combination input 0
//   cannyEdgeFilter (blur 2 px, spacing 1, thresholds 0.4 / 0.1) -> input 1
//   the group's own input (the unfiltered picture)      -> input 2
//   combinationFilter (BeautyCombinationFilter: skin mixed toward the blur
//   by the intensity, then the logarithmic lift) -> hsbFilter (terminal).
// The HSB stage multiplies brightness by k and then scales saturation by
// k, with k = 1 + 0.1 * intensity fixed when the filter is built (1.1 for
// the plain init). changeIntensityTo() changes the smoothing only: the
// boost stays what it was built with, and nothing is rebuilt.
// intensity in 0..1 (values outside are clamped by the combination). Never
// the identity: the lift raises mid-tones at every intensity.

#include <memory>

#include "platform/imaging/BeautyCombinationFilter.h"
#include "platform/imaging/BilateralFilter.h"
#include "platform/imaging/CannyEdgeFilter.h"
#include "platform/imaging/FilterGroup.h"
#include "platform/imaging/HSBFilter.h"

namespace imaging {

class BeautifySkinFilter : public FilterGroup {
public:
    static constexpr double kDefaultIntensity = 0.5;
    static constexpr double kDefaultBoost = 1.1;
    static constexpr double kBilateralDistanceNormalization = 4;

    // Intensity 0.5 with the fixed boost 1.1.
    static std::shared_ptr<BeautifySkinFilter> init();
    // Intensity i with the boost 1 + 0.1 i.
    static std::shared_ptr<BeautifySkinFilter> initWithIntensity(double intensity);

    void changeIntensityTo(double intensity);
    double intensity() const { return combinationFilter->intensity(); }
    // The brightness and saturation factor fixed at construction.
    double boost() const { return boost_; }

    std::shared_ptr<BilateralFilter> bilateralFilter;
    std::shared_ptr<CannyEdgeFilter> cannyEdgeFilter;
    std::shared_ptr<BeautyCombinationFilter> combinationFilter;
    std::shared_ptr<HSBFilter> hsbFilter;

    BeautifySkinFilter(double intensity, double boost);

private:
    double boost_ = kDefaultBoost;
};

}  // namespace imaging
