#pragma once
// The arithmetic of the video crop box, kept apart from the screen.
//
// The box lives in the preview (points); the preview shows the whole video
// stretched to its own shape, so one scale s = video width (pixels) /
// preview width (points) serves both axes. The crop rectangle in pixels
// has each side floored and then cut down to a multiple of 8; a rectangle
// under 8 pixels either way is refused (no movie can be made of it).

#include <optional>
#include <string>
#include <vector>

#include "model/ArchiveForms.h"
#include "platform/foundation/Geometry.h"

namespace velta {

struct CropBoxRules {
    static constexpr double kMinimumSide = 90;  // points, for corner drags
    static constexpr double kInsideSlack = 0.1;

    // The 20 presets, {"name", "image", "ratio"}; "ratio" empty for "Custom".
    static const std::vector<RatioRow>& presets();

    // The box in video pixels; nullopt when a side is under 8 pixels.
    static std::optional<foundation::Rect> pixelRect(foundation::Rect box, double previewWidth, double videoWidth);
    // A corner drag of the free box (tags 1 top-left, 2 top-right, 3
    // bottom-right, 4 bottom-left) from `start` by (dx, dy), kept inside
    // `preview` and at least kMinimumSide where the preview allows.
    static foundation::Rect freeCorner(int tag, foundation::Rect start, double dx, double dy, foundation::Size preview);
    // The box moved by (dx, dy), each axis undone on its own when it would
    // leave the preview.
    static foundation::Rect moved(foundation::Rect box, double dx, double dy, foundation::Size preview);
    // Whether `box` lies inside the preview (within the slack).
    static bool inside(foundation::Rect box, foundation::Size preview, double slack = kInsideSlack);
    // The largest box of `ratio` (width / height) centred on `centre` that
    // fits the preview; the free box keeps `current`.
    static foundation::Rect boxForRatio(double ratio, foundation::Rect current, foundation::Size preview);
};

}  // namespace velta
