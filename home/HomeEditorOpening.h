#pragma once
// The photo editors the home screens open for a free photo, a cut-out and
// a colour background (the free collage those lead to is not part of this
// build, so a colour opens the photo editor on a plain square canvas of
// that colour). Each gives nullptr, after a log line, when the photo
// editor is not built.

#include <memory>

#include "editors/photo/ImageEditorViewController.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace velta {

class HomeEditorOpening {
public:
    static constexpr int kCanvasSide = 1080;

    // The editor on `picture`, starting at its own ratio.
    static std::shared_ptr<ImageEditorViewController> freePhotoEditor(const graphics::ImagePtr& picture);
    // The editor on a plain kCanvasSide square of `color`.
    static std::shared_ptr<ImageEditorViewController> colorCanvasEditor(const graphics::Color& color);
};

}  // namespace velta
