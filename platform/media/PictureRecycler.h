#pragma once
// Pictures of one size for a stage that draws over them completely, every
// frame: a picture that nobody holds any more is handed out again, old
// pixels and all, so that a movie's frames do not each cost a fresh
// allocation and clearing. Keeps at most `keep` pictures; beyond that
// (all of them still held) it makes new ones and forgets them. Any
// thread may call take(). Not part of the layer's public API.

#include <mutex>
#include <vector>

#include "platform/graphics/Image.h"

namespace media {

class PictureRecycler {
public:
    explicit PictureRecycler(size_t keep) : keep_(keep) {}

    // A picture of `width` x `height` whose pixels the caller overwrites.
    graphics::ImagePtr take(int width, int height) {
        std::lock_guard lock(mutex_);
        for (auto& picture : kept_)
            if (picture.use_count() == 1 && picture->pixelWidth() == width && picture->pixelHeight() == height)
                return picture;
        auto picture = graphics::Image::create(width, height);
        if (!picture) return nullptr;
        if (kept_.size() < keep_) {
            kept_.push_back(picture);
        } else {
            // A held picture of another size is of no more use here.
            for (auto& old : kept_)
                if (old->pixelWidth() != width || old->pixelHeight() != height) { old = picture; break; }
        }
        return picture;
    }

private:
    size_t keep_;
    std::mutex mutex_;
    std::vector<graphics::ImagePtr> kept_;
};

}  // namespace media
