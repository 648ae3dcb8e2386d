#include "kit/DynamicFontSize.h"

#include <algorithm>
#include <cmath>

#include "kit/InkleDrawingLabelView.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/TextField.h"

namespace velta::DynamicFontSize {

using foundation::Size;

namespace {

constexpr int kLargestTried = 101, kSmallestTried = 10;
constexpr double kSmallestSide = 50;
constexpr double kNoHeightLimit = 9999;

Size measure(const std::string& text, const graphics::Font& font, double wrapWidth) {
    return graphics::TextLayout::measure(graphics::AttributedString(text, graphics::TextAttributes(font)),
                                         {wrapWidth, kNoHeightLimit});
}

}  // namespace

std::string measuredText(const ui::TextField& field) {
    if (field.text().empty() && !field.placeholder().empty()) return field.placeholder();
    return field.text();
}

std::optional<double> fontSizeToFillRect(const std::string& text, const graphics::Font& face, Size box) {
    // A box no wider than the margins still wraps (at the minimum width):
    // a width of 0 or less would measure the text on one unbounded line.
    const double wrapWidth = std::max(box.width - kMargin, kMinimumWrapWidth);
    for (int n = kLargestTried; n >= kSmallestTried; --n) {
        if (measure(text, face.withSize(n), wrapWidth).height <= box.height) return n - 1;
    }
    return std::nullopt;
}

Size sizeToFillContents(const std::string& text, const graphics::Font& font, Size fieldSize) {
    Size measured = measure(text, font, 0);
    // Measured within the field's height less the margins: a text of more
    // lines than that holds grows the box no taller.
    measured.height = std::min(measured.height, std::max(fieldSize.height - kMargin, 0.0));
    double w = std::ceil(static_cast<float>(measured.width)) + kMargin;
    if (w < kSmallestSide) w = fieldSize.width;
    const double h = std::max(std::ceil(static_cast<float>(measured.height)) + kMargin, kSmallestSide);
    return {w + kMargin, h};
}

void adjustsFontSizeToFillRect(ui::TextField& field, const foundation::Rect& rect) {
    auto* label = dynamic_cast<InkleDrawingLabelView*>(field.superview());
    if (!label) return;
    if (auto size = fontSizeToFillRect(measuredText(field), field.font(), rect.size)) label->setFontSize(*size);
}

void adjustsWidthToFillItsContents(ui::TextField& field) {
    auto* label = dynamic_cast<InkleDrawingLabelView*>(field.superview());
    if (!label) return;
    const Size size = sizeToFillContents(measuredText(field), field.font(), field.bounds().size);
    const foundation::Rect bounds = label->bounds();
    label->setBounds({bounds.origin, size});
}

}  // namespace velta::DynamicFontSize
