#pragma once
// Fitting a text field's font to a box and a box to the field's text, for
// the draggable text label (the field's superview). "The text" is the
// field's text, or its placeholder while the text is empty.
//
// Font to a box: for n from 101 down to 10, the text in the field's font
// face at n points, wrapped to the box's width - 24 (never less than
// kMinimumWrapWidth, so a narrow box cannot turn wrapping off), is measured
// with no height limit; the first n whose height is at most the box's height
// gives the label the font size n - 1. When no size down to 10 fits nothing
// changes.
//
// Box to the text: the text measured on one line in the field's font, its
// height limited to the field's height - 24; w = ceil(width) + 24 (32-bit),
// kept at the field's width when below 50; h = ceil(height) + 24, at least 50. The label's bounds become (w + 24) x h,
// their origin kept.

#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Font.h"

namespace ui { class TextField; }

namespace velta::DynamicFontSize {

constexpr double kMargin = 24;
constexpr double kMinimumWrapWidth = 1;

// The text the fitting measures.
std::string measuredText(const ui::TextField& field);

// The font size for `text` in `face`'s font to fill `box`, or none.
std::optional<double> fontSizeToFillRect(const std::string& text, const graphics::Font& face, foundation::Size box);

// The label's bounds size for `text` in `font` inside a field of `fieldSize`.
foundation::Size sizeToFillContents(const std::string& text, const graphics::Font& font, foundation::Size fieldSize);

// The two operations on a field inside a draggable text label (nothing
// happens to a field with another superview).
void adjustsFontSizeToFillRect(ui::TextField& field, const foundation::Rect& rect);
void adjustsWidthToFillItsContents(ui::TextField& field);

}  // namespace velta::DynamicFontSize
