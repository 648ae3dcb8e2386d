#include "app/MaskLabel.h"

#include <algorithm>

#include "platform/graphics/TextRenderer.h"

namespace velta {

MaskLabel::MaskLabel(foundation::Rect frame) : ui::Label(frame) {
    setBorderColor(graphics::Color::clear());  // no colour given: none shows
    setUp();
}

void MaskLabel::setUp() {
    if (backgroundColor()) original_ = backgroundColor();
    setBackgroundColor(graphics::Color::clear());
    setCornerRadius(cornerRadius());
    setBorderWidth(borderWidth());
}

void MaskLabel::draw(graphics::Context& context, const foundation::Rect&) {
    foundation::Rect r = bounds();
    graphics::TextDrawOptions options;
    options.centreVertically = true;
    if (!original_) {
        const auto& in = textInsets;
        foundation::Rect inner{r.minX() + in.left, r.minY() + in.top, std::max(0.0, r.width() - in.left - in.right),
                               std::max(0.0, r.height() - in.top - in.bottom)};
        graphics::TextRenderer::draw(context, displayedText(inner.width()), inner, options);
        return;
    }
    // The block and the cleared glyphs are made as one picture before it is
    // laid over what is behind, so nothing beneath the label is cleared.
    options.knockOut = true;
    options.background.color = *original_;
    options.background.fillsRect = true;
    graphics::TextRenderer::draw(context, displayedText(r.width()), r, options);
}

}  // namespace velta
