#pragma once
// Where a controller presented in the popover style points: a rectangle in
// a source view's coordinates and the directions its arrow may take. This
// system has no popovers: such a controller presents as a full-screen one,
// and the anchor it was given is recorded, in window coordinates, when it
// is presented.

#include <memory>
#include <optional>

#include "platform/foundation/Geometry.h"

namespace ui {

class View;

enum PopoverArrowDirection : unsigned {
    PopoverArrowUp = 1 << 0,
    PopoverArrowDown = 1 << 1,
    PopoverArrowLeft = 1 << 2,
    PopoverArrowRight = 1 << 3,
    PopoverArrowAny = PopoverArrowUp | PopoverArrowDown | PopoverArrowLeft | PopoverArrowRight,
};

struct PopoverPresentation {
    std::weak_ptr<View> sourceView;
    foundation::Rect sourceRect;
    unsigned permittedArrowDirections = PopoverArrowAny;
    // Set when presented: sourceRect in the window's coordinates (nothing
    // when the source view was gone or not in a window).
    std::optional<foundation::Rect> presentedAnchor;
};

}  // namespace ui
