#pragma once
// A still picture at the head of a chain. processImage() sends it to every
// target; call it again after changing a filter to re-run the chain.

#include "platform/imaging/Output.h"

namespace imaging {

class PictureSource : public Output {
public:
    explicit PictureSource(graphics::ImagePtr picture) : picture_(std::move(picture)) {}
    static std::shared_ptr<PictureSource> make(graphics::ImagePtr picture) {
        return std::make_shared<PictureSource>(std::move(picture));
    }

    const graphics::ImagePtr& picture() const { return picture_; }
    // Sends the picture to the targets; false without a picture.
    bool processImage();
    graphics::ImagePtr imageFromCurrentFramebuffer() override { return picture_; }

private:
    graphics::ImagePtr picture_;
};

}  // namespace imaging
