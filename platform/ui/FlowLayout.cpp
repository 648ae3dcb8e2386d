/*
 * Places the cells of each section in lines across the scrolling direction, with headers and
 * footers between them. prepare makes one pass over all sections, moving a single position along
 * the scrolling direction, and ends by handing over the finished elements and the content size.
 * Sizes, insets and spacings are asked of the delegate first and fall back to the layout's own
 * properties. Axes lets the same arithmetic serve both scrolling directions.
 */
#include "platform/ui/FlowLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"

namespace ui {

using foundation::Rect;
using foundation::Size;

namespace {

// Lengths along the scrolling direction ("main") and across it ("cross").
struct Axes {
    bool vertical;
    double main(Size s) const { return vertical ? s.height : s.width; }
    double cross(Size s) const { return vertical ? s.width : s.height; }
    Rect rect(double mainPos, double crossPos, double mainLen, double crossLen) const {
        return vertical ? Rect{crossPos, mainPos, crossLen, mainLen} : Rect{mainPos, crossPos, mainLen, crossLen};
    }
    Size size(double mainLen, double crossLen) const { return vertical ? Size{crossLen, mainLen} : Size{mainLen, crossLen}; }
};

}  // namespace

// A non-null result also means there is a collection view, which is why the callers dereference
// collectionView() without a check of their own.
std::shared_ptr<CollectionViewDelegate> FlowLayout::delegate() const {
    return collectionView() ? collectionView()->delegate() : nullptr;
}

Size FlowLayout::sizeForItem(IndexPath path) const {
    // The delegate may decline by returning an empty optional; itemSize_ is used then too. The
    // const_cast is needed because the delegate takes a non-const layout.
    if (auto d = delegate())
        if (auto s = d->sizeForItem(*collectionView(), const_cast<FlowLayout&>(*this), path)) return *s;
    return itemSize_;
}

foundation::EdgeInsets FlowLayout::insetForSection(int section) const {
    if (auto d = delegate())
        if (auto v = d->insetForSection(*collectionView(), const_cast<FlowLayout&>(*this), section)) return *v;
    return sectionInset_;
}

double FlowLayout::lineSpacingForSection(int section) const {
    if (auto d = delegate())
        if (auto v = d->minimumLineSpacingForSection(*collectionView(), const_cast<FlowLayout&>(*this), section)) return *v;
    return lineSpacing_;
}

double FlowLayout::interitemSpacingForSection(int section) const {
    if (auto d = delegate())
        if (auto v = d->minimumInteritemSpacingForSection(*collectionView(), const_cast<FlowLayout&>(*this), section))
            return *v;
    return interitemSpacing_;
}

void FlowLayout::prepare() {
    Axes ax{direction_ == ScrollDirection::Vertical};
    Size view = viewSize();
    double crossLength = ax.cross(view);
    auto d = delegate();
    auto& self = *this;
    std::vector<LayoutAttributes> elements;
    double pos = 0;
    auto supplementary = [&](const char* kind, int section, std::optional<Size> asked, Size fallback) {
        // Only the length along the scrolling direction is used; the element spans the full cross
        // length, ignoring section insets. A zero size from the delegate hides the element, as the
        // fallback applies only when no size was given.
        double length = ax.main(asked.value_or(fallback));
        if (length <= 0) return;
        elements.push_back(LayoutAttributes::supplementary(kind, {section, 0}, ax.rect(pos, 0, length, crossLength)));
        pos += length;
    };
    int sections = numberOfSections();
    for (int s = 0; s < sections; ++s) {
        supplementary(elementKindSectionHeader, s,
                      d ? d->referenceSizeForHeader(*collectionView(), self, s) : std::nullopt, headerSize_);
        auto inset = insetForSection(s);
        double mainStart = ax.vertical ? inset.top : inset.left, mainEnd = ax.vertical ? inset.bottom : inset.right;
        double crossStart = ax.vertical ? inset.left : inset.top;
        double crossEnd = ax.vertical ? inset.right : inset.bottom;
        double available = crossLength - crossStart - crossEnd;
        double gap = interitemSpacingForSection(s), lineGap = lineSpacingForSection(s);
        pos += mainStart;

        struct Entry { int item; Size size; };
        std::vector<Entry> line;
        double lineCross = 0;
        bool firstLine = true;
        // Places the collected line at pos and empties it. The line gap is added before every line
        // but the section's first, so none trails after the last.
        auto flush = [&](bool last) {
            if (line.empty()) return;
            if (!firstLine) pos += lineGap;
            firstLine = false;
            double lineMain = 0;
            for (auto& e : line) lineMain = std::max(lineMain, ax.main(e.size));
            // Lines spread their items over the whole line, except a last
            // line with room for one more item: it keeps the spacing, so a
            // part-filled line does not fling its items to the edges, while
            // a full last line looks like the lines before it.
            const bool roomForMore = available - lineCross >= gap + ax.cross(line.back().size) - 1e-9;
            // lineCross already includes the gaps. With 300 available, items 90 wide and a gap of
            // 10, three items take 290; the spare 10 is split over two gaps, making each 15. A
            // last line of two takes 190, and the 110 left would hold another item and its gap, so
            // its gap stays 10.
            double spacing = gap;
            if ((!last || !roomForMore) && line.size() > 1)
                spacing += std::max(0.0, available - lineCross) / double(line.size() - 1);
            double c = crossStart;
            for (auto& e : line) {
                double m = ax.main(e.size), x = ax.cross(e.size);
                // Items shorter than the tallest in their line are centred along the scrolling
                // direction.
                elements.push_back(LayoutAttributes::cell({s, e.item}, ax.rect(pos + (lineMain - m) / 2, c, m, x)));
                c += x + spacing;
            }
            pos += lineMain;
            line.clear();
            lineCross = 0;
        };
        int items = numberOfItems(s);
        for (int i = 0; i < items; ++i) {
            Size size = sizeForItem({s, i});
            size = {std::max(0.0, size.width), std::max(0.0, size.height)};
            double extra = line.empty() ? ax.cross(size) : gap + ax.cross(size);
            // The small tolerance keeps rounding errors from pushing out an item that fits
            // exactly. An item wider than the line is still placed, since an empty line accepts
            // anything.
            if (!line.empty() && lineCross + extra > available + 1e-9) {
                flush(false);
                // The item now opens a new line, so the gap counted before it is dropped.
                extra = ax.cross(size);
            }
            line.push_back({i, size});
            lineCross += extra;
        }
        // The last line is still waiting when the items run out. In an empty section this does
        // nothing, and only the insets, header and footer take up space.
        flush(true);
        pos += mainEnd;
        supplementary(elementKindSectionFooter, s,
                      d ? d->referenceSizeForFooter(*collectionView(), self, s) : std::nullopt, footerSize_);
    }
    setElements(std::move(elements), ax.size(pos, crossLength));
}

}  // namespace ui
