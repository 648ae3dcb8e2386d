#pragma once
// The colour filter of every editor and of the video export: a pipeline
// stage that recolours each frame through a lookup picture and mixes the
// result with the frame by an intensity (imaging::LookupFilter does the
// lookup; see its header for the table layout and formula):
//   rgb' = mix(rgb, looked-up rgb, intensity), alpha kept;
// intensity 0..1 (0 leaves frames unchanged, 1 applies the lookup fully).
//
// It is a group of one lookup filter whose second input is the lookup
// picture, sent once at creation so the table is ready before the first
// frame. Chain it like any filter (a picture or movie source in front, a
// view or movie writer behind) or filter one still with
// imageByFilteringImage. A lookup picture that is not 512 x 512 is refused
// by the lookup filter with a log line, and frames pass unchanged;
// hasUsableLookupImage() tells callers so in advance.

#include <memory>

#include "platform/graphics/Image.h"
#include "platform/imaging/FilterGroup.h"
#include "platform/imaging/LookupFilter.h"
#include "platform/imaging/PictureSource.h"

namespace velta {

class LookupIntensityFilter : public imaging::FilterGroup {
public:
    // nullptr without a lookup picture.
    static std::shared_ptr<LookupIntensityFilter> initWithImage(graphics::ImagePtr lookupImage, double intensity);

    // Takes effect from the next frame. A value that is not a number is ignored.
    void changeFilterIntensity(double intensity);
    double intensity() const { return lookupFilter_->intensity(); }
    bool hasUsableLookupImage() const;

    // `picture` through this filter alone, as a new picture (nullptr without one).
    graphics::ImagePtr imageByFilteringImage(const graphics::ImagePtr& picture);

    const std::shared_ptr<imaging::PictureSource>& lookupImageSource() const { return lookupImageSource_; }
    const std::shared_ptr<imaging::LookupFilter>& lookupFilter() const { return lookupFilter_; }

private:
    std::shared_ptr<imaging::PictureSource> lookupImageSource_;
    std::shared_ptr<imaging::LookupFilter> lookupFilter_;
};

}  // namespace velta
