/*
 * Pure geometry for the collage canvas, with no state of its own. A photo's place in a batch comes
 * from batchFrame, which asks batchGrid for the cell layout and boxFit for the size inside the
 * cell. The canvas shape takes another path: startingRatioRow picks a row, ratioOfRow turns its
 * text into a number and canvasFrame fits that shape into an area. Unusable sizes lead to an empty
 * size or to the input handed back, so no division by zero is reached through a picture's size.
 */
#include "editors/collage/FreeCollageRules.h"

#include <algorithm>
#include <cstdlib>

#include "editors/photo/PhotoCanvasRatio.h"

namespace velta {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

// The braces hold columns first, then rows. Counts above 9 share the 3x4 grid, so callers keep
// batches within kMaximumBatch.
FreeCollageRules::Grid FreeCollageRules::batchGrid(size_t count) {
    if (count == 0) return {0, 0};
    if (count == 1) return {1, 1};
    if (count == 2) return {1, 2};
    if (count <= 4) return {2, 2};
    if (count <= 6) return {2, 3};
    if (count <= 8) return {2, 4};
    if (count == 9) return {3, 3};
    return {3, 4};
}

Size FreeCollageRules::boxFit(Size picture, Size box) {
    if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) return {0, 0};
    Size size;
    if (picture.width > picture.height) {
        size = {box.width, picture.height * box.width / picture.width};
    } else {
        size = {picture.width * box.height / picture.height, box.height};
    }
    // A 400x300 picture in a 100x50 box starts as 100x75; the height check then brings it to about
    // 66.7x50.
    if (size.width > box.width) size = {box.width, size.height * box.width / size.width};
    if (size.height > box.height) size = {size.width * box.height / size.height, box.height};
    return size;
}

Rect FreeCollageRules::batchFrame(size_t count, size_t index, Size picture, Size canvas) {
    Grid grid = batchGrid(count);
    if (grid.rows == 0 || index >= count) return {};
    double cellW = canvas.width / grid.columns, cellH = canvas.height / grid.rows;
    // Whole-number division picks the column: in a batch of 5 (2x3), index 4 gives column 1, row
    // 1.
    double column = double(index / size_t(grid.rows)), row = double(index % size_t(grid.rows));
    Size size = boxFit(picture, {cellW - 2 * kBatchMargin, cellH - 2 * kBatchMargin});
    Point centre{column * cellW + cellW / 2, row * cellH + cellH / 2};
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

Size FreeCollageRules::replacementSize(Size bounds, Size picture) {
    if (picture.width <= 0 || picture.height <= 0) return bounds;
    // A 400x100 picture in bounds 200x100 has rH 1 and rW 0.5, giving 200x50. Equal ratios return
    // the bounds untouched.
    float rH = float(bounds.height / picture.height), rW = float(bounds.width / picture.width);
    if (rH < rW) return {picture.width * rH, bounds.height};
    if (rH > rW) return {bounds.width, picture.height * rW};
    return bounds;
}

Size FreeCollageRules::insideFit(Size picture, Size box) {
    if (picture.width <= 0 || picture.height <= 0) return {0, 0};
    double factor = std::min(box.width / picture.width, box.height / picture.height);
    return {picture.width * factor, picture.height * factor};
}

const std::vector<RatioRow>& FreeCollageRules::arrayRatio() { return PhotoCanvasRatio::arrayRatio(); }

size_t FreeCollageRules::startingRatioRow(const std::optional<std::string>& draftRatio) {
    if (!draftRatio) return 0;
    const auto& rows = arrayRatio();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto it = rows[i].find("ratio");
        // Rows are matched by text, not by value, and the first match wins.
        if (it != rows[i].end() && it->second == *draftRatio) return i;
    }
    return 0;
}

std::optional<double> FreeCollageRules::ratioOfRow(size_t row) {
    const auto& rows = arrayRatio();
    if (row >= rows.size()) return 1.0;
    auto it = rows[row].find("ratio");
    if (it == rows[row].end() || it->second.empty()) return std::nullopt;
    // Text that does not start with a number parses as 0 and so means no fixed shape.
    double value = std::strtod(it->second.c_str(), nullptr);
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

Rect FreeCollageRules::canvasFrame(std::optional<double> ratio, Rect area) {
    if (!ratio || *ratio <= 0 || area.height() <= 0) return area;
    double width = area.width(), height = width / *ratio;
    // Ratio 0.5 in a 300x400 area first gives 300x600; too tall, it becomes 200x400.
    if (height > area.height()) {
        height = area.height();
        width = height * *ratio;
    }
    return {area.midX() - width / 2, area.midY() - height / 2, width, height};
}

Point FreeCollageRules::movedCentre(Point centre, Size from, Size to) {
    if (from.width <= 0 || from.height <= 0) return centre;
    return {centre.x * to.width / from.width, centre.y * to.height / from.height};
}

}  // namespace velta
