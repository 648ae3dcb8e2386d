/*
 * Works out where the parts of each mirror mode sit, how a moved part places its followers, how
 * far a part may zoom out, and finally the flattened picture. The functions are static and share
 * no changing state. The same layout serves twice: the screen asks for it at the size of its
 * canvas to place scroll views, and render asks for it at the photo's size to place the drawn
 * pieces. In between, cutRect turns the first part's offset and zoom into the one rectangle that
 * render repeats or flips into each frame.
 */
#include "tools/effects/MirrorComposition.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/ImageOps.h"
#include "tools/effects/EffectCanvas.h"

namespace velta {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// At minimum zoom the picture is 0.01 percent larger than its part needs, so rounding in the
// division leaves no bare strip at an edge.
constexpr double kOverfill = 1.0001;

MirrorPart part(Rect frame, bool flipH, bool flipV, Point offset = {}) { return {frame, flipH, flipV, offset}; }

}  // namespace

const std::array<const char*, MirrorComposition::kModeCount>& MirrorComposition::modeNames() {
    static const std::array<const char*, kModeCount> names = {"UpMirror",       "BottomMirror",     "LeftMirror",
                                                              "RightMirror",    "VerticalMirror",   "HorizontalMirror",
                                                              "CentricalMirror"};
    return names;
}

// The initial offsets already satisfy the following rules when the picture has the canvas's
// aspect. In mode 0 on a canvas 400 high the zoomed picture is about 400 high and each half 200:
// the top part starts at 0, its follower at 400 - 0 - 200 = 200, which is the h / 2 given here.
// Quadrants start at 0 because there the whole picture fits one part.
MirrorLayout MirrorComposition::layout(size_t mode, Size canvas) {
    const double w = canvas.width, h = canvas.height;
    const Rect top{0, 0, w, h / 2}, bottom{0, h / 2, w, h / 2};
    const Rect left{0, 0, w / 2, h}, right{w / 2, 0, w / 2, h};
    MirrorLayout out;
    switch (std::min(mode, kModeCount - 1)) {
    case 0:
        out.parts = {part(top, false, false), part(bottom, false, true, {0, h / 2})};
        out.follow = MirrorFollow::VerticalInversion;
        out.horizontalDivider = true;
        break;
    case 1:
        out.parts = {part(top, false, true), part(bottom, false, false, {0, h / 2})};
        out.follow = MirrorFollow::VerticalInversion;
        out.horizontalDivider = true;
        break;
    case 2:
        out.parts = {part(left, true, false), part(right, false, false, {w / 2, 0})};
        out.follow = MirrorFollow::HorizontalInversion;
        out.verticalDivider = true;
        break;
    case 3:
        out.parts = {part(left, false, false), part(right, true, false, {w / 2, 0})};
        out.follow = MirrorFollow::HorizontalInversion;
        out.verticalDivider = true;
        break;
    case 4:
        out.parts = {part(top, false, false), part(bottom, false, false)};
        out.follow = MirrorFollow::Copy;
        out.horizontalDivider = true;
        break;
    case 5:
        out.parts = {part(left, false, false), part(right, false, false)};
        out.follow = MirrorFollow::Copy;
        out.verticalDivider = true;
        break;
    default:
        out.parts = {part({0, 0, w / 2, h / 2}, false, false), part({w / 2, 0, w / 2, h / 2}, true, false),
                     part({0, h / 2, w / 2, h / 2}, false, true), part({w / 2, h / 2, w / 2, h / 2}, true, true)};
        out.follow = MirrorFollow::Quadrant;
        out.horizontalDivider = out.verticalDivider = true;
        break;
    }
    return out;
}

// Swaps the distance to the top edge with the distance to the bottom edge. With content 800 high,
// bounds 300 high and an offset of 100, the follower goes to 800 - 100 - 300 = 400, which is 100
// short of its own end at 500.
std::optional<Point> MirrorComposition::invertedVertically(const ScrollPlace& s) {
    const double y = s.contentSize.height - s.offset.y - s.boundsSize.height;
    if (std::isnan(y) || std::isnan(s.offset.x)) return std::nullopt;
    return Point{s.offset.x, y};
}

Point MirrorComposition::invertedHorizontally(const ScrollPlace& s) {
    return {s.contentSize.width - s.offset.x - s.boundsSize.width, s.offset.y};
}

// The larger ratio wins so that both sides are covered: a 1000 x 500 picture in a 300 x 200 part
// gives 0.30003 and 0.40004, so the zoom is 0.40004. An empty picture or a result that is not
// finite and positive falls back to 1.
double MirrorComposition::minimumZoom(Size part, Size picture) {
    if (!(picture.width > 0) || !(picture.height > 0)) return 1;
    const double zoom = std::max(part.width * kOverfill / picture.width, part.height * kOverfill / picture.height);
    return std::isfinite(zoom) && zoom > 0 ? zoom : 1;
}

double MirrorComposition::maximumZoom(double minimum) { return std::max(1.0, minimum); }

// Zoomed coordinates go back to picture coordinates by dividing by the zoom: offset (100, 50) with
// a 300 x 200 frame at zoom 0.5 cuts 600 x 400 at (200, 100).
std::optional<Rect> MirrorComposition::cutRect(Point offset, Size frame, double z) {
    if (!(z > 0) || !std::isfinite(z)) return std::nullopt;
    return Rect{offset.x / z, offset.y / z, frame.width / z, frame.height / z};
}

graphics::ImagePtr MirrorComposition::render(size_t mode, const graphics::Image& firstPicture, const Rect& cut,
                                             Size photoSize) {
    // The pixel grid as it is stored, points taken as pixels.
    graphics::ImagePtr c;
    if (firstPicture.orientation() == graphics::Orientation::Up && firstPicture.scale() == 1) {
        c = graphics::ImageOps::crop(firstPicture, cut);
    } else {
        // The tags are changed on a copy because the caller's picture is const and may be on show
        // elsewhere.
        auto grid = firstPicture.copy();
        if (!grid) return nullptr;
        grid->setOrientation(graphics::Orientation::Up);
        grid->setScale(1);
        c = graphics::ImageOps::crop(*grid, cut);
    }
    if (!c || c->pixelWidth() <= 0 || c->pixelHeight() <= 0) return nullptr;
    const EffectCanvasSize pixels = effectCanvasSize(photoSize, 1.0);
    if (pixels.pixelWidth <= 0) return nullptr;
    // The canvas is made at the budget's whole pixel size, so rounding never
    // takes it past the budget.
    auto canvas = graphics::Image::create(pixels.pixelWidth, pixels.pixelHeight, pixels.scale);
    if (!canvas) return nullptr;
    auto context = std::make_unique<graphics::Context>(canvas);
    const MirrorLayout parts = layout(mode, photoSize);
    // Modes 4 and 5 repeat C; every other part shows C flipped as its part's
    // picture differs from the first one.
    const MirrorPart& first = parts.parts.front();
    graphics::ImagePtr flippedH, flippedV, flippedHV;
    for (const MirrorPart& p : parts.parts) {
        // The cut comes from a picture that may itself be flipped, so only the difference counts.
        // In mode 1 the first part shows the photo flipped vertically, and the unflipped lower
        // part therefore needs the cut flipped once to get back.
        const bool h = p.flipH != first.flipH, v = p.flipV != first.flipV;
        graphics::ImagePtr shown = c;
        if (h && v) shown = flippedHV ? flippedHV : (flippedHV = graphics::ImageOps::flipVertical(
                                                         *graphics::ImageOps::flipHorizontal(*c)));
        else if (h) shown = flippedH ? flippedH : (flippedH = graphics::ImageOps::flipHorizontal(*c));
        else if (v) shown = flippedV ? flippedV : (flippedV = graphics::ImageOps::flipVertical(*c));
        if (shown) context->drawImage(*shown, p.frame);
    }
    context.reset();  // flushes the drawing into the canvas
    return canvas;
}

}  // namespace velta
