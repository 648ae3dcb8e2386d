#pragma once
// Paints the glyphs of a text layer: the attributed text laid out at the
// width of the layer's text rectangle, with its shadow or glow and outline.
// The view reaches beyond that rectangle on every side by the overhang the
// effects need, so nothing it paints is cut at its edges (a layer's text
// view keeps the exact rectangle of the text). It takes no touches. The
// shadow's blur is kept until the text's shape changes, so a layer that
// moves, turns in place or changes its shadow colour is not blurred again.

#include <memory>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextShadowCache.h"
#include "platform/ui/View.h"

namespace velta {

class FeaturedTextDrawing : public ui::View {
public:
    FeaturedTextDrawing();

    // Shows `text` with its top-left corner at the origin of `textFrame`
    // (superview coordinates), wrapped at its width.
    void show(const graphics::AttributedString& text, const foundation::Rect& textFrame);
    // How far the text's effects may reach beyond its lines, in points.
    static double overhang(const graphics::AttributedString& text);

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    std::unique_ptr<graphics::TextLayout> layout_;
    graphics::TextShadowCache shadows_;
    double pad_ = 0;
};

}  // namespace velta
