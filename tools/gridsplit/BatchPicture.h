#pragma once
// What the batch editor makes of one photo, for its preview tiles and for
// the pictures it saves: the canvas ratios, the grid's tile size, the saved
// pictures' size and the composition itself.
//
// Composition of a photo P on a canvas of the chosen ratio:
//   1. P through the colour lookup (at the intensity), then through the
//      chosen filter effect of the "EFFECT" category (PhotoEffects);
//   2. the canvas filled with the background colour, or tiled with the
//      pattern picture at its own point size;
//   3. for the blurred or dotted background, the filtered P blurred
//      (Gaussian, sigma = radius x 3 pixels of P) or turned into polka
//      dots, drawn aspect-fill over the whole canvas;
//   4. the filtered P drawn aspect-fit over the canvas: never cropped, with
//      bands of the background on two opposite sides when its shape differs.
// A lookup picture that cannot serve as a table, or a missing pattern,
// leaves that step out: the photo is kept unchanged rather than lost.
//
// Saved size: the canvas is W = quality x 1024 points wide and W / ratio
// high, rendered at the screen's scale s. A picture of more than
// kPixelBudget pixels cannot be held reliably (quality 3 at "9:21" on a
// scale-3 screen would be 9216 x 21504, about 790 MB), so above the budget
// the scale falls back to sqrt(kPixelBudget / (W x H)): the picture keeps
// its ratio and has at most the budget's pixels (sides rounded down). The
// budget is 6144 x 6144, the size of quality 2 at "1:1" on a scale-3
// screen, which stays exact.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace imaging {
class GaussianBlurFilter;
class PolkaDotFilter;
}  // namespace imaging

namespace velta {

class LookupIntensityFilter;

struct BatchRatio {
    std::string name;   // "name": the label
    std::string image;  // "image": the icon's picture name
    std::string ratio;  // "ratio": width / height as a decimal string
    double value() const;  // its float value; 1 when it is not a usable number
};

// The background and filter chosen for the whole batch.
struct BatchLook {
    enum class Backdrop { Colour, Blur, Polka };
    Backdrop backdrop = Backdrop::Colour;
    graphics::Color colour = graphics::Color::whiteColor();
    graphics::ImagePtr pattern;  // tiled at its point size over the colour
    double blurRadius = 0;       // pixels of P, texel spacing 3
    double polkaWidth = 0.05;    // fraction of P's width
    graphics::ImagePtr lookup;   // nullptr: no colour filter
    double intensity = 0.75;
    std::string filterCategory;  // the chosen filter's category name
    int filterRow = 0;           // its row (0: none)
};

struct BatchSize {
    foundation::Size points;  // W x H
    double scale = 1;         // pixels per point
    int pixelWidth = 0, pixelHeight = 0;
    bool reduced = false;  // the scale fell back to stay within the budget
};

// The filters of one look, made once and used for every photo.
class BatchFilters {
public:
    explicit BatchFilters(const BatchLook& look);
    ~BatchFilters();
    // P through the lookup and the effect.
    graphics::ImagePtr filtered(const graphics::ImagePtr& photo) const;
    // The blurred or dotted copy of a filtered photo; nullptr for a colour backdrop.
    graphics::ImagePtr backdrop(const graphics::ImagePtr& filtered) const;
    const BatchLook& look() const { return look_; }

private:
    BatchLook look_;
    std::shared_ptr<LookupIntensityFilter> lookup_;
    std::shared_ptr<imaging::GaussianBlurFilter> blur_;
    std::shared_ptr<imaging::PolkaDotFilter> polka_;
};

class BatchPicture {
public:
    static constexpr double kPixelBudget = 6144.0 * 6144.0;
    static constexpr double kTexelSpacing = 3;
    static constexpr double kSideUnit = 1024;

    // The 19 canvas ratios, "1:1" first.
    static const std::vector<BatchRatio>& ratios();
    // Grid columns: 2 for landscape ratios, 3 otherwise; one more on a pad.
    static int columns(double ratio, bool pad);
    // The tile size of the photo grid, floors taken in single precision.
    static foundation::Size tileSize(double gridWidth, double spacing, double ratio, bool pad);
    // The saved picture's size (see above); quality outside 1..3 counts as 2.
    static BatchSize exportSize(int64_t quality, double ratio, double screenScale);
    // The photo laid on the canvas as above; nullptr without a photo or
    // when the canvas cannot be made.
    static graphics::ImagePtr compose(const graphics::ImagePtr& photo, const BatchFilters& filters,
                                      const BatchSize& size);
    // Where a picture of `picture` points lands fitted (or filling) in `box`.
    static foundation::Rect aspectFit(foundation::Size picture, foundation::Rect box);
    static foundation::Rect aspectFill(foundation::Size picture, foundation::Rect box);
};

}  // namespace velta
