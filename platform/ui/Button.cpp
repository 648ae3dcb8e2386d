/*
 * Lays out and paints a button's image and title side by side over a background image, each looked
 * up for the control's state. contentSize() gets the title's text, wrap width and size from
 * layoutTitle(), placeImage() then puts the pair in the content rect, and placeTitle() sets the
 * title after the image. Drawing and the rect and size queries share this measuring. Nothing is
 * cached, so the setters just store a value and ask for a redraw.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/TextEditing.h"

namespace ui {

using foundation::EdgeInsets;
using foundation::Rect;
using foundation::Size;
using graphics::AttributedString;
using graphics::TextLayout;

namespace {

Rect inset(const Rect& r, const EdgeInsets& e) {
    return {r.origin.x + e.left, r.origin.y + e.top, r.size.width - e.left - e.right, r.size.height - e.top - e.bottom};
}

// The first `lines` lines of a text laid out at `width`, without the break
// that ended the last of them (so it ends no earlier and no later).
AttributedString firstLines(const AttributedString& text, double width, int lines) {
    TextLayout layout(text, width);
    if (lines <= 0 || layout.lineCount() <= lines) return text;
    const std::string& chars = text.text();
    // This is where the first dropped line begins. For "ab\r\ncd" cut to one line, the steps below
    // go back over \n and then \r, which leaves "ab".
    size_t end = layout.lineStart(lines);
    if (end > 0 && chars[end - 1] == '\n') {
        --end;
        if (end > 0 && chars[end - 1] == '\r') --end;
    } else {
        while (end > 0 && (chars[end - 1] == ' ' || chars[end - 1] == '\t')) --end;
    }
    return textedit::substring(text, {0, end});
}

// The share of the spare width that goes to the left of the lines.
double alignmentFactor(graphics::TextAlignment alignment) {
    switch (alignment) {
        case graphics::TextAlignment::Center: return 0.5;
        case graphics::TextAlignment::Right: return 1;
        case graphics::TextAlignment::Left: break;
    }
    return 0;
}

}  // namespace

// Each property falls back by itself: a highlighted entry holding only a colour still takes its
// title from the normal state. An unset optional or a null image is passed over like a missing
// entry, and the result is empty when no state has a value.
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

void Button::setTitleNumberOfLines(int lines) {
    titleLines_ = std::max(lines, 0);
    setNeedsDisplay();
}

void Button::setTitleTextAlignment(graphics::TextAlignment alignment) {
    titleAlignment_ = alignment;
    setNeedsDisplay();
}

// An empty string still counts as set, so it hides the normal state's plain title instead of
// falling back to it.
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
    // An attributed title found at any step of the fallback wins over plain ones: one set for the
    // normal state hides a plain title set for the highlighted state.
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
    bool wraps = titleLines_ != 1;
    // The lookup returns a copy, so turning wrapping on here leaves the stored title untouched.
    if (auto a = attributedTitleForState(s)) {
        if (wraps) {
            graphics::ParagraphStyle style = a->paragraphStyle();
            style.wraps = true;
            a->setParagraphStyle(style);
        }
        return *a;
    }
    graphics::ParagraphStyle style;
    style.alignment = titleAlignment_;
    style.wraps = wraps;
    return AttributedString(titleForState(s), graphics::TextAttributes(font_, titleColorForState(s)), style);
}

Button::TitleLayout Button::layoutTitle(double contentWidth, Size imageSize) const {
    TitleLayout title{displayedTitle(), 0, {}};
    if (title.text.length() == 0) return title;
    if (titleLines_ == 1) {
        title.size = TextLayout::measure(title.text, {0, 0});
        return title;
    }
    // A content width of 0 (nothing to fit in) leaves the title unwrapped.
    if (contentWidth > 0) {
        // The image and both sets of insets come off first: a content width of 200 with an image
        // 24 wide and a left title inset of 8 leaves 168. The floor of 1 matters because a width
        // of 0 would mean no wrapping.
        double taken = imageSize.width + imageInsets_.left + imageInsets_.right + titleInsets_.left +
                       titleInsets_.right;
        title.wrapWidth = std::fmax(1, contentWidth - taken);
    }
    title.text = firstLines(title.text, title.wrapWidth, titleLines_);
    title.size = TextLayout(title.text, title.wrapWidth).size();
    return title;
}

// Widths add up and the larger height counts: a 24 by 24 image and a 60 by 18 title give 84 by 24.
// The image and title insets are not part of this total.
Size Button::contentSize(double contentWidth, Size* imageSize, TitleLayout* title) const {
    auto image = currentImage();
    *imageSize = image ? image->size() : Size{};
    *title = layoutTitle(contentWidth, *imageSize);
    return {imageSize->width + title->size.width, std::fmax(imageSize->height, title->size.height)};
}

Rect Button::contentRect() const { return inset(bounds(), contentInsets_); }

Rect Button::placeImage(Size total, Size image) const {
    Rect content = contentRect();
    double x = content.minX();
    // The pair is aligned as one block: a total of 60 in a content width of 100 starts 20 in when
    // centred and 40 in when right aligned.
    switch (horizontal_) {
        case ContentHorizontalAlignment::Center: x += (content.width() - total.width) / 2; break;
        case ContentHorizontalAlignment::Right: x = content.maxX() - total.width; break;
        case ContentHorizontalAlignment::Left: case ContentHorizontalAlignment::Fill: break;
    }
    Rect r{x, content.midY() - image.height / 2, image.width, image.height};
    return inset(r, imageInsets_);
}

Rect Button::placeTitle(const Rect& imageAt, Size image, Size title) const {
    // The title follows the image (before the image's own insets moved it).
    double x = imageAt.minX() - imageInsets_.left + image.width + imageInsets_.right;
    Rect content = contentRect();
    // With Fill the title's box runs on to the content's right edge, which gives its alignment
    // room to show; otherwise it is as wide as the text.
    double width = horizontal_ == ContentHorizontalAlignment::Fill ? content.maxX() - x : title.width;
    Rect r{x, content.midY() - title.height / 2, width, title.height};
    return inset(r, titleInsets_);
}

Rect Button::imageRect() const {
    Size image;
    TitleLayout title;
    Size total = contentSize(contentRect().width(), &image, &title);
    return placeImage(total, image);
}

Rect Button::titleRect() const {
    Size image;
    TitleLayout title;
    Size total = contentSize(contentRect().width(), &image, &title);
    return placeTitle(placeImage(total, image), image, title.size);
}

Size Button::sizeThatFits(Size size) const {
    // A width of 0 or less sets no limit, so the title is measured unwrapped; the height passed in
    // is not used.
    double contentWidth = size.width > 0 ? size.width - contentInsets_.left - contentInsets_.right : 0;
    Size image;
    TitleLayout title;
    Size total = contentSize(contentWidth, &image, &title);
    double w = total.width + contentInsets_.left + contentInsets_.right;
    double h = total.height + contentInsets_.top + contentInsets_.bottom;
    // The background image sets a minimum size, without the content insets. The result is then
    // rounded up, so 81.2 becomes 82.
    if (auto bg = backgroundImageForState(state())) {
        w = std::fmax(w, bg->size().width);
        h = std::fmax(h, bg->size().height);
    }
    return {std::ceil(w), std::ceil(h)};
}

void Button::draw(graphics::Context& context, const Rect&) {
    unsigned s = state();
    if (auto bg = backgroundImageForState(s)) context.drawImage(*bg, bounds());
    Size imageSize;
    TitleLayout title;
    Size total = contentSize(contentRect().width(), &imageSize, &title);
    Rect imageAt = placeImage(total, imageSize);
    if (auto image = imageForState(s)) {
        if (image->isTemplate()) context.drawTemplateImage(*image, imageAt, tint_);
        else context.drawImage(*image, imageAt);
    }
    // The image is already drawn by now, so an image-only button ends here.
    if (title.text.length() == 0) return;
    Rect titleAt = placeTitle(imageAt, imageSize, title.size);
    if (titleLines_ != 1) {
        drawWrappedTitle(context, title, titleAt);
        return;
    }
    graphics::TextDrawOptions options;
    options.centreVertically = true;
    graphics::TextRenderer::draw(context, title.text, titleAt, options);
}

// Draws the layout that was measured (not one redone for titleRect's width,
// which could break differently), its lines' box aligned within `at` as the
// paragraph says and centred vertically.
void Button::drawWrappedTitle(graphics::Context& context, const TitleLayout& title, const Rect& at) const {
    TextLayout layout(title.text, title.wrapWidth);
    Rect lines = layout.bounds();
    double factor = alignmentFactor(title.text.paragraphStyle().alignment);
    foundation::Point origin{at.minX() + (at.width() - lines.width()) * factor - lines.minX(),
                             at.midY() - lines.height() / 2 - lines.minY()};
    graphics::TextRenderer::draw(context, layout, origin);
}

}  // namespace ui
