#pragma once
// The template editor's arithmetic, kept apart from its views so it can be
// checked on its own.
//
// Blend modes: the "Effect" counter n picks mode n mod 19 of normal,
//   multiply, screen, overlay, darken, lighten, colour dodge, colour burn,
//   soft light, hard light, difference, exclusion, hue, saturation, colour,
//   luminosity, XOR, plus darker, plus lighter (a new overlay starts at 2,
//   screen).
// Slider pop-up: value v, default d, range m..M: the end e is m when v < d,
//   else M; the text is "%.0f" of |v - d| / |e - d| x 100, "0" when e = d.
// Menu inset: n items of 58 points, spacing s, width W: each side is
//   max((W - 58 n - s (n - 1)) / 2, s).
// Zoom insets: a photo narrower (shorter) than its slot may move by the
//   whole difference on each side: (dy, dx, dy, dx).
// Placement: zoom = max(slot w / photo w, slot h / photo h) (the photo
//   fills the slot); offset = (max(0, (content w - slot w) / 2),
//   max(0, (content h - slot h) / 2)).
// Render: the long side of the finished picture is quality x 1024 pixels;
//   quality is 1, 2 or 3 (anything else counts as 2).

#include <cstdint>
#include <string>

#include "platform/foundation/Geometry.h"

namespace velta {

class TemplateEditorRules {
public:
    static constexpr int kBlendModeCount = 19;
    static constexpr double kMenuItemWidth = 58, kMenuItemHeight = 95;
    static constexpr double kMinimumZoom = 0.1, kMaximumZoom = 2;

    // The platform blend-mode number (BlendingView's numbering) for the counter.
    static int32_t blendModeFor(uint64_t overlayType);
    static std::string sliderText(double value, double defaultValue, double minimum, double maximum);
    static double menuSideInset(int items, double width, double spacing);
    static foundation::EdgeInsets zoomInsets(foundation::Size slot, foundation::Size content);
    static double fillZoom(foundation::Size slot, foundation::Size photo);
    static foundation::Point centredOffset(foundation::Size slot, foundation::Size content);
    static int64_t clampedQuality(int64_t quality);
    static double renderScale(int64_t quality, foundation::Size canvas);
};

}  // namespace velta
