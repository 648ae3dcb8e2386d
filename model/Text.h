#pragma once
// The saved form of one text layer of a canvas. The text itself is archived
// under the key "Text"; the shadow offset as the platform's size string.
// The line spacing ("TextLineSpacing", a 32-bit float) came later: archives
// written before it read 0.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace velta {

class Text : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "Text";

    std::optional<std::string> text;
    double finalWidth = 0;  // fixed wrapping width; 0 = free width
    double TextOpacity = 0;
    double TextSpacing = 0;
    foundation::Size TextShadowOffset;
    double TextOutlineWidth = 0;
    double TextBackgroundOpacity = 0;
    std::optional<graphics::Color> TextColor;
    std::optional<graphics::Color> TextShadowColor;
    std::optional<graphics::Color> TextOutlineColor;
    std::optional<graphics::Color> TextBackgroundColor;
    std::optional<graphics::Font> TextFont;
    int64_t TextAlignment = 0;
    foundation::Rect TextFrame;
    foundation::Rect TextBound;
    foundation::Point TextCenter;
    foundation::AffineTransform TextTransform{0, 0, 0, 0, 0, 0};
    bool isMeme = false;
    bool isFeatherEnable = false;
    uint64_t tag = 0;
    double TextLineSpacing = 0;  // extra points between lines

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
