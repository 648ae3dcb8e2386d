#pragma once
// The video editor's ten live adjustment filters, in chain order:
// brightness, contrast, sharpen, highlights, shadows, saturation,
// exposure, sepia, warmth (temperature) and tint. The clip's preview and
// its blurred background copy each run a set; the export runs the same.

#include <cstddef>
#include <memory>
#include <vector>

#include "kit/PhotoAdjustments.h"
#include "platform/imaging/Filter.h"

namespace velta {

// The ten filters set to `values`, each linked to the next.
std::vector<std::shared_ptr<imaging::Filter>> videoAdjustmentFilters(const PhotoAdjustments& values);
// Sets the value of the filter at `position` (0..9) of such a chain.
void setVideoAdjustment(imaging::Filter& filter, size_t position, double value);

}  // namespace velta
