/*
 * Wires four filters into one group: the picture enters a bilateral filter and a Canny edge filter
 * side by side, both results meet the unfiltered picture in the combination filter, and an HSB
 * filter finishes the output.
 */
#include "platform/imaging/BeautifySkinFilter.h"

namespace imaging {

std::shared_ptr<BeautifySkinFilter> BeautifySkinFilter::init() {
    return std::make_shared<BeautifySkinFilter>(kDefaultIntensity, kDefaultBoost);
}

std::shared_ptr<BeautifySkinFilter> BeautifySkinFilter::initWithIntensity(double intensity) {
    // The boost follows the intensity: 0.5 gives 1 + 0.1 * 0.5 = 1.05.
    return std::make_shared<BeautifySkinFilter>(intensity, 1 + 0.1 * intensity);
}

BeautifySkinFilter::BeautifySkinFilter(double intensity, double boost)
    : bilateralFilter(std::make_shared<BilateralFilter>(kBilateralDistanceNormalization)),
      cannyEdgeFilter(std::make_shared<CannyEdgeFilter>()),
      combinationFilter(std::make_shared<BeautyCombinationFilter>(intensity)),
      hsbFilter(std::make_shared<HSBFilter>()),
      boost_(boost) {
    // The factor is handed on as a 32-bit float, as the colour matrix takes it.
    const double factor = static_cast<float>(boost);
    hsbFilter->adjustBrightness(factor);
    hsbFilter->adjustSaturation(factor);

    // Inputs 0 and 1 take the two filtered pictures, which leaves 2 for the unfiltered one.
    bilateralFilter->addTarget(combinationFilter, 0);
    cannyEdgeFilter->addTarget(combinationFilter, 1);
    combinationFilter->addTarget(hsbFilter);
    for (const std::shared_ptr<Filter>& f :
         {std::shared_ptr<Filter>(bilateralFilter), std::shared_ptr<Filter>(cannyEdgeFilter),
          std::shared_ptr<Filter>(combinationFilter), std::shared_ptr<Filter>(hsbFilter)})
        addFilter(f);
    // The unfiltered picture always reaches the combination's third input.
    addInitialFilter(bilateralFilter);
    addInitialFilter(cannyEdgeFilter);
    addInitialFilter(combinationFilter, 2);
    setTerminalFilter(hsbFilter);
}

// Reaches the combination alone: the HSB factors stay as constructed, so a filter made with
// intensity 0.5 keeps its boost of 1.05.
void BeautifySkinFilter::changeIntensityTo(double intensity) { combinationFilter->setIntensity(intensity); }

}  // namespace imaging
