#pragma once
// The style a text layer and a saved text style share, with the keys both
// archive it under: the text under "Text", doubles as 32-bit floats, the
// shadow offset as the platform's size string. A missing key decodes as 0,
// NO or nothing, so archives written before "TextLineSpacing" read 0.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace velta {

struct TextStyle {
    std::optional<std::string> text;
    double finalWidth = 0;  // fixed wrapping width; 0 = free width
    double TextOpacity = 0;
    double TextSpacing = 0;
    double TextLineSpacing = 0;  // extra points between lines
    foundation::Size TextShadowOffset;
    double TextOutlineWidth = 0;
    double TextBackgroundOpacity = 0;
    std::optional<graphics::Color> TextColor;
    std::optional<graphics::Color> TextShadowColor;
    std::optional<graphics::Color> TextOutlineColor;
    std::optional<graphics::Color> TextBackgroundColor;
    std::optional<graphics::Font> TextFont;
    int64_t TextAlignment = 0;
    bool isMeme = false;
    bool isFeatherEnable = false;

    void encodeStyle(foundation::KeyedArchiver& coder) const;
    void decodeStyle(foundation::KeyedUnarchiver& coder);
};

}  // namespace velta
