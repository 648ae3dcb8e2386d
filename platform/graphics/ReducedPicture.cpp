#include "platform/graphics/ReducedPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/graphics/ParallelRows.h"

namespace graphics {

namespace {

// Cairo keeps mime data of any type and drops all of it when the surface
// may change; this type is ours alone.
constexpr const char* kCopiesType = "application/x-velta-reduced-copies";

// The halvings made so far, smallest last, and the copies at displayed
// sizes, the last used first.
struct Copies {
    std::mutex lock;
    std::vector<ImagePtr> levels;
    std::vector<std::pair<ReducedPicture::Placement, ImagePtr>> displayed;
};
using CopiesPtr = std::shared_ptr<Copies>;

// Guards looking the copies up against Cairo dropping them on another thread.
std::mutex& attachLock() {
    static std::mutex lock;
    return lock;
}

void dropCopies(void* holder) {
    CopiesPtr copies;
    {
        std::lock_guard<std::mutex> guard(attachLock());
        copies = std::move(*static_cast<CopiesPtr*>(holder));
        delete static_cast<CopiesPtr*>(holder);
    }
    // The copies themselves go here, outside the lock: letting go of their
    // pictures may drop copies kept with those in turn.
}

// The copies kept with the picture's pixels, attached (empty) on first use.
CopiesPtr copiesOf(const Image& picture) {
    cairo_surface_t* surface = picture.surface();
    std::lock_guard<std::mutex> guard(attachLock());
    const unsigned char* data = nullptr;
    unsigned long length = 0;
    cairo_surface_get_mime_data(surface, kCopiesType, &data, &length);
    if (data) return *reinterpret_cast<const CopiesPtr*>(data);
    auto* holder = new CopiesPtr(std::make_shared<Copies>());
    CopiesPtr copies = *holder;
    if (cairo_surface_set_mime_data(surface, kCopiesType, reinterpret_cast<const unsigned char*>(holder),
                                    sizeof *holder, dropCopies, holder) != CAIRO_STATUS_SUCCESS)
        delete holder;  // not kept: made for this one drawing
    return copies;
}

// The rounded average of four premultiplied pixels, two channels at a time.
inline uint32_t average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    constexpr uint32_t kLanes = 0x00ff00ffu, kHalf = 0x00020002u;
    const uint32_t rb = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf;
    const uint32_t ag = ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + kHalf;
    return ((rb >> 2) & kLanes) | (((ag >> 2) & kLanes) << 8);
}

}  // namespace

ImagePtr ReducedPicture::halved(const Image& picture) {
    const int w = picture.pixelWidth(), h = picture.pixelHeight();
    if (w <= 0 || h <= 0 || !picture.surface()) return nullptr;
    const int outW = (w + 1) / 2, outH = (h + 1) / 2;
    ImagePtr out = Image::create(outW, outH, picture.scale() / 2);
    if (!out) return nullptr;
    out->setOrientation(picture.orientation());
    const int pairs = w / 2;  // output columns with two source columns
    parallelBands(outH, 4LL * w, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const uint32_t* top = picture.row(2 * y);
            const uint32_t* bottom = picture.row(std::min(2 * y + 1, h - 1));
            uint32_t* row = out->row(y);
            for (int x = 0; x < pairs; ++x)
                row[x] = average(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
            if (outW > pairs) row[pairs] = average(top[w - 1], top[w - 1], bottom[w - 1], bottom[w - 1]);
        }
    });
    out->markDirty();
    return out;
}

ImagePtr ReducedPicture::forShrink(const Image& picture, double shrink) {
    const int64_t pixels = int64_t(picture.pixelWidth()) * picture.pixelHeight();
    if (!(shrink >= 2) || pixels < kMinimumPixels || picture.isAnimated() || !picture.surface()) return nullptr;
    const int steps = static_cast<int>(std::min(std::floor(std::log2(shrink)), 30.0));
    CopiesPtr copies = copiesOf(picture);
    ImagePtr level;
    {
        std::lock_guard<std::mutex> guard(copies->lock);
        auto& levels = copies->levels;
        while (static_cast<int>(levels.size()) < steps) {
            const Image& from = levels.empty() ? picture : *levels.back();
            if (from.pixelWidth() < 2 || from.pixelHeight() < 2) break;
            ImagePtr next = halved(from);
            if (!next) break;
            levels.push_back(std::move(next));
        }
        if (levels.empty()) return nullptr;
        level = levels[static_cast<size_t>(std::min<int>(steps, static_cast<int>(levels.size())) - 1)];
    }
    // A picture of its own over the copy's pixels, so that the caller's
    // orientation, mark and scale never change what another caller sees.
    ImagePtr out = level->withTemplateRendering(picture.isTemplate());
    out->setOrientation(picture.orientation());
    out->setScale(picture.scale() * level->pixelWidth() / picture.pixelWidth());
    return out;
}

bool ReducedPicture::Placement::matches(const Placement& o) const {
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    return quality == o.quality && orientation == o.orientation && near(x, o.x) && near(y, o.y) && near(width, o.width) && near(height, o.height);
}

ImagePtr ReducedPicture::displayed(const Image& picture, const Placement& placement,
                                   const std::function<ImagePtr()>& make) {
    if (!picture.surface()) return nullptr;
    CopiesPtr copies = copiesOf(picture);
    auto find = [&]() -> ImagePtr {
        auto& list = copies->displayed;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].first.matches(placement)) {
                std::rotate(list.begin(), list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(i) + 1);
                return list.front().second;
            }
        return nullptr;
    };
    {
        std::lock_guard<std::mutex> guard(copies->lock);
        if (ImagePtr kept = find()) return kept;
    }
    if (!make) return nullptr;
    // Made outside the lock: drawing the picture asks for its halvings.
    ImagePtr made = make();
    if (!made) return nullptr;
    std::lock_guard<std::mutex> guard(copies->lock);
    if (ImagePtr kept = find()) return kept;  // another thread made it meanwhile
    auto& list = copies->displayed;
    list.insert(list.begin(), {placement, made});
    if (list.size() > kDisplayedCopies) list.resize(kDisplayedCopies);
    return made;
}

}  // namespace graphics
