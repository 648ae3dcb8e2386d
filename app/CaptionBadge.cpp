/*
 * Sizes a badge to its caption and draws it into a bitmap of that size. badgeSize measures the
 * text with the same font that roundedCornerImageForText draws with, so the two must keep matching
 * text attributes or the caption may no longer fit.
 */
#include "app/CaptionBadge.h"

#include <cmath>

#include "platform/foundation/Device.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextRenderer.h"

namespace velta {

namespace {

constexpr double kInset = 5;
constexpr double kCornerRadius = 5;
constexpr double kExtraWidth = 10;

graphics::AttributedString badgeText(const std::string& text, const graphics::Font& font) {
    return graphics::AttributedString(text, graphics::TextAttributes(font, graphics::Color::whiteColor()));
}

}  // namespace

foundation::Size CaptionBadge::badgeSize(const std::string& text, const graphics::Font& font) {
    auto fitted = graphics::TextLayout::measure(badgeText(text, font), {100000, 100000});
    // Rounding up keeps the fitted text from losing a fraction of a point. Text measuring 80.3 x
    // 15.2 gives 81 + 10 + 10 = 101 by 16 + 10 = 26.
    return {std::ceil(fitted.width) + 2 * kInset + kExtraWidth, std::ceil(fitted.height) + 2 * kInset};
}

graphics::ImagePtr CaptionBadge::roundedCornerImageForText(const std::string& text, const graphics::Font& font) {
    if (text.empty()) return graphics::Image::empty();
    auto size = badgeSize(text, font);
    auto context = graphics::Context::create(size, foundation::Device::current().scale);
    // A null result means that no context could be made, unlike the empty picture above.
    if (!context) return nullptr;
    graphics::Path shape;
    shape.addRoundedRect({0, 0, size.width, size.height}, kCornerRadius);
    context->setFillColor(graphics::Color::rgba(0, 0, 0, 0.2));
    context->fillPath(shape);
    graphics::TextDrawOptions options;
    options.centreVertically = true;
    graphics::ParagraphStyle paragraph;
    paragraph.alignment = graphics::TextAlignment::Center;
    graphics::AttributedString drawn(text, graphics::TextAttributes(font, graphics::Color::whiteColor()), paragraph);
    // The box is 10 points wider than the rounded text, and centring splits that evenly.
    graphics::TextRenderer::draw(*context, drawn, {kInset, kInset, size.width - 2 * kInset, size.height - 2 * kInset},
                                 options);
    return context->makeImage();
}

}  // namespace velta
