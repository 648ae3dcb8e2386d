#include "resources/pictures/BuiltInPictures.h"

#include "platform/graphics/Context.h"

namespace pictures {

const std::vector<PictureSpec>& builtInPictures() {
    static const std::vector<PictureSpec> all = [] {
        std::vector<PictureSpec> out;
        for (auto group : {handleIcons, tabIcons, toolIcons, ratioIcons, brushPictures, placeholderPictures,
                           animatedPictures, editorPictures, shareIcons, photoEditorIcons, settingsIcons,
                           geometryIcons,
                           layerIcons}) {
            auto part = group();
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }();
    return all;
}

graphics::ImagePtr render(const PictureSpec& spec, double scale) {
    std::vector<graphics::ImagePtr> frames;
    for (int i = 0; i < std::max(1, spec.frames); ++i) {
        auto context = graphics::Context::create(spec.size, scale);
        if (!context) return nullptr;
        spec.paint(*context, spec.size, i);
        frames.push_back(context->makeImage());
    }
    if (frames.size() == 1) return frames.front();
    return graphics::Image::animated(std::move(frames), std::vector<double>(frames.size(), spec.delay));
}

std::string fileNameFor(const PictureSpec& spec) { return spec.name + (spec.frames > 1 ? "@2x.gif" : "@2x.png"); }

}  // namespace pictures
