#pragma once
// The app's own pictures, looked up by name at run time (handle icons, tab
// and tool icons, ratio icons, brush stamps, placeholders, the animated
// download arrow). The generator writes each as <name>@2x.png, or
// <name>@2x.gif when it has several frames, into the bundle's "Pictures"
// folder, where graphics::PictureCatalogue finds them.
//
// Icons are drawn in one dark ink on transparency, so screens that show them
// as templates tint them; the colour picker swatch, the brush stamps and the
// placeholders keep their own colours.

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace graphics {
class Context;
}

namespace pictures {

struct PictureSpec {
    std::string name;
    foundation::Size size;  // points
    // Draws frame `frame` (0 for a still picture) into a context of `size`.
    std::function<void(graphics::Context&, foundation::Size, int frame)> paint;
    int frames = 1;
    double delay = 0.1;  // seconds per frame
};

// A group of pictures joins builtInPictures() from its own file:
//     const pictures::PictureGroup registered(shareIcons);
class PictureGroup {
public:
    explicit PictureGroup(std::vector<PictureSpec> (*make)());
};

// Groups the tests look at on their own.
std::vector<PictureSpec> handleIcons();
std::vector<PictureSpec> tabIcons();
std::vector<PictureSpec> ratioIcons();
std::vector<PictureSpec> brushPictures();
// The video editor's transition icons, in type order ("transitionNone" ...).
std::vector<PictureSpec> transitionIcons();

// The transitions' animated previews, in type order, under the icons'
// names; they are among gifResources().
std::vector<PictureSpec> transitionPreviews();

// GIF resources written to the bundle's top folder as "<name>.gif", not
// into "Pictures" (they are not among builtInPictures()).
std::vector<PictureSpec> gifResources();

// Every registered group's pictures (gifResources aside), by name.
const std::vector<PictureSpec>& builtInPictures();

// The picture at `scale` (an animated picture when it has several frames).
graphics::ImagePtr render(const PictureSpec& spec, double scale);

// The file the generator writes for it.
std::string fileNameFor(const PictureSpec& spec);

}  // namespace pictures
