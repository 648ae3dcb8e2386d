// The sticker picker's category strip icons for its own two categories
// while they hold nothing yet: "StickerRecent" (a clock) and
// "StickerCustom" (a sticker with a peeled corner and a plus), in the
// template ink on the 24-unit grid over the strip's light cells.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {
namespace stickerpicker {  // inside the folder's unity batches, apart from the other groups' painters

using foundation::Size;
using graphics::Context;

constexpr Size kCategoryIconSize{40, 40};

void recent(Context& c, Size s, int) {
    c.translate(s.width * 0.2, s.height * 0.2);
    beginIcon(c, {s.width * 0.6, s.height * 0.6}, 1.8);
    ring(c, {12, 12}, 9.5);
    stroke(c, {{12, 6.5}, {12, 12}, {16, 14.5}});
}

void custom(Context& c, Size s, int) {
    c.translate(s.width * 0.2, s.height * 0.2);
    beginIcon(c, {s.width * 0.6, s.height * 0.6}, 1.8);
    graphics::Path sheet;
    sheet.moveTo({14, 21});
    sheet.lineTo({6, 21});
    sheet.quadCurveTo({3, 21}, {3, 18});
    sheet.lineTo({3, 6});
    sheet.quadCurveTo({3, 3}, {6, 3});
    sheet.lineTo({18, 3});
    sheet.quadCurveTo({21, 3}, {21, 6});
    sheet.lineTo({21, 14});
    sheet.close();
    c.strokePath(sheet);
    stroke(c, {{21, 14}, {14, 14}, {14, 21}});
    stroke(c, {{9, 6.5}, {9, 12.5}});
    stroke(c, {{6, 9.5}, {12, 9.5}});
}

std::vector<PictureSpec> stickerPickerIcons() {
    return {{"StickerRecent", kCategoryIconSize, recent}, {"StickerCustom", kCategoryIconSize, custom}};
}

}  // namespace stickerpicker

const PictureGroup registeredStickerPickerIcons(stickerpicker::stickerPickerIcons);

}  // namespace

}  // namespace pictures
