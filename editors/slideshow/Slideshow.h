#pragma once
// One slide of the slideshow: the photo, its pictures once loaded, how it
// is zoomed and scrolled inside the slide area, and its text layers.
// Made in code by the editor, never stored.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/ui/View.h"

namespace velta {

class Slideshow {
public:
    photos::AssetPtr asset;
    graphics::ImagePtr originalImage;  // as loaded, turned by Rotate; filters start from it
    graphics::ImagePtr displayImage;   // shown and recorded; nullptr until loaded
    std::string offsetString = "{0, 0}";  // the content offset (foundation::stringFromPoint)
    std::vector<ui::ViewPtr> arrayText;   // text layers on the slide
    foundation::Size sizeForSlideShow;    // pixels asked of the library
    double zoomScale = 1;
    double minimumZoomScale = 1;
    graphics::Color bgColor = graphics::Color::whiteColor();
    // The lookup picture of the slide's colour filter and its row, if any.
    std::string filterPack;
    long filterRow = -1;
};

using SlideshowPtr = std::shared_ptr<Slideshow>;

}  // namespace velta
