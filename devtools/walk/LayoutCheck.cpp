#include "devtools/walk/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewRenderer.h"

namespace walk {

namespace {

using foundation::Rect;

constexpr double kSlack = 1;          // points a rounding may put past an edge
constexpr double kLeastContrast = 3;  // text against what is drawn behind it

Rect intersection(const Rect& a, const Rect& b) {
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool shows(const Rect& rect, const Rect& area) {
    auto common = intersection(rect, area);
    return common.width() > kSlack && common.height() > kSlack;
}

bool inside(const Rect& rect, const Rect& area) {
    return rect.minX() >= area.minX() - kSlack && rect.maxX() <= area.maxX() + kSlack &&
           rect.minY() >= area.minY() - kSlack && rect.maxY() <= area.maxY() + kSlack;
}

std::string describe(const ui::View& view) {
    std::string name = view.className();
    std::string text = view.title().empty() ? view.accessibilityLabel() : view.title();
    if (!text.empty()) name += " \"" + text + "\"";
    return name;
}

std::string where(const Rect& r) {
    auto n = [](double v) { return std::to_string(static_cast<long>(std::lround(v))); };
    return "(" + n(r.minX()) + ", " + n(r.minY()) + ", " + n(r.width()) + " x " + n(r.height()) + ")";
}

// A text a view draws: where (in the view's bounds), in what colour, and
// how the view itself cuts it (empty when it does not).
struct DrawnText {
    Rect box;
    graphics::Color color;
    bool outlined = false;  // a shadow or outline keeps it legible on anything
    std::string cut;
};

// A label's text: as wide as the text or the label (a shortened text stays
// inside; a clipped single line runs on), as tall as its lines, centred
// vertically, placed by its alignment.
DrawnText labelText(const ui::Label& label) {
    DrawnText text;
    const Rect b = label.bounds();
    const auto natural = label.sizeThatFits({0, 0});
    const auto fitted = label.sizeThatFits({b.width(), 0});
    const auto mode = label.lineBreakMode();
    const bool runsOn = label.numberOfLines() == 1 && (mode == ui::LineBreakMode::Clipping ||
                                                       mode == ui::LineBreakMode::WordWrapping ||
                                                       mode == ui::LineBreakMode::CharWrapping);
    const double w = runsOn ? natural.width : std::min(fitted.width, b.width());
    const double h = fitted.height;
    if ((runsOn && natural.width > b.width() + kSlack) || (label.clipsToBounds() && h > b.height() + kSlack))
        text.cut = "its text does not fit the label";
    else if (label.numberOfLines() <= 1 && label.displayedText(b.width()).text() != label.text())
        text.cut = "its text is cut short to fit the label";
    double x = b.minX();
    if (label.textAlignment() == graphics::TextAlignment::Center) x = b.midX() - w / 2;
    if (label.textAlignment() == graphics::TextAlignment::Right) x = b.maxX() - w;
    text.box = Rect(x, b.midY() - h / 2, w, h);
    const auto full = label.displayedText(b.width());
    const auto& first = full.runs().empty() ? graphics::TextAttributes(label.font(), label.textColor())
                                            : full.runs().front().attributes;
    text.color = first.color;
    text.outlined = first.shadow.has_value() || first.outline.strokes();
    return text;
}

DrawnText buttonTitle(const ui::Button& button) {
    DrawnText text;
    text.box = button.titleRect();
    text.color = button.titleColorForState(button.state());
    if (auto attributed = button.attributedTitleForState(button.state()); attributed && !attributed->runs().empty()) {
        text.color = attributed->runs().front().attributes.color;
        text.outlined = attributed->runs().front().attributes.shadow.has_value();
    }
    if (!inside(text.box, button.bounds())) text.cut = "its title runs past the button";
    return text;
}

// The picture a view shows, in its bounds; empty when it shows none.
Rect pictureOf(const ui::View& view) {
    if (view.isHidden() || view.alpha() < 0.01) return {};
    if (auto* image = dynamic_cast<const ui::ImageView*>(&view); image && image->image()) {
        const Rect drawn = ui::ImageView::imageRect(image->contentMode(), image->image()->size(), image->bounds());
        return image->clipsToBounds() ? intersection(drawn, image->bounds()) : drawn;
    }
    if (auto* button = dynamic_cast<const ui::Button*>(&view); button && button->currentImage())
        return button->imageRect();
    return {};
}

double luminance(graphics::Color c) {
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

graphics::Color over(graphics::Color top, graphics::Color below) {
    const double a = std::clamp(top.a, 0.0, 1.0);
    return graphics::Color::rgba(top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a),
                                 top.b * a + below.b * (1 - a));
}

// The colours beneath `box` (the view's bounds coordinates), a point
// apart: the view's own background over what lies under it; black where
// nothing is.
std::vector<graphics::Color> coloursBehind(const ui::View& view, const Rect& box) {
    std::vector<graphics::Color> colours;
    const Rect b = view.bounds();
    const Rect part = intersection(box, b);
    auto beneath = ui::snapshotBeneath(view, 1);
    if (!beneath || part.isEmpty()) return colours;
    const int x0 = std::max(0, int(part.minX() - b.minX())), y0 = std::max(0, int(part.minY() - b.minY()));
    const int x1 = std::min(beneath->pixelWidth(), int(std::ceil(part.maxX() - b.minX())));
    const int y1 = std::min(beneath->pixelHeight(), int(std::ceil(part.maxY() - b.minY())));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = beneath->row(y)[x];  // premultiplied: over black as it is
            graphics::Color c = graphics::Color::rgba(((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0);
            if (view.backgroundColor()) c = over(*view.backgroundColor(), c);
            colours.push_back(c);
        }
    return colours;
}

double alphaOnScreen(const ui::View& view) {
    double alpha = 1;
    for (const ui::View* v = &view; v; v = v->superview()) alpha *= v->alpha();
    return alpha;
}

std::string ratioText(double ratio) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", ratio);
    return buffer;
}

class Checker {
public:
    Checker(const ui::Window& window, const ui::View& screen) : window_(window), screen_(screen) {}

    // `area` is what scrolling can bring in, `visible` what shows now.
    void visit(const ui::View& view, Rect area, Rect visible) {
        if (view.isHidden() || view.alpha() < 0.01) return;
        const Rect frame = view.convertRectTo(view.bounds(), &window_);
        if (&view == &screen_ || view.isDescendantOf(&screen_)) check(view, frame, area, visible);
        if (view.clipsToBounds()) visible = intersection(visible, frame);
        if (auto* scroll = dynamic_cast<const ui::ScrollView*>(&view)) {
            // What scrolling can bring in: the whole content, with its insets.
            const auto insets = scroll->contentInset();
            const auto size = scroll->contentSize();
            const Rect content(-insets.left, -insets.top, std::max(size.width, view.bounds().width()) + insets.left + insets.right,
                               std::max(size.height, view.bounds().height()) + insets.top + insets.bottom);
            area = view.convertRectTo(content, &window_);
        } else if (view.clipsToBounds()) {
            area = intersection(area, frame);
        }
        for (const auto& sub : view.subviews()) visit(*sub, area, visible);
    }

    std::vector<std::string> faults;

private:
    void check(const ui::View& view, const Rect& frame, const Rect& area, const Rect& visible) {
        // What a finger can use: a control, scroll view or cell that takes touches.
        const bool interactive = view.isUserInteractionEnabled() &&
                                 (dynamic_cast<const ui::Control*>(&view) || dynamic_cast<const ui::ScrollView*>(&view) ||
                                  dynamic_cast<const ui::CollectionViewCell*>(&view));
        if (interactive && shows(frame, area) && !inside(frame, area))
            faults.push_back(describe(view) + " at " + where(frame) + " shows only in part (visible area " +
                             where(area) + ")");
        if (view.bounds().isEmpty() || view.title().empty()) return;
        DrawnText text;
        if (auto* label = dynamic_cast<const ui::Label*>(&view)) text = labelText(*label);
        else if (auto* button = dynamic_cast<const ui::Button*>(&view)) text = buttonTitle(*button);
        else return;
        const Rect onScreen = view.convertRectTo(text.box, &window_);
        if (!shows(onScreen, area)) return;
        const std::string head = describe(view) + " at " + where(frame) + ": ";
        if (!text.cut.empty()) faults.push_back(head + text.cut);
        else if (!inside(onScreen, area)) faults.push_back(head + "its text is cut at " + where(area));
        checkPictures(view, onScreen, head);
        // Only what shows now can be seen against what is behind it.
        const Rect shown = intersection(onScreen, visible);
        if (shown.width() > kSlack && shown.height() > kSlack)
            checkContrast(view, text, view.convertRectFrom(shown, &window_), head);
    }

    // The pictures of the view's siblings that run over its text.
    void checkPictures(const ui::View& view, const Rect& text, const std::string& head) {
        const ui::View* parent = view.superview();
        if (!parent) return;
        // A text on its view's own solid background hides what lies under it.
        const bool opaque = view.backgroundColor() && view.backgroundColor()->a >= 0.9;
        bool above = false;  // siblings after the view draw over it
        for (const auto& sibling : parent->subviews()) {
            if (sibling.get() == &view) {
                above = true;
                continue;
            }
            const Rect picture = pictureOf(*sibling);
            if (picture.isEmpty() || (opaque && !above)) continue;
            const Rect at = sibling->convertRectTo(picture, &window_);
            if (!shows(at, text)) continue;
            if (above || !inside(text, at))
                faults.push_back(head + "its text runs over the picture of " + describe(*sibling) + " at " + where(at));
        }
    }

    // A text reads when it stands out from nearly all that is behind it:
    // the contrast met or bettered by three quarters of the points under
    // its box (a backdrop of several colours, a sign or a photo, counts
    // by its worst quarter, not by an average that hides it).
    void checkContrast(const ui::View& view, const DrawnText& text, const Rect& box, const std::string& head) {
        if (text.outlined) return;
        const double alpha = text.color.a * alphaOnScreen(view);
        std::vector<double> ratios;
        for (const auto& behind : coloursBehind(view, box))
            ratios.push_back(contrastRatio(over(text.color.withAlpha(alpha), behind), behind));
        if (ratios.empty()) return;
        auto quarter = ratios.begin() + ratios.size() / 4;
        std::nth_element(ratios.begin(), quarter, ratios.end());
        if (*quarter < kLeastContrast)
            faults.push_back(head + "its text has a contrast of " + ratioText(*quarter) +
                             ":1 or less with a quarter of what is behind it");
    }

    const ui::Window& window_;
    const ui::View& screen_;
};

}  // namespace

double contrastRatio(graphics::Color a, graphics::Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> layoutFaults(const ui::Window& window, const ui::View& screen) {
    Checker checker(window, screen);
    for (const auto& sub : window.subviews()) checker.visit(*sub, window.bounds(), window.bounds());
    return checker.faults;
}

}  // namespace walk
