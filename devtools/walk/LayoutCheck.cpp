#include "devtools/walk/LayoutCheck.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace walk {

namespace {

using foundation::Rect;

constexpr double kSlack = 1;  // points a rounding may put past an edge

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

// Where the label's text is drawn, in its own bounds: as wide as the text
// or the label (a truncated text stays inside; a clipped single line runs
// on), as tall as its lines, centred vertically, placed by its alignment.
Rect textRect(const ui::Label& label, bool& cutByItself) {
    const Rect b = label.bounds();
    const auto natural = label.sizeThatFits({0, 0});
    const auto fitted = label.sizeThatFits({b.width(), 0});
    const bool runsOn = label.numberOfLines() == 1 && label.lineBreakMode() == ui::LineBreakMode::Clipping;
    const double w = runsOn ? natural.width : std::min(fitted.width, b.width());
    const double h = fitted.height;
    cutByItself = (runsOn && natural.width > b.width() + kSlack) || (label.clipsToBounds() && h > b.height() + kSlack);
    double x = b.minX();
    if (label.textAlignment() == graphics::TextAlignment::Center) x = b.midX() - w / 2;
    if (label.textAlignment() == graphics::TextAlignment::Right) x = b.maxX() - w;
    return Rect(x, b.midY() - h / 2, w, h);
}

class Checker {
public:
    Checker(const ui::Window& window, const ui::View& screen) : window_(window), screen_(screen) {}

    void visit(const ui::View& view, Rect area) {
        if (view.isHidden() || view.alpha() < 0.01) return;
        const Rect frame = view.convertRectTo(view.bounds(), &window_);
        if (&view == &screen_ || view.isDescendantOf(&screen_)) check(view, frame, area);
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
        for (const auto& sub : view.subviews()) visit(*sub, area);
    }

    std::vector<std::string> faults;

private:
    void check(const ui::View& view, const Rect& frame, const Rect& area) {
        // What a finger can use: a control, scroll view or cell that takes touches.
        const bool interactive = view.isUserInteractionEnabled() &&
                                 (dynamic_cast<const ui::Control*>(&view) || dynamic_cast<const ui::ScrollView*>(&view) ||
                                  dynamic_cast<const ui::CollectionViewCell*>(&view));
        if (interactive && shows(frame, area) && !inside(frame, area))
            faults.push_back(describe(view) + " at " + where(frame) + " shows only in part (visible area " +
                             where(area) + ")");
        auto* label = dynamic_cast<const ui::Label*>(&view);
        if (!label || label->text().empty() || view.bounds().isEmpty()) return;
        bool cutByItself = false;
        const Rect text = view.convertRectTo(textRect(*label, cutByItself), &window_);
        if (!shows(text, area)) return;
        if (cutByItself)
            faults.push_back(describe(view) + " at " + where(frame) + ": its text does not fit the label");
        else if (!inside(text, area))
            faults.push_back(describe(view) + " at " + where(frame) + ": its text is cut at " + where(area));
    }

    const ui::Window& window_;
    const ui::View& screen_;
};

}  // namespace

std::vector<std::string> layoutFaults(const ui::Window& window, const ui::View& screen) {
    Checker checker(window, screen);
    for (const auto& sub : window.subviews()) checker.visit(*sub, window.bounds());
    return checker.faults;
}

}  // namespace walk
