/*
 * Gathers the picture groups that PictureGroup objects register as they are constructed, joins
 * their specs into one list sorted by name, and draws a spec into an image. The list is built on
 * the first builtInPictures() call and then kept, so a group registered later is not in it.
 */
#include "resources/pictures/BuiltInPictures.h"

#include <algorithm>

#include "platform/graphics/Context.h"

namespace pictures {

namespace {
// A local static, so it exists before the first PictureGroup constructor needs it, whatever order
// the files' globals are initialised in.
std::vector<std::vector<PictureSpec> (*)()>& groups() {
    static std::vector<std::vector<PictureSpec> (*)()> all;
    return all;
}
}  // namespace

PictureGroup::PictureGroup(std::vector<PictureSpec> (*make)()) { groups().push_back(make); }

const std::vector<PictureSpec>& builtInPictures() {
    static const std::vector<PictureSpec> all = [] {
        std::vector<PictureSpec> out;
        for (auto group : groups()) {
            auto part = group();
            out.insert(out.end(), part.begin(), part.end());
        }
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return out;
    }();
    return all;
}

graphics::ImagePtr render(const PictureSpec& spec, double scale) {
    std::vector<graphics::ImagePtr> frames;
    // A frame count of zero or less still draws one still picture.
    for (int i = 0; i < std::max(1, spec.frames); ++i) {
        auto context = graphics::Context::create(spec.size, scale);
        if (!context) return nullptr;
        spec.paint(*context, spec.size, i);
        frames.push_back(context->makeImage());
    }
    if (frames.size() == 1) return frames.front();
    std::vector<double> delays(frames.size(), spec.delay);  // before the frames move away
    return graphics::Image::animated(std::move(frames), std::move(delays));
}

std::string fileNameFor(const PictureSpec& spec) { return spec.name + (spec.frames > 1 ? "@2x.gif" : "@2x.png"); }

}  // namespace pictures
