#pragma once
// The effect rows of the filter panel's "EFFECT" category (row 0 is no
// effect), each on a picture at scale 1; w x h is the picture's size and v
// the intensity slider's value:
//   1 eye band: black-and-white copy with an opaque red band multiplied in
//     across the eyes of the first face found (no face: the plain copy);
//     with top/bottom the smaller/larger eye height and fh the face height,
//     the band runs from max(top - fh/10, 0) with height
//     min(bottom + fh/10, bottom - top + fh/5)
//   2 four-colour grid: red, green, yellow, blue tinted copies on 2w x 2h
//   3 colour shift: red copy at (-20, 0, w + 20, h), green copy at
//     (0, 0, w + 20, h) with the difference blend, the picture at alpha 0.7
//   4 four-look grid: "LUTSet1-1" to "LUTSet1-4" on 2w x 2h
//   5 split look: "LUTSet2-1" over the whole picture, the left half of the
//     "LUTSet2-2" look at (-its width / 2, 0), its right half at (0.75 w, 0)
//   6 water drops: black-and-white copy, "WaterdropsImage" darkened over it
//   7 comic, 8 character art, 9 crystallize, 10 hexagonal pixellate (30),
//   11 line overlay, 12 sketch (edge strength v), 13 emboss (5 v),
//   14 colour invert, 15 luminance threshold (0.5 + 0.5 v), 16 RGB dilation
//   (radius floor(4 v + 2)), 17 Kuwahara (floor(5 v + 3)), 18 smooth toon
//   (blur 5 v + 1 px), 19 toon.
// Rows 2 and 4 double the picture's size. A missing resource picture
// leaves that part out (a look without its table shows the plain picture).
//
// Rows 12 to 19 are also the eight filter effects of the batch editor's
// "EFFECT" category, numbered 1 to 8 there (filterEffect()). Screens key
// the effects on the category's name, never on its place in a list, so a
// filter pack listed where "EFFECT" stood never gets an effect over its
// lookup.

#include <functional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace velta {

class PhotoEffects {
public:
    static constexpr int rowCount = 20;
    static constexpr const char* kCategory = "EFFECT";
    // The eight filter effects: effect e (1..8) is row kFirstFilterEffectRow + e - 1.
    static constexpr int kFilterEffectCount = 8;
    static constexpr int kFirstFilterEffectRow = 12;
    std::function<graphics::ImagePtr(const std::string& name)> resourcePicture;

    // The picture through effect `row` with slider value `v`; nullptr for
    // no picture or a row outside 1..19.
    graphics::ImagePtr apply(int row, double v, const graphics::ImagePtr& picture) const;

    // Filter effect `effect` (1..8, see above) of the category named
    // `category` with slider value `v`; the picture itself for any other
    // category or effect number, nullptr for no picture.
    static graphics::ImagePtr filterEffect(const std::string& category, int effect, double v,
                                           const graphics::ImagePtr& picture);
    static bool isFilterEffect(const std::string& category, int effect);

    // "CIColorControls" with saturation 0: a grey copy, same scale and orientation.
    static graphics::ImagePtr imageBlackAndWhite(const graphics::ImagePtr& picture);
    // The picture multiplied by `color` inside `rect` (points), unchanged outside.
    static graphics::ImagePtr addLayerTo(const graphics::ImagePtr& picture, graphics::Color color,
                                         foundation::Rect rect);
    // The eye band's rectangle for a face (see above), full width `width`.
    static foundation::Rect eyeBand(double width, foundation::Rect faceBounds, bool hasLeftEye, double leftEyeY,
                                    bool hasRightEye, double rightEyeY);

private:
    graphics::ImagePtr eyeBandEffect(const graphics::ImagePtr& picture) const;
    graphics::ImagePtr fourColourGrid(const graphics::ImagePtr& picture) const;
    graphics::ImagePtr colourShift(const graphics::ImagePtr& picture) const;
    graphics::ImagePtr fourLookGrid(const graphics::ImagePtr& picture) const;
    graphics::ImagePtr splitLook(const graphics::ImagePtr& picture) const;
    graphics::ImagePtr waterDrops(const graphics::ImagePtr& picture) const;
    graphics::ImagePtr throughLook(const graphics::ImagePtr& picture, const std::string& table) const;
    static graphics::ImagePtr filterRow(int row, double v, const graphics::ImagePtr& picture);
};

}  // namespace velta
