#include "platform/ui/OpaqueCovers.h"

#include <algorithm>

namespace ui {

PixelBox PixelBox::intersected(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.isEmpty() ? PixelBox{} : r;
}

void subtractBox(std::vector<PixelBox>& region, const PixelBox& cut) {
    std::vector<PixelBox> out;
    out.reserve(region.size() + 3);
    for (const PixelBox& b : region) {
        const PixelBox in = b.intersected(cut);
        if (in.isEmpty()) {
            out.push_back(b);
            continue;
        }
        // Above and below the cut across the box, then left and right of it.
        const PixelBox parts[] = {{b.x0, b.y0, b.x1, in.y0}, {b.x0, in.y1, b.x1, b.y1},
                                  {b.x0, in.y0, in.x0, in.y1}, {in.x1, in.y0, b.x1, in.y1}};
        for (const PixelBox& p : parts)
            if (!p.isEmpty()) out.push_back(p);
    }
    region = std::move(out);
}

void OpaqueCovers::enter(const View& view) { places_[&view] = Place{count_++, 0}; }

void OpaqueCovers::cover(const PixelBox& box) {
    if (!box.isEmpty() && count_ > 0) covers_.push_back({count_ - 1, box});
}

void OpaqueCovers::leave(const View& view) {
    if (auto it = places_.find(&view); it != places_.end()) it->second.end = count_;
}

std::vector<PixelBox> OpaqueCovers::showing(const View& view, const PixelBox& area, bool withSubviews) const {
    std::vector<PixelBox> region{area};
    const auto it = places_.find(&view);
    if (area.isEmpty() || it == places_.end()) return region;
    const size_t after = withSubviews ? it->second.end : it->second.first + 1;
    auto c = std::lower_bound(covers_.begin(), covers_.end(), after,
                              [](const Cover& cover, size_t n) { return cover.view < n; });
    for (; c != covers_.end() && !region.empty(); ++c)
        if (!c->box.intersected(area).isEmpty()) subtractBox(region, c->box);
    return region;
}

}  // namespace ui
