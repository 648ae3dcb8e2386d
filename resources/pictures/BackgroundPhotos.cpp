// The background panels' photo entries: the category tiles
// ("UnsplashBackground", the dotted "PolkaBackground"), the free-photo
// search item ("Search", white, for a dark tile) and nine stock photos
// ("PhotoBg1" to "PhotoBg9"): a sky fading from top to horizon, a sun and
// two rows of hills, each in its own palette.

#include <iterator>
#include <string>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Color;
using graphics::Context;
using foundation::Size;

constexpr Size kStockSize{160, 240};

struct Palette {
    uint32_t skyTop, skyLow, sun, farHills, nearHills;
};

constexpr Palette kPalettes[] = {
    {0x1d3b8b, 0x8fc3ff, 0xfff1b8, 0x4a6fa5, 0x27496d}, {0xff7e5f, 0xfeb47b, 0xfff3c4, 0x8e4162, 0x4b2142},
    {0x0f2027, 0x2c5364, 0xe0f7fa, 0x203a43, 0x0b1a20}, {0x56ab2f, 0xa8e063, 0xffffe0, 0x3d7a1f, 0x1f4d10},
    {0x614385, 0x516395, 0xffd6e8, 0x3b2a5c, 0x1e1533}, {0xf7971e, 0xffd200, 0xfffbe6, 0xb35c00, 0x6b3600},
    {0x00c6ff, 0x0072ff, 0xffffff, 0x0050b3, 0x002a66}, {0xee9ca7, 0xffdde1, 0xffffff, 0xb76e79, 0x7a3f4a},
    {0x232526, 0x414345, 0xd9d9d9, 0x1b1c1d, 0x0d0e0e},
};

Color mix(uint32_t a, uint32_t b, double t) {
    Color ca = hex(a), cb = hex(b);
    return Color::rgba(ca.r + (cb.r - ca.r) * t, ca.g + (cb.g - ca.g) * t, ca.b + (cb.b - ca.b) * t, 1);
}

void stockPhoto(Context& c, Size s, const Palette& p) {
    const int bands = 48;
    const double horizon = s.height * 0.62;
    for (int i = 0; i < bands; ++i) {
        c.setFillColor(mix(p.skyTop, p.skyLow, double(i) / (bands - 1)));
        c.fillRect({0, horizon * i / bands, s.width, horizon / bands + 1});
    }
    c.setFillColor(hex(p.sun));
    c.fillEllipse({s.width * 0.58, s.height * 0.18, s.width * 0.26, s.width * 0.26});
    c.setFillColor(hex(p.farHills));
    c.fillRect({0, horizon, s.width, s.height - horizon});
    c.fillEllipse({-s.width * 0.3, horizon - s.height * 0.12, s.width * 0.9, s.height * 0.3});
    c.fillEllipse({s.width * 0.35, horizon - s.height * 0.08, s.width * 0.9, s.height * 0.25});
    c.setFillColor(hex(p.nearHills));
    c.fillEllipse({-s.width * 0.2, s.height * 0.74, s.width * 1.4, s.height * 0.5});
}

// A small photo frame with a hill and a sun, in colour.
void photoTile(Context& c, Size s, int) {
    stockPhoto(c, s, kPalettes[0]);
}

// Dots of a photo's colours on a light tile.
void polkaTile(Context& c, Size s, int) {
    c.setFillColor(hex(0xf2f2f7));
    c.fillRect({0, 0, s.width, s.height});
    const Palette& p = kPalettes[1];
    const uint32_t colours[] = {p.skyTop, p.skyLow, p.farHills, p.nearHills};
    const double cell = s.width / 5;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            c.setFillColor(hex(colours[(x + y) % 4]));
            c.fillEllipse({x * cell + cell * 0.1, y * cell + cell * 0.1, cell * 0.8, cell * 0.8});
        }
}

void magnifier(Context& c, Size s, int) {
    beginWhiteIcon(c, s, 2.2);
    ring(c, {10.5, 10.5}, 6);
    stroke(c, {{15, 15}, {20, 20}});
}

std::vector<PictureSpec> backgroundPhotos() {
    std::vector<PictureSpec> list = {{"UnsplashBackground", {40, 40}, photoTile}, {"Search", {24, 24}, magnifier},
                                     {"PolkaBackground", {40, 40}, polkaTile}};
    for (size_t i = 0; i < std::size(kPalettes); ++i) {
        const Palette palette = kPalettes[i];
        list.push_back({"PhotoBg" + std::to_string(i + 1), kStockSize,
                        [palette](Context& c, Size s, int) { stockPhoto(c, s, palette); }});
    }
    return list;
}

}  // namespace

const PictureGroup registeredBackgroundPhotos(backgroundPhotos);

}  // namespace pictures
