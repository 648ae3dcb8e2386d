#pragma once
// A saved text style (a favourite): the text, its whole style and a
// thumbnail. Every field is archived under its own name, the text under
// "Text"; doubles as 32-bit floats, the shadow offset as the platform's size
// string. A missing key decodes as 0, NO or nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"

namespace velta {

class TextFavourite : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "TextFavourite";

    std::optional<std::string> text;
    double finalWidth = 0;
    double TextOpacity = 0;
    double TextSpacing = 0;
    double TextLineSpacing = 0;
    foundation::Size TextShadowOffset;
    double TextOutlineWidth = 0;
    double TextBackgroundOpacity = 0;
    std::optional<graphics::Color> TextColor;
    std::optional<graphics::Color> TextShadowColor;
    std::optional<graphics::Color> TextOutlineColor;
    std::optional<graphics::Color> TextBackgroundColor;
    std::optional<graphics::Font> TextFont;
    int64_t TextAlignment = 0;
    graphics::ImagePtr thumb;
    bool isMeme = false;
    bool isFeatherEnable = false;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

using TextFavouritePtr = std::shared_ptr<TextFavourite>;

}  // namespace velta
