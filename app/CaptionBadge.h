#pragma once
// The caption badge the share screen shows: a text in white on black at
// alpha 0.2, 5 points of inset on every side and 5-point rounded corners,
// made 10 points wider than it needs; at the screen's scale.

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"

namespace velta {

class CaptionBadge {
public:
    // The badge's size in points for the text.
    static foundation::Size badgeSize(const std::string& text, const graphics::Font& font);
    // The empty picture (0 x 0) for an empty text.
    static graphics::ImagePtr roundedCornerImageForText(const std::string& text, const graphics::Font& font);
};

}  // namespace velta
