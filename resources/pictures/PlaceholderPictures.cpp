// Placeholders shown while a picture loads or when there is none: the
// profile picture ("UserThumb"), catalogue thumbnails ("TavorinThumb",
// "defaultFilterThumb"), the free collage tile ("FreeCollageLarge"), the store
// row's "View More" tile, the
// banner heading the store's sticker list ("CreateStickerBanner"), and the
// checker tile laid under a picture's transparent parts ("TransperantPixcel").

#include <algorithm>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Size;

// A person's silhouette on a round light-grey backing.
void userThumb(Context& c, Size s, int) {
    c.setFillColor(hex(0xe5e5ea));
    c.fillEllipse({0, 0, s.width, s.height});
    c.save();
    graphics::Path round;
    round.addEllipse({0, 0, s.width, s.height});
    c.clip(round);
    c.translate(s.width * 0.1, s.height * 0.14);
    personIcon(c, {s.width * 0.8, s.height * 0.86}, 0);
    c.restore();
}

// Several people on a grey tile: a catalogue item not loaded yet.
void catalogueThumb(Context& c, Size s, int) {
    c.setFillColor(hex(0xd1d1d6));
    c.fillRect({0, 0, s.width, s.height});
    c.save();
    c.translate(s.width * 0.05, s.height * 0.25);
    personIcon(c, {s.width * 0.5, s.height * 0.75}, 0);
    c.restore();
    c.save();
    c.translate(s.width * 0.45, s.height * 0.2);
    personIcon(c, {s.width * 0.55, s.height * 0.8}, 0);
    c.restore();
}

void filterThumb(Context& c, Size s, int) {
    c.setFillColor(hex(0x3a3a3c));
    c.fillRect({0, 0, s.width, s.height});
    beginIcon(c, s);
    c.setFillColor(hex(0xaeaeb2));
    disc(c, {16.5, 7.5}, 2.2);
    fill(c, {{0, 20}, {8, 10}, {13, 16}, {16, 13}, {24, 20}, {24, 24}, {0, 24}});
}

void freeCollage(Context& c, Size s, int) {
    c.setFillColor(hex(0xf2f2f7));
    c.fillRect({0, 0, s.width, s.height});
    beginIcon(c, s, 1);
    const uint32_t tiles[] = {0xff8a65, 0x64b5f6, 0x81c784};
    const foundation::Rect rects[] = {{3, 4, 10, 12}, {11, 9, 10, 11}, {6, 13, 8, 8}};
    for (int i = 0; i < 3; ++i) {
        c.save();
        c.translate(rects[i].midX(), rects[i].midY());
        c.rotate((i - 1) * 0.2);
        c.translate(-rects[i].midX(), -rects[i].midY());
        c.setFillColor(hex(0xffffff));
        c.fillRect(rects[i]);
        c.setFillColor(hex(tiles[i]));
        c.fillRect({rects[i].minX() + 1, rects[i].minY() + 1, rects[i].width() - 2, rects[i].height() - 2});
        c.restore();
    }
}

// The sticker list's banner: a rose band fading to orange in stripes, a
// peeling sticker on the left and the invitation beside it.
void createStickerBanner(Context& c, Size s, int) {
    const int bands = 24;
    for (int i = 0; i < bands; ++i) {
        double t = static_cast<double>(i) / (bands - 1);
        c.setFillColor(graphics::Color::rgba((221 + t * (255 - 221)) / 255.0, (29 + t * (140 - 29)) / 255.0,
                                             (91 + t * (60 - 91)) / 255.0));
        c.fillRect({s.width * i / bands, 0, s.width / bands + 1, s.height});
    }
    // The sticker: a white rounded square whose top-right corner peels.
    const double side = s.height * 0.56, x = s.height * 0.24, y = (s.height - side) / 2, fold = side * 0.3;
    c.setFillColor(graphics::Color::whiteColor());
    fill(c, {{x, y}, {x + side - fold, y}, {x + side, y + fold}, {x + side, y + side}, {x, y + side}});
    c.setFillColor(hex(0xffc1d6));
    fill(c, {{x + side - fold, y}, {x + side - fold, y + fold}, {x + side, y + fold}});
    c.setFillColor(hex(0xdd1d5b));
    disc(c, {x + side * 0.36, y + side * 0.42}, side * 0.06);
    disc(c, {x + side * 0.62, y + side * 0.42}, side * 0.06);
    graphics::Path smile;
    smile.addArc({x + side * 0.49, y + side * 0.55}, side * 0.2, 0.35, 2.79, true);
    c.setStrokeColor(hex(0xdd1d5b));
    c.setLineWidth(side * 0.05);
    c.strokePath(smile);

    graphics::ParagraphStyle paragraph;
    paragraph.alignment = graphics::TextAlignment::Left;
    graphics::AttributedString title(
        "Create your own stickers",
        graphics::TextAttributes(graphics::Font::boldSystemFont(s.height * 0.2), graphics::Color::whiteColor()),
        paragraph);
    graphics::TextDrawOptions options;
    options.centreVertically = true;
    double left = x + side + s.height * 0.2;
    graphics::TextRenderer::draw(c, title, {left, 0, s.width - left - 10, s.height}, options);
}

// The store row's last tile, leading to the whole section: a light card
// with an arrow in a ring and three dots under it.
void viewMore(Context& c, Size s, int) {
    c.setFillColor(hex(0xf2f2f7));
    c.fillRect({0, 0, s.width, s.height});
    const double side = std::min(s.width, s.height) * 0.5;
    c.translate((s.width - side) / 2, (s.height - side) / 2);
    beginIcon(c, {side, side}, 1.6);
    c.setStrokeColor(hex(0xdd1d5b));
    c.setFillColor(hex(0xdd1d5b));
    ring(c, {12, 10}, 8);
    arrow(c, {8, 10}, {16.5, 10}, 3.5);
    for (double x : {7.0, 12.0, 17.0}) disc(c, {x, 22}, 1.3);
}

// Two squares a side, white and light grey, repeated under transparency.
void checkerTile(Context& c, Size s, int) {
    c.setFillColor(graphics::Color::whiteColor());
    c.fillRect({0, 0, s.width, s.height});
    c.setFillColor(graphics::Color::white(0.8));
    c.fillRect({0, 0, s.width / 2, s.height / 2});
    c.fillRect({s.width / 2, s.height / 2, s.width / 2, s.height / 2});
}

}  // namespace

std::vector<PictureSpec> placeholderPictures() {
    return {
        {"UserThumb", {120, 120}, userThumb},
        {"TavorinThumb", {120, 120}, catalogueThumb},
        {"defaultFilterThumb", {60, 60}, filterThumb},
        {"FreeCollageLarge", {150, 150}, freeCollage},
        {"CreateStickerBanner", {360, 100}, createStickerBanner},
        {"View More", {120, 120}, viewMore},
        {"TransperantPixcel", {16, 16}, checkerTile},
    };
}

const PictureGroup registeredPlaceholderPictures(placeholderPictures);

}  // namespace pictures
