#pragma once
// The editing compositions of the single video tools (crop, trim, cut,
// speed): what of the source plays when, how its picture stands in the
// frame and the render size. The share screen exports them.
//
// Every tool shows the source upright (VideoOrientation): a quarter turn
// either way or a half turn comes out upright at the frame's top-left
// corner, never on its side or upside down.
//
//   crop   [0, D] of every track; upright, then shifted by the rectangle's
//          origin; render size = the rectangle (in displayed pixels).
//   trim   [0, D] of every track, the export limited to [start, end];
//          render size = the displayed size.
//   cut    [0, start] then [end, D] joined at start; the displayed size.
//   speed  [0, D] played over D / speed (sound too); the displayed size.
//
// Each planner refuses what cannot give a movie (no video track, an empty
// or outside range, a crop of no area, a speed that is not above 0) with a
// reason, and builds nothing then.

#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/media/Asset.h"
#include "platform/media/Composition.h"
#include "platform/media/VideoComposition.h"

namespace velta {

struct ToolExportPlan {
    media::CompositionPtr composition;
    media::VideoCompositionPtr videoComposition;
    media::TimeRange timeRange = media::TimeRange::invalid();  // invalid: the whole composition
    bool overlay = false;  // the screen burns its layers and watermark in
};

namespace SingleToolExport {

std::optional<ToolExportPlan> crop(const media::Asset& source, foundation::Rect cropRect, std::string* error);
std::optional<ToolExportPlan> trim(const media::Asset& source, media::Time start, media::Time end, std::string* error);
std::optional<ToolExportPlan> cut(const media::Asset& source, media::Time start, media::Time end, std::string* error);
std::optional<ToolExportPlan> speed(const media::Asset& source, double speed, std::string* error);

}  // namespace SingleToolExport

}  // namespace velta
