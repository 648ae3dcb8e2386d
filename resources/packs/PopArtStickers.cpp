/*
 * Draws the comic stickers, each on its own transparent canvas scaled so that the drawing code
 * works on a fixed 100 x 100 grid. A drawing goes from back to front: inked lays down shadow,
 * outline and fill, halftone adds dots clipped to the same shape, and word puts fitted lettering
 * on top. Changing that order would let the fill hide the dots or the dots cover the letters.
 * PopArtStickers::drawAll checks for the font, then runs the list of drawings in order.
 */
#include "resources/packs/PopArtStickers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextRenderer.h"
#include "resources/packs/Pictures.h"
#include "resources/packs/Shapes.h"

using foundation::Point;
using foundation::Rect;
using graphics::Color;
using graphics::Context;

namespace packs {

namespace {

// Drawings are made on a 100 x 100 grid and scaled to the sticker's size.
constexpr double kGrid = 100;

Color popHex(uint32_t rgb) {
    return Color::rgba(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

const Color kInk = popHex(0x111111);

// In grid units, so it grows with the sticker: at side 500 it is 12.5 pixels.
constexpr double kShadowOffset = 2.5;

// The shape over a hard ink shadow, with an ink outline around it. The
// outline is stroked twice as wide before the fill covers its inner half, so
// shapes made of overlapping parts are outlined only around their union.
void inked(Context& c, const graphics::Path& shape, Color fill, double outline = 3) {
    c.setFillColor(kInk);
    // The shadow is the bare shape without its outline. Along a diagonal it reaches 2.5 * sqrt(2),
    // about 3.5, against 3 for the default outline, so a thicker outline soon hides it.
    c.fillPath(shape.transformed(foundation::AffineTransform::translation(kShadowOffset, kShadowOffset)));
    c.setStrokeColor(kInk);
    c.setLineWidth(outline * 2);
    c.setLineJoin(graphics::LineJoin::Round);
    c.strokePath(shape);
    c.setFillColor(fill);
    c.fillPath(shape);
}

// Halftone dots inside the shape.
void halftone(Context& c, const graphics::Path& shape, Color dots, double spacing = 6) {
    graphics::Path grid;
    Rect b = shape.bounds();
    for (double y = b.minY(); y <= b.maxY(); y += spacing)
        for (double x = b.minX() + (static_cast<int>((y - b.minY()) / spacing) % 2) * spacing / 2; x <= b.maxX(); x += spacing) {
            // Dots grow from minY to maxY: with spacing 6 the radius goes from about 0.8 to about
            // 1.85, still under half the spacing, so neighbours in a row stay apart. The max
            // avoids dividing by zero for a shape with no height.
            double r = spacing * 0.22 * (0.6 + 0.8 * (y - b.minY()) / std::max(1.0, b.height()));
            grid.addEllipse(Rect(x - r, y - r, 2 * r, 2 * r));
        }
    // The grid fills the bounding box, so the clip is what keeps dots inside the shape; restore
    // lifts it again for later drawing.
    c.save();
    c.clip(shape);
    c.setFillColor(dots);
    c.fillPath(grid);
    c.restore();
}

graphics::AttributedString wordText(const std::string& text, double size, Color fill) {
    graphics::TextAttributes attributes(graphics::Font(PopArtStickers::kFontName, size), fill);
    attributes.outline = {kInk, -8};
    graphics::ParagraphStyle paragraph;
    paragraph.alignment = graphics::TextAlignment::Center;
    // The word must stay on one line, because the size is fitted to a single line's ink.
    paragraph.wraps = false;
    return graphics::AttributedString(text, attributes, paragraph);
}

// A shouted word: as large as fits `box` (text grows in proportion to its
// size, so one measurement gives the size), filled, with an ink outline and
// a hard ink shadow, turned by `tilt` radians around the box's centre.
void word(Context& c, const std::string& text, const Rect& box, Color fill, double tilt = 0) {
    constexpr double kProbe = 40;
    graphics::TextLayout probe(wordText(text, kProbe, fill));
    Rect probeInk = probe.inkBounds();
    // The smaller ratio wins so that both dimensions fit. If the probe ink is 80 x 30 and the box
    // 64 x 40, the ratios are 0.8 and 1.33, giving size 32. The text needs visible ink, as its
    // width and height are divisors. The tilt is not counted in the fit.
    double size = kProbe * std::min(box.width() / probeInk.width(), box.height() / probeInk.height());
    graphics::TextLayout shadow(wordText(text, size, kInk), box.width());
    graphics::TextLayout layout(wordText(text, size, fill), box.width());
    Rect ink = layout.inkBounds();
    c.save();
    c.translate(box.midX(), box.midY());
    c.rotate(tilt);
    // Centred alignment within box.width() handles the horizontal position. Vertically the ink's
    // own middle is placed on the box centre, so unused space above or below the letters does not
    // shift the word.
    foundation::Point origin{-box.width() / 2, -(ink.origin.y + ink.size.height / 2)};
    // Drawn first so the letters cover it. The offset is applied after the rotation, so the shadow
    // turns with the word.
    graphics::TextRenderer::draw(c, shadow, {origin.x + kShadowOffset * 0.6, origin.y + kShadowOffset * 0.6});
    graphics::TextRenderer::draw(c, layout, origin);
    c.restore();
}

void burstWord(Context& c, const std::string& text, uint32_t burst, uint32_t letters, unsigned seed, double tilt) {
    inked(c, Shapes::burst({50, 50}, 94, 84, 14, seed), popHex(burst));
    // The burst is built again with the same arguments as above; both calls must stay alike, seed
    // included, or the dots would be clipped to a different outline.
    halftone(c, Shapes::burst({50, 50}, 94, 84, 14, seed), Color::white(1, 0.35));
    word(c, text, Rect(18, 30, 64, 40), popHex(letters), tilt);
}

void bubbleWord(Context& c, const std::string& text, uint32_t bubble, uint32_t letters, bool tailLeft) {
    // The tail tip sits 32 units left or right of the middle, and the word tilts the opposite way
    // for each side. The bubble and the word box share the centre (50, 41).
    auto shape = Shapes::speechBubble(Rect(6, 10, 88, 62), {tailLeft ? 18.0 : 82.0, 94});
    inked(c, shape, popHex(bubble));
    word(c, text, Rect(14, 20, 72, 42), popHex(letters), tailLeft ? -0.06 : 0.06);
}

void halftoneHeart(Context& c) {
    auto heart = Shapes::heart({50, 52}, 86);
    inked(c, heart, popHex(0xF0283C), 3.5);
    halftone(c, heart, popHex(0xFF8FA3), 5);
    // The highlight comes last so that the dots do not show over it.
    c.setFillColor(Color::white(1, 0.85));
    c.fillEllipse(Rect(22, 24, 14, 9));
}

void halftoneStar(Context& c) {
    auto star = Shapes::star({50, 53}, 46, 20, 5);
    inked(c, star, popHex(0xFFD31A), 3.5);
    halftone(c, star, popHex(0xFF9F1A), 5);
}

void lightningBolt(Context& c) {
    // The box spans 4 to 96 in height, which leaves the 3.5 outline just inside the 100-unit grid.
    auto bolt = Shapes::lightning(Rect(14, 4, 72, 92));
    inked(c, bolt, popHex(0xFFE11A), 3.5);
    halftone(c, bolt, popHex(0xFFB000), 5);
}

void thoughtCloud(Context& c) {
    inked(c, Shapes::cloud(Rect(6, 12, 88, 58)), Color::white(1));
    // Both trailing bubbles go into one path, so a single inked call lays down both shadows and
    // outlines before either fill.
    graphics::Path dots;
    dots.addEllipse(Rect(20, 78, 10, 8));
    dots.addEllipse(Rect(10, 90, 6, 5));
    inked(c, dots, Color::white(1), 2.5);
    word(c, "HMM...", Rect(18, 26, 64, 34), popHex(0x7E57C2));
}

void loveHeart(Context& c) {
    auto heart = Shapes::heart({50, 52}, 92);
    inked(c, heart, popHex(0xFF4FA0), 3.5);
    halftone(c, heart, popHex(0xFF9BCB), 5);
    word(c, "LOVE", Rect(18, 34, 64, 30), Color::white(1), -0.08);
}

}  // namespace

std::vector<graphics::ImagePtr> PopArtStickers::drawAll(int side) {
    // Checked before any drawing, so a missing font raises an error instead of yielding stickers
    // without their intended lettering. The size 12 serves only this check.
    if (!graphics::Font(kFontName, 12).isAvailable())
        throw std::runtime_error(std::string("the font ") + kFontName + " is missing (Debian package fonts-league-spartan)");
    // The list order is the order of the returned stickers. Each burst has its own seed, which
    // varies its outline.
    const std::vector<std::function<void(Context&)>> drawings = {
        [](Context& c) { burstWord(c, "POW!", 0xFFD31A, 0xF0283C, 1, -0.12); },
        [](Context& c) { burstWord(c, "BOOM!", 0xFF7A1A, 0xFFE11A, 2, 0.08); },
        [](Context& c) { bubbleWord(c, "WOW!", 0xFFFFFF, 0xFF3D8B, true); },
        [](Context& c) { burstWord(c, "OMG!", 0x2EC4F1, 0xFFFFFF, 3, -0.06); },
        [](Context& c) { burstWord(c, "ZAP!", 0x9B5DE5, 0xFFE11A, 4, 0.1); },
        [](Context& c) { bubbleWord(c, "LOL", 0xFFF3B0, 0x1E88E5, false); },
        [](Context& c) { burstWord(c, "BAM!", 0xF0283C, 0xFFE11A, 5, -0.1); },
        [](Context& c) { bubbleWord(c, "HI!", 0xB9FBC0, 0xF0283C, true); },
        halftoneHeart,
        halftoneStar,
        lightningBolt,
        thoughtCloud,
        [](Context& c) { burstWord(c, "YAY!", 0x4CD964, 0xFFFFFF, 6, 0.07); },
        [](Context& c) { bubbleWord(c, "COOL!", 0x80DEEA, 0xFFFFFF, false); },
        loveHeart,
        [](Context& c) { burstWord(c, "WHAM!", 0xFF3D8B, 0xFFE11A, 7, -0.08); },
    };
    std::vector<graphics::ImagePtr> out;
    for (const auto& draw : drawings) {
        auto context = Pictures::canvas(side, side, false);
        // The scale belongs to this sticker's canvas alone and does not build up over the loop;
        // side 500 gives a factor of 5.
        context->scaleBy(side / kGrid, side / kGrid);
        draw(*context);
        out.push_back(context->makeImage());
    }
    return out;
}

}  // namespace packs
