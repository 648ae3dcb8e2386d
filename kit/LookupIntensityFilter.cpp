/*
 * Wires one lookup filter as both the entry and the exit of the group, with a picture source
 * feeding its second input. The other methods use both members without a check, so a filter has to
 * be created through initWithImage.
 */
#include "kit/LookupIntensityFilter.h"

#include <cmath>

#include "platform/imaging/StillFilter.h"

namespace velta {

std::shared_ptr<LookupIntensityFilter> LookupIntensityFilter::initWithImage(graphics::ImagePtr lookupImage,
                                                                            double intensity) {
    if (!lookupImage) return nullptr;
    auto filter = std::make_shared<LookupIntensityFilter>();
    filter->lookupImageSource_ = imaging::PictureSource::make(std::move(lookupImage));
    // An intensity that is not a number starts as 1.0, the full lookup; later,
    // changeFilterIntensity keeps the previous value instead.
    filter->lookupFilter_ = std::make_shared<imaging::LookupFilter>(std::isnan(intensity) ? 1.0 : intensity);
    filter->addFilter(filter->lookupFilter_);
    // The group's frames always go to the lookup's picture input; the table
    // arrives on the second.
    filter->addInitialFilter(filter->lookupFilter_, 0);
    filter->setTerminalFilter(filter->lookupFilter_);
    // Connected before processImage, so that the filter is already a target when the table is
    // sent.
    filter->lookupImageSource_->addTarget(filter->lookupFilter_, 1);
    filter->lookupImageSource_->processImage();
    return filter;
}

void LookupIntensityFilter::changeFilterIntensity(double intensity) {
    if (!std::isnan(intensity)) lookupFilter_->setIntensity(intensity);
}

bool LookupIntensityFilter::hasUsableLookupImage() const {
    const auto& table = lookupImageSource_->picture();
    return table && table->pixelWidth() == 512 && table->pixelHeight() == 512;
}

graphics::ImagePtr LookupIntensityFilter::imageByFilteringImage(const graphics::ImagePtr& picture) {
    // The lookup filter is passed as both ends of the chain because it is the group's only stage.
    return imaging::filterStillThrough(lookupFilter_, *lookupFilter_, picture);
}

}  // namespace velta
