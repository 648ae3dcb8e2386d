// The social page's link tiles (white marks drawn over the tile's own
// colour: the Instagram account, the video channel, the Facebook page, the
// Twitter profile and the hashtag), the contest banner and the sample
// order's picture of the marketplace.

#include <cmath>

#include "platform/graphics/Context.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using foundation::Size;
using graphics::Context;

constexpr Size kTileSize{80, 80};

void whiteIcon(Context& c, Size s) { beginWhiteIcon(c, s, 1.4); }

void instagram(Context& c, Size s, int) {
    whiteIcon(c, s);
    roundedBox(c, {6, 6, 12, 12}, 3.5, false);
    ring(c, {12, 12}, 2.8);
    disc(c, {15.5, 8.5}, 0.8);
}

void videoChannel(Context& c, Size s, int) {
    whiteIcon(c, s);
    roundedBox(c, {5, 7, 14, 10}, 3, false);
    fill(c, {{10.5, 9.5}, {14.5, 12}, {10.5, 14.5}});
}

void facebook(Context& c, Size s, int) {
    whiteIcon(c, s);
    stroke(c, {{14.5, 6.5}, {13, 6.5}, {11.5, 8}, {11.5, 18}});
    stroke(c, {{9.5, 11}, {14.5, 11}});
}

void twitter(Context& c, Size s, int) {
    whiteIcon(c, s);
    stroke(c, {{6, 16}, {9, 16.5}, {13, 15}, {16, 11}, {17, 7.5}, {18.5, 7}});
    stroke(c, {{16, 8}, {14, 7}, {12, 8.5}, {12, 10.5}, {8.5, 10}, {6.5, 7.5}});
}

void hashTag(Context& c, Size s, int) {
    whiteIcon(c, s);
    stroke(c, {{10, 6}, {9, 18}});
    stroke(c, {{15, 6}, {14, 18}});
    stroke(c, {{6.5, 10}, {17.5, 10}});
    stroke(c, {{6.5, 14}, {17.5, 14}});
}

// A wide banner: a star over two bands of the accent colours.
void contest(Context& c, Size s, int) {
    c.setFillColor(hex(0xdd1d5b));
    c.fillRect({0, 0, s.width, s.height});
    c.setFillColor(hex(0xf5a623));
    c.fillRect({0, s.height * 0.62, s.width, s.height * 0.38});
    c.setFillColor(graphics::Color::whiteColor());
    const double cx = s.width / 2, cy = s.height * 0.42, r = s.height * 0.28;
    graphics::Path star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? r * 0.45 : r;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const foundation::Point p{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
        if (i == 0) star.moveTo(p);
        else star.lineTo(p);
    }
    star.close();
    c.fillPath(star);
}

// The sample order: a portrait card with a soft sun.
void sampleOrder(Context& c, Size s, int) {
    c.setFillColor(hex(0x8ec5fc));
    c.fillRect({0, 0, s.width, s.height});
    c.setFillColor(hex(0xffd36e));
    c.fillEllipse({s.width * 0.55, s.height * 0.12, s.width * 0.3, s.width * 0.3});
    c.setFillColor(hex(0x3d7a4f));
    c.fillRect({0, s.height * 0.7, s.width, s.height * 0.3});
}

}  // namespace

std::vector<PictureSpec> socialPictures() {
    return {
        {"socailInstagram", kTileSize, instagram}, {"socialYoutube", kTileSize, videoChannel},
        {"socailFacebook", kTileSize, facebook},   {"socialTwitter", kTileSize, twitter},
        {"socailTavorin", kTileSize, hashTag},     {"contest", {320, 160}, contest},
        {"AdImage2", {160, 160}, sampleOrder},
    };
}

const PictureGroup registeredSocialPictures(socialPictures);

}  // namespace pictures
