/*
 * Lays out a layer's attributed text and paints it in a view padded for its effects. show() has to
 * come first: it builds the layout and sets the frame, and draw() paints that stored layout, or
 * nothing before then. Both use the same `pad_`, one to push the frame outwards and the other to
 * bring the text back onto its rectangle.
 */
#include "kit/FeaturedTextDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextRenderer.h"

namespace velta {

FeaturedTextDrawing::FeaturedTextDrawing() { setUserInteractionEnabled(false); }

double FeaturedTextDrawing::overhang(const graphics::AttributedString& text) {
    double reach = 0;
    for (const auto& run : text.runs()) {
        const auto& a = run.attributes;
        const double size = a.font.pointSize();
        // Glyph ink past the line box (swashes, italics), half the outline
        // stroke, and a shadow's offset plus three sigmas of its blur.
        double r = 0.25 * size + std::fabs(a.outline.width) / 100 * size / 2;
        // For a 40-point run with outline width 5, r is 10 + 1 = 11. A shadow offset of (3, 4)
        // with blur 6 adds 4 + 9, making 24, and the result is 26.
        if (a.shadow)
            r += std::max(std::fabs(a.shadow->offset.width), std::fabs(a.shadow->offset.height)) +
                 1.5 * a.shadow->blur;
        // The run that reaches furthest sets the padding for all sides.
        reach = std::max(reach, r);
    }
    return std::ceil(reach + 2);
}

void FeaturedTextDrawing::show(const graphics::AttributedString& text, const foundation::Rect& textFrame) {
    layout_ = std::make_unique<graphics::TextLayout>(text, textFrame.width());
    pad_ = overhang(text);
    setFrame({textFrame.minX() - pad_, textFrame.minY() - pad_, textFrame.width() + 2 * pad_,
              textFrame.height() + 2 * pad_});
    setNeedsDisplay();
}

void FeaturedTextDrawing::draw(graphics::Context& context, const foundation::Rect&) {
    if (!layout_) return;
    graphics::TextDrawOptions options;
    options.shadowCache = &shadows_;
    graphics::TextRenderer::draw(context, *layout_, {bounds().minX() + pad_, bounds().minY() + pad_}, options);
}

}  // namespace velta
