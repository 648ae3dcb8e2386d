#include "platform/ui/Button.h"

#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextRenderer.h"

namespace ui {

using foundation::EdgeInsets;
using foundation::Rect;
using foundation::Size;
using graphics::AttributedString;

namespace {

Rect inset(const Rect& r, const EdgeInsets& e) {
    return {r.origin.x + e.left, r.origin.y + e.top, r.size.width - e.left - e.right, r.size.height - e.top - e.bottom};
}

}  // namespace

template <typename Get>
auto Button::lookup(unsigned state, Get get) const -> decltype(get(Content{})) {
    std::vector<unsigned> order{state};
    if ((state & StateSelected) && (state & StateHighlighted)) order.push_back(StateSelected);
    order.push_back(StateNormal);
    for (unsigned s : order) {
        auto it = content_.find(s);
        if (it == content_.end()) continue;
        auto value = get(it->second);
        if (value) return value;
    }
    return {};
}

void Button::setTitle(const std::string& title, unsigned state) {
    content_[state].title = title;
    setNeedsDisplay();
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    content_[state].attributedTitle = std::move(title);
    setNeedsDisplay();
}

void Button::setTitleColor(graphics::Color color, unsigned state) {
    content_[state].titleColor = color;
    setNeedsDisplay();
}

void Button::setImage(graphics::ImagePtr image, unsigned state) {
    content_[state].image = std::move(image);
    setNeedsDisplay();
}

void Button::setBackgroundImage(graphics::ImagePtr image, unsigned state) {
    content_[state].backgroundImage = std::move(image);
    setNeedsDisplay();
}

std::string Button::titleForState(unsigned state) const {
    if (auto a = attributedTitleForState(state)) return a->text();
    return lookup(state, [](const Content& c) { return c.title; }).value_or("");
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    return lookup(state, [](const Content& c) { return c.attributedTitle; });
}

graphics::Color Button::titleColorForState(unsigned state) const {
    return lookup(state, [](const Content& c) { return c.titleColor; }).value_or(graphics::Color::whiteColor());
}

graphics::ImagePtr Button::imageForState(unsigned state) const {
    return lookup(state, [](const Content& c) { return c.image; });
}

graphics::ImagePtr Button::backgroundImageForState(unsigned state) const {
    return lookup(state, [](const Content& c) { return c.backgroundImage; });
}

AttributedString Button::displayedTitle() const {
    unsigned s = state();
    if (auto a = attributedTitleForState(s)) return *a;
    graphics::ParagraphStyle style;
    style.wraps = false;
    return AttributedString(titleForState(s), graphics::TextAttributes(font_, titleColorForState(s)), style);
}

Size Button::contentSize(Size* imageSize, Size* titleSize) const {
    auto image = currentImage();
    *imageSize = image ? image->size() : Size{};
    AttributedString title = displayedTitle();
    *titleSize = title.length() > 0 ? graphics::TextLayout::measure(title, {0, 0}) : Size{};
    return {imageSize->width + titleSize->width, std::fmax(imageSize->height, titleSize->height)};
}

Rect Button::imageRect() const {
    Size image, title;
    Size total = contentSize(&image, &title);
    Rect content = inset(bounds(), contentInsets_);
    double x = content.minX();
    switch (horizontal_) {
        case ContentHorizontalAlignment::Center: x += (content.width() - total.width) / 2; break;
        case ContentHorizontalAlignment::Right: x = content.maxX() - total.width; break;
        case ContentHorizontalAlignment::Left: case ContentHorizontalAlignment::Fill: break;
    }
    Rect r{x, content.midY() - image.height / 2, image.width, image.height};
    return inset(r, imageInsets_);
}

Rect Button::titleRect() const {
    Size image, title;
    contentSize(&image, &title);
    Rect imageAt = imageRect();
    // The title follows the image (before the image's own insets moved it).
    double x = imageAt.minX() - imageInsets_.left + image.width + imageInsets_.right;
    Rect content = inset(bounds(), contentInsets_);
    double width = horizontal_ == ContentHorizontalAlignment::Fill ? content.maxX() - x : title.width;
    Rect r{x, content.midY() - title.height / 2, width, title.height};
    return inset(r, titleInsets_);
}

Size Button::sizeThatFits(Size) const {
    Size image, title;
    Size total = contentSize(&image, &title);
    double w = total.width + contentInsets_.left + contentInsets_.right;
    double h = total.height + contentInsets_.top + contentInsets_.bottom;
    if (auto bg = backgroundImageForState(state())) {
        w = std::fmax(w, bg->size().width);
        h = std::fmax(h, bg->size().height);
    }
    return {std::ceil(w), std::ceil(h)};
}

void Button::draw(graphics::Context& context, const Rect&) {
    unsigned s = state();
    if (auto bg = backgroundImageForState(s)) context.drawImage(*bg, bounds());
    if (auto image = imageForState(s)) context.drawImage(*image, imageRect());
    AttributedString title = displayedTitle();
    if (title.length() == 0) return;
    graphics::TextDrawOptions options;
    options.centreVertically = true;
    graphics::TextRenderer::draw(context, title, titleRect(), options);
}

}  // namespace ui
