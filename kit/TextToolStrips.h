#pragma once
// What the editors' text tools share: the cells of the text menu, the font
// pack and font strips, the colour strip and the favourites strip, and the
// rules of the one slider the colour tools share.
//
// Text menu tools by row: 0 keyboard, 1 font, 2 alignment, 3 text colour,
// 4 shadow, 5 outline, 6 background, 7 favourite.
//
// Shared slider, per tool (minimum, maximum, value, default):
//   2  1, 20, the text's character spacing, 1   -> setCharacterSpacing
//   3  0, 1, the text's opacity, 0               -> setTextOpacity
//   4  -5, 5, the shadow offset's width, 0       -> setShadowOffset(v, v)
//   5  0, 5, 2.5, 0 (the outline is set to 2.5)  -> setTextOutlineWidth
//   6  0, 1, 0.5, 0 (the background opacity 0.5) -> setTextBackgroundOpacity
// other tools leave the slider and the text alone.
//
// Colour strip: `colors` is "clear" followed by the app palette. The text
// colour tool shows the palette alone, "C0", "C1" ...; the shadow, outline
// and background tools show "CLEAR" (the "None" picture in black) and then
// "C0" ... The highlighted row is black with a white title, the others
// white with a black title.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/KeyboardTopCollectionViewCell.h"
#include "kit/TextFavourite.h"
#include "model/EditFeatures.h"
#include "platform/graphics/Color.h"

namespace velta::texttool {

constexpr int kKeyboard = 0, kFont = 1, kAlignment = 2, kTextColor = 3, kShadow = 4, kOutline = 5, kBackground = 6,
              kFavourite = 7;

// The eight tools of the text menu, in order; the font tool's icon is the
// editor's own.
EditFeatures::List keyboardMenu(const char* fontIcon);

struct SliderSetting {
    double minimum = 0, maximum = 1, value = 0, defaultValue = 0;
};
// The shared slider's setting for `tool` and what choosing the tool does
// to `label` at once (outline 2.5, background opacity 0.5). Nothing for
// tools without the shared slider.
std::optional<SliderSetting> chooseSliderTool(int tool, FeaturedLabel* label);
// The shared slider's value going to the text for `tool`.
void applySliderValue(int tool, FeaturedLabel& label, double value);

// Number of cells of the colour strip for `tool`.
size_t colourCount(int tool, const std::vector<graphics::Color>& colors);
// Applies a tap on colour `row` of `tool` to `label` (when there is one);
// false when the row is outside the strip.
bool applyColour(int tool, size_t row, const std::vector<graphics::Color>& colors, FeaturedLabel* label);

void styleMenuCell(EditItemsCollectionViewCell& cell, const EditFeatures& item, bool chosen);
void styleFontPackCell(KeyboardTopCollectionViewCell& cell, const std::string& pack, bool chosen);
void styleFontCell(KeyboardTopCollectionViewCell& cell, const std::string& font, bool chosen);
void styleColourCell(FilterCollectionViewCell& cell, int tool, size_t row, const std::vector<graphics::Color>& colors,
                     bool chosen);
// A favourite's thumbnail with a delete button (tag 1) that calls onDelete.
void styleFavouriteCell(FilterCollectionViewCell& cell, const TextFavouritePtr& favourite, size_t row,
                        std::function<void()> onDelete);
// A chip's width for a name: max(measured + pad, 60).
double chipWidth(const std::string& text, const graphics::Font& font, double pad);

}  // namespace velta::texttool
