/*
 * Turns collage layout text into rectangles and fits them to a thumbnail or a canvas. Text goes
 * through cellStrings and then parseCell; the rectangle goes on to thumbnailRect, or to
 * canvasRect, which applies the spacing before it scales. No state is kept between calls.
 */
#include "model/FrameString.h"

#include <cmath>

#include "platform/foundation/Format.h"
#include "platform/foundation/NumberParsing.h"

namespace velta {

namespace {

// Empty parts are kept: "a||b" gives three parts and empty text gives one empty part, so the
// result always has at least one.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The far edge lies within the margin of the square's side (318, not 320).
bool touchesFarSide(double origin, double length) {
    return origin + length + FrameString::kMargin >= FrameString::kDesignSide - 2;
}

}  // namespace

std::vector<std::string> FrameString::cellStrings(std::string_view frame) { return split(frame, '|'); }

std::optional<foundation::Rect> FrameString::parseCell(std::string_view cell) {
    auto parts = split(cell, '_');
    // "7_7_306_" still passes, because the empty fourth part counts, and its height reads 0.
    if (parts.size() != 4) return std::nullopt;
    return foundation::Rect(foundation::doubleValue(parts[0]), foundation::doubleValue(parts[1]),
                            foundation::doubleValue(parts[2]), foundation::doubleValue(parts[3]));
}

foundation::Rect FrameString::thumbnailRect(const foundation::Rect& cell, double thumbnailWidth) {
    double s = thumbnailWidth / kDesignSide;
    return {s * cell.origin.x, s * cell.origin.y, s * cell.size.width, s * cell.size.height};
}

double FrameString::spacingUnits(int spacing) {
    switch (spacing) {
        case 1: return 3.5;
        case 2: return 7;
        default: return 0;
    }
}

foundation::Rect FrameString::spacedCell(const foundation::Rect& cell, int spacing) {
    double f = spacingUnits(spacing);
    double x = cell.origin.x, y = cell.origin.y, w = cell.size.width, h = cell.size.height;
    // Moving the origin back by f takes f more length to hold the far edge still; a cell touching
    // the far side grows by another f. With spacing 2, 7_7_306_306 becomes 0, 0, 320, 320.
    double w2 = touchesFarSide(x, w) ? w + 2 * f : w + f;
    double h2 = touchesFarSide(y, h) ? h + 2 * f : h + f;
    // Each number is cut towards zero separately: with spacing 1, an origin of 7 becomes 3 and a
    // side of 306 becomes 313.
    return {std::trunc(x - f), std::trunc(y - f), std::trunc(w2), std::trunc(h2)};
}

foundation::Rect FrameString::canvasRect(const foundation::Rect& cell, int spacing, const foundation::Size& canvas) {
    foundation::Rect r = spacedCell(cell, spacing);
    // Scaling comes after the cut, so on a canvas 640 wide an x of 3 lands at 6.
    double sx = canvas.width / kDesignSide, sy = canvas.height / kDesignSide;
    return {sx * r.origin.x, sy * r.origin.y, sx * r.size.width, sy * r.size.height};
}

std::string FrameString::cellString(const foundation::Rect& rect) {
    return foundation::stringWithFormat("%f_%f_%f_%f", rect.origin.x, rect.origin.y, rect.size.width,
                                        rect.size.height);
}

}  // namespace velta
