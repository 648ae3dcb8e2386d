#include "editors/photo/ImageEditorViewController.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Image", "ImageEditorViewController", ImageEditorViewController);

ImageEditorViewController::ImageEditorViewController() = default;
ImageEditorViewController::~ImageEditorViewController() = default;

void ImageEditorViewController::loadView() { ui::ViewController::loadView(); }

void ImageEditorViewController::viewDidLoad() {}

}  // namespace velta
