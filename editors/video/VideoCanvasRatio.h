#pragma once
// The video editor's twelve canvas shapes and the output size each gives.
//
// Each row is {"name", "image", "ratio"}; "ratio" is the canvas's width /
// height as decimal text, empty for row 0 ("Original": the first clip's
// displayed shape). The layout chooser shows the same rows, some names
// carrying the platform they suit ("9:16 (Story)").
//
// Output size for a row at the resolution setting R (720 or 1080): with r
// the ratio text read in single precision, (r * R, R) when r > 1, else
// (R, R / r); "Original" takes the first clip's displayed size. The sizes
// stay unrounded here; the hand-off to the share screen rounds each side
// in single precision, halves away from zero (720 x 1079.99997 -> 720 x 1080).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/ArchiveForms.h"
#include "platform/foundation/Geometry.h"

namespace velta {

class VideoCanvasRatio {
public:
    static constexpr const char* kLayoutVideoKey = "LayoutVideo";
    static constexpr size_t kOriginalRow = 0;

    // The editor's rows and the chooser's rows (same shapes, other names).
    static const std::vector<RatioRow>& arrayRatio();
    static const std::vector<RatioRow>& chooserRatio();

    // The row for an opener's index (a row past the table means row 0).
    static size_t rowOrOriginal(long row);
    // The first row whose "ratio" text equals `ratio`, if any.
    static std::optional<size_t> rowWithRatio(const std::string& ratio);

    // The canvas multiplier (width / height) for a row; "Original" takes
    // `firstClip`'s shape. Not finite (an empty first clip) gives 1.
    static double canvasMultiplier(size_t row, foundation::Size firstClip);
    // The output size in pixels before rounding.
    static foundation::Size outputSize(size_t row, foundation::Size firstClip, int resolution);
    // The size the share screen renders at: each side rounded.
    static foundation::Size roundedOutput(foundation::Size size);

    // The largest rectangle of `content`'s shape centred in `box`.
    static foundation::Rect fitted(foundation::Size content, foundation::Rect box);
};

}  // namespace velta
