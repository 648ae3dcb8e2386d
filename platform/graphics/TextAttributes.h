#pragma once
// The styles of attributed text: per-range character attributes and the
// paragraph style of a whole text.
//
// Units are points. Kerning is added after every character (negative values
// tighten). Outline width follows the platform's text-stroke convention: a
// percentage of the font's point size; positive strokes the glyph outlines
// only (hollow letters), negative strokes and fills them, zero draws no
// outline. Shadow offsets grow right and down in the text's own space, so a
// turned text turns its shadow with it; the blur is a Gaussian of
// sigma = blur / 2 ("feather" is a blur of 5 at zero offset).

#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace graphics {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct TextShadow {
    Color color = Color::rgba(0, 0, 0, 1.0 / 3.0);
    foundation::Size offset;
    double blur = 0;
    bool operator==(const TextShadow&) const = default;
};

struct TextOutline {
    Color color = Color::black();
    double width = 0;  // percent of the point size; < 0 stroke and fill, > 0 stroke only
    bool operator==(const TextOutline&) const = default;
    bool strokes() const { return width != 0; }
    bool fills() const { return width <= 0; }
};

struct TextAttributes {
    TextAttributes() = default;
    explicit TextAttributes(Font f, Color c = Color::black()) : font(std::move(f)), color(c) {}

    Font font;
    Color color = Color::black();
    double kerning = 0;
    std::optional<TextShadow> shadow;
    TextOutline outline;
    std::string link;  // an address kept with the text; empty for none
    bool operator==(const TextAttributes&) const = default;
};

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Left;
    double lineSpacing = 0;  // points between lines; negative values pull lines together
    bool wraps = true;       // wrap at word boundaries (breaking words longer than a line)
    bool operator==(const ParagraphStyle&) const = default;
};

}  // namespace graphics
