/*
 * Does the geometry of a crop box without keeping state: functions take rectangles and sizes and
 * return new values, and the preset table is built once on first use. Drags, moves and ratio
 * choices work in preview points; pixelRect is the last step, which turns the finished box into
 * video pixels.
 */
#include "editors/videotools/CropBoxRules.h"

#include <algorithm>
#include <cmath>

namespace velta {

using foundation::Rect;
using foundation::Size;

const std::vector<RatioRow>& CropBoxRules::presets() {
    static const std::vector<RatioRow> rows = [] {
        const char* table[][3] = {
            {"1:1", "ratio_1x1", "1"},           {"Custom", "ratio_original", ""},
            {"4:5", "ratio_4x5", "0.8"},         {"4:3", "ratio_4x3", "1.3333333334"},
            {"2:1", "ratio_2x1", "2"},           {"2:3", "ratio_2x3", "0.6666666667"},
            {"16:9", "ratio_16x9", "1.7777777778"}, {"5:4", "ratio_5x4", "1.25"},
            {"3:4", "ratio_3x4", "0.75"},        {"1:2", "ratio_1x2", "0.5"},
            {"3:2", "ratio_3x2", "1.5"},         {"9:16", "ratio_9x16", "0.5625"},
            {"5:7", "ratio_5x7", "0.7142857143"}, {"7:5", "ratio_7x5", "1.4"},
            {"3:5", "ratio_3x5", "0.6"},         {"5:3", "ratio_5x3", "1.6666666667"},
            {"10:16", "ratio_10x16", "0.625"},   {"16:10", "ratio_16x10", "1.6"},
            {"9:21", "ratio_9x21", "0.4285714286"}, {"21:9", "ratio_21x9", "2.33333333334"},
        };
        std::vector<RatioRow> list;
        for (const auto& row : table) list.push_back({{"name", row[0]}, {"image", row[1]}, {"ratio", row[2]}});
        return list;
    }();
    return rows;
}

std::optional<Rect> CropBoxRules::pixelRect(Rect box, double previewWidth, double videoWidth) {
    // The negated comparisons refuse NaN as well as zero and negative widths.
    if (!(previewWidth > 0) || !(videoWidth > 0)) return std::nullopt;
    double s = videoWidth / previewWidth;
    // The box and the scale are both taken from the preview, so a side
    // spanning the whole picture can land a rounding error short of it
    // (1079.9999 for 1080): that must not cost it 8 pixels.
    auto eighths = [](double pixels) {
        double whole = std::floor(pixels + 1e-6);
        return whole - std::fmod(whole, 8);
    };
    // With a 360 pt preview of a 1080 pixel video s is 3, so a 100 pt side gives 300 pixels and is
    // cut to 296. The origin is scaled but not rounded.
    double w = eighths(box.width() * s), h = eighths(box.height() * s);
    if (w < 8 || h < 8) return std::nullopt;
    return Rect{box.minX() * s, box.minY() * s, w, h};
}

Rect CropBoxRules::freeCorner(int tag, Rect start, double dx, double dy, Size preview) {
    double x = start.minX(), y = start.minY(), w = start.width(), h = start.height();
    switch (tag) {
    case 1: x += dx, y += dy, w -= dx, h -= dy; break;
    case 2: y += dy, w += dx, h -= dy; break;
    case 3: w += dx, h += dy; break;
    case 4: x += dx, w -= dx, h += dy; break;
    default: break;
    }
    x = std::max(0.0, x);
    y = std::max(0.0, y);
    // The preview's limit is applied after the minimum and so wins: at x = 300 in a 360 pt wide
    // preview the width can be only 60.
    w = std::min(std::max(w, kMinimumSide), preview.width - x);
    h = std::min(std::max(h, kMinimumSide), preview.height - y);
    return {x, y, w, h};
}

bool CropBoxRules::inside(Rect box, Size preview, double slack) {
    return box.minX() >= -slack && box.minY() >= -slack && box.maxX() <= preview.width + slack &&
           box.maxY() <= preview.height + slack;
}

Rect CropBoxRules::moved(Rect box, double dx, double dy, Size preview) {
    Rect out = box;
    // Each axis is tried alone, so a box against the right edge still slides up and down. A step
    // that would cross an edge is dropped whole, not shortened.
    Rect horizontal{box.minX() + dx, box.minY(), box.width(), box.height()};
    if (inside(horizontal, preview)) out.origin.x = horizontal.minX();
    Rect vertical{out.minX(), box.minY() + dy, box.width(), box.height()};
    if (inside(vertical, preview)) out.origin.y = vertical.minY();
    return out;
}

Rect CropBoxRules::boxForRatio(double ratio, Rect current, Size preview) {
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    // Full width is tried first. In a 360 x 640 preview ratio 2 gives 360 x 180; ratio 0.5 would
    // need a height of 720, so it becomes 320 x 640.
    double w = preview.width, h = w / ratio;
    if (h > preview.height) h = preview.height, w = h * ratio;
    // The current centre is kept as far as the box allows: a 320 pt box in a 360 pt preview can be
    // centred from 160 to 200, so a centre at 100 moves to 160.
    double cx = std::clamp(current.midX(), w / 2, preview.width - w / 2);
    double cy = std::clamp(current.midY(), h / 2, preview.height - h / 2);
    return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace velta
