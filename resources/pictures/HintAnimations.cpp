// Animated GIF resources kept at the top of the bundle as "<name>.gif": the
// height-adjust hint (a figure stretching taller between two guides), the
// cut-out hint (scissors running round a dashed outline), the what's-new
// sparkle, and the video editor's transition previews (TransitionPictures).

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Size;

constexpr int kFrames = 16;
constexpr Size kHintSize{120, 120};

double phase(int frame) { return 0.5 - 0.5 * std::cos(2 * M_PI * double(frame) / kFrames); }

void heightAdjust(Context& c, Size s, int frame) {
    beginIcon(c, s, 1.2);
    double stretch = 3 * phase(frame);
    c.setStrokeColor(hex(0xdd1d5b));
    stroke(c, {{3, 8 - stretch}, {21, 8 - stretch}});
    stroke(c, {{3, 16 + stretch}, {21, 16 + stretch}});
    c.setStrokeColor(ink());
    c.setFillColor(ink());
    disc(c, {12, 5.5 - stretch}, 2);
    stroke(c, {{12, 8 - stretch}, {12, 16 + stretch}});
    stroke(c, {{12, 16 + stretch}, {9, 21}});
    stroke(c, {{12, 16 + stretch}, {15, 21}});
    stroke(c, {{8, 11}, {16, 11}});
}

void stickerCreator(Context& c, Size s, int frame) {
    beginIcon(c, s, 1);
    c.setStrokeColor(ink().withAlpha(0.4));
    ring(c, {12, 12}, 8);
    double angle = 2 * M_PI * double(frame) / kFrames;
    foundation::Point blade{12 + 8 * std::cos(angle), 12 + 8 * std::sin(angle)};
    c.setStrokeColor(hex(0xdd1d5b));
    c.setFillColor(hex(0xdd1d5b));
    disc(c, blade, 1.8);
    c.setStrokeColor(ink());
    stroke(c, {{blade.x - 2, blade.y - 2}, {blade.x + 2, blade.y + 2}});
}

void sparkle(Context& c, Size s, int frame) {
    beginIcon(c, s, 1.4);
    double r = 4 + 5 * phase(frame);
    c.setStrokeColor(hex(0xdd1d5b));
    stroke(c, {{12, 12 - r}, {12, 12 + r}});
    stroke(c, {{12 - r, 12}, {12 + r, 12}});
    c.setFillColor(ink());
    disc(c, {12, 12}, 2.5);
}

}  // namespace

std::vector<PictureSpec> gifResources() {
    std::vector<PictureSpec> specs = {{"gifHeightAdjust", kHintSize, heightAdjust, kFrames, 0.08},
                                      {"gifStickerCreator", kHintSize, stickerCreator, kFrames, 0.08},
                                      {"gifWhatsNew", kHintSize, sparkle, kFrames, 0.08}};
    for (auto& preview : transitionPreviews()) specs.push_back(std::move(preview));
    return specs;
}

}  // namespace pictures
