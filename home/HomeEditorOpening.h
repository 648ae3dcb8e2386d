#pragma once
// The photo editor the home screens open for a free photo; nullptr, after
// the notice, when the photo editor is not built. (Colour backgrounds and
// cut-outs open the free collage, through CollageEditorEntry.)

#include <memory>

#include "editors/photo/ImageEditorViewController.h"
#include "platform/graphics/Image.h"

namespace velta {

class HomeEditorOpening {
public:
    // The editor on `picture`, starting at its own ratio.
    static std::shared_ptr<ImageEditorViewController> freePhotoEditor(const graphics::ImagePtr& picture);
};

}  // namespace velta
