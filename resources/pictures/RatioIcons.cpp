// The canvas ratio icons: a frame of the ratio's proportions with the ratio
// written inside it ("ratio_4x5" shows a 4 : 5 frame reading "4:5"), the
// picture's own shape as a picture in a dashed frame, the phone wallpaper
// as a phone and the cover as a wide banner.

#include <algorithm>
#include <cstdio>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"
#include "resources/pictures/BuiltInPictures.h"
#include "resources/pictures/IconDrawing.h"

namespace pictures {

namespace {

using graphics::Context;
using foundation::Rect;
using foundation::Size;

constexpr Size kRatioSize{40, 40};
constexpr double kFrameSide = 21;  // grid units the longer side takes

// The frame of w : h, centred on the grid.
Rect frameFor(double w, double h) {
    double k = kFrameSide / std::max(w, h);
    return {12 - w * k / 2, 12 - h * k / 2, w * k, h * k};
}

void label(Context& c, const std::string& text, Rect r) {
    double size = std::clamp(std::min(r.size.width / (0.62 * static_cast<double>(text.size())), r.size.height * 0.6), 3.0,
                             7.0);
    graphics::ParagraphStyle paragraph;
    paragraph.alignment = graphics::TextAlignment::Center;
    graphics::AttributedString string(text, graphics::TextAttributes(graphics::Font::boldSystemFont(size), ink()),
                                      paragraph);
    graphics::TextDrawOptions options;
    options.centreVertically = true;
    graphics::TextRenderer::draw(c, string, r, options);
}

PictureSpec ratio(int w, int h) {
    std::string name = "ratio_" + std::to_string(w) + "x" + std::to_string(h);
    return {name, kRatioSize, [w, h](Context& c, Size s, int) {
                beginIcon(c, s, 1.6);
                Rect r = frameFor(w, h);
                roundedBox(c, r, 1.2, false);
                label(c, std::to_string(w) + ":" + std::to_string(h), r);
            }};
}

void original(Context& c, Size s, int) {
    beginIcon(c, s, 1.4);
    c.setLineDash(0, {2, 1.6});
    roundedBox(c, {2.5, 2.5, 19, 19}, 1.5, false);
    c.setLineDash(0, {});
    fill(c, {{6, 17}, {10, 11}, {13, 15}, {15, 13}, {18, 17}});
    disc(c, {15.5, 8}, 1.6);
}

void wallpaper(Context& c, Size s, int) {
    beginIcon(c, s, 1.6);
    Rect phone = frameFor(0.46205357143, 1);
    roundedBox(c, phone, 2, false);
    stroke(c, {{11, phone.maxY() - 2}, {13, phone.maxY() - 2}});
}

void cover(Context& c, Size s, int) {
    beginIcon(c, s, 1.6);
    Rect banner = frameFor(2.7015873016, 1);
    roundedBox(c, banner, 1.2, false);
    label(c, "f", banner);
}

}  // namespace

std::vector<PictureSpec> ratioIcons() {
    std::vector<PictureSpec> out = {{"ratio_original", kRatioSize, original}};
    const int ratios[][2] = {{1, 1},  {4, 5},  {4, 3},   {2, 1},   {2, 3}, {16, 9}, {5, 4},
                             {3, 4},  {1, 2},  {3, 2},   {9, 16},  {5, 7}, {7, 5},  {3, 5},
                             {5, 3},  {10, 16}, {16, 10}, {9, 21}, {21, 9}};
    for (const auto& r : ratios) out.push_back(ratio(r[0], r[1]));
    out.push_back({"iPhoneWallpaper", kRatioSize, wallpaper});
    out.push_back({"ratio_fbCover", kRatioSize, cover});
    return out;
}

const PictureGroup registeredRatioIcons(ratioIcons);

}  // namespace pictures
