/*
 * Holds the table of selfie collage layouts and the geometry that goes with it. A layout's ratio
 * drives the crop of a shot and the masks over the preview, while its type picks the grid into
 * which the finished shots are drawn. The functions keep no state; sizes come from the arguments
 * and the constant tables.
 */
#include "input/SelfieLayouts.h"

#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/ImageOps.h"

namespace velta {

namespace {

struct Row {
    const char* name;
    uint64_t shots;
    double ratio;
    uint64_t type;
};

// The position here is the row number that thumbFrames takes, so kThumbs must keep the same order.
// Row and type differ: rows 0 and 1 both have type 0, and from there on the type is the row minus
// one.
constexpr Row kRows[SelfieLayouts::kLayoutCount] = {
    {"None", 1, 0.5625, 0},     {"layout_0", 1, 0.75, 0},  {"layout_1", 1, 1.0, 1},   {"layout_2", 2, 0.75, 2},
    {"layout_3", 2, 0.75, 3},   {"layout_4", 4, 0.75, 4},  {"layout_5", 4, 0.75, 5},  {"layout_6", 2, 1.0, 6},
    {"layout_7", 2, 1.0, 7},    {"layout_8", 4, 1.0, 8},   {"layout_9", 2, 0.5, 9},   {"layout_10", 2, 2.0, 10},
    {"layout_11", 3, 1.0 / 3, 11}, {"layout_12", 3, 3.0, 12}, {"layout_13", 4, 0.25, 13}, {"layout_14", 4, 4.0, 14},
};

using foundation::Rect;

// Frames lie within a 50 by 50 square and neighbours overlap by 2, as in the pair that ends at 26
// and starts at 24. The three single-shot rows have no frames.
const std::vector<Rect> kThumbs[SelfieLayouts::kLayoutCount] = {
    {},
    {},
    {},
    {{7, 12.5, 19, 25}, {24, 12.5, 19, 25}},
    {{15.5, 0, 19, 26}, {15.5, 24, 19, 26}},
    {{6, 0, 20, 26}, {24, 0, 20, 26}, {6, 24, 20, 26}, {24, 24, 20, 26}},
    {{20.31, 0, 9.37, 13.5}, {20.31, 11.5, 9.37, 13.5}, {20.31, 24, 9.37, 13.5}, {20.31, 36.5, 9.37, 13.5}},
    {{0, 12.5, 26, 25}, {24, 12.5, 26, 25}},
    {{12.5, 0, 25, 26}, {12.5, 24, 25, 26}},
    {{0, 0, 26, 26}, {24, 0, 26, 26}, {0, 24, 26, 26}, {24, 24, 26, 26}},
    {{0, 0, 26, 50}, {24, 0, 26, 50}},
    {{0, 0, 50, 26}, {0, 24, 50, 26}},
    {{0, 0, 17.66, 50}, {15.66, 0, 17.66, 50}, {31.32, 0, 17.66, 50}},
    {{0, 0, 50, 17.66}, {0, 15.66, 50, 17.66}, {0, 31.32, 50, 17.66}},
    {{0, 0, 12.5, 50}, {10.5, 0, 14.5, 50}, {23, 0, 14.5, 50}, {35.5, 0, 14.5, 50}},
    {{0, 0, 50, 12.5}, {0, 10.5, 50, 14.5}, {0, 23, 50, 14.5}, {0, 35.5, 50, 14.5}},
};

// Columns and rows of the grid a layout type composes.
std::pair<int, int> grid(uint64_t type) {
    // Columns times rows must equal the shot count in kRows, or shots are dropped or cells stay
    // empty. Types 0 and 1, and unknown ones, give a single cell.
    switch (type) {
        case 2: case 6: case 9: return {2, 1};
        case 3: case 7: case 10: return {1, 2};
        case 4: case 8: return {2, 2};
        case 5: case 14: return {1, 4};
        case 11: return {3, 1};
        case 12: return {1, 3};
        case 13: return {4, 1};
        default: return {1, 1};
    }
}

}  // namespace

std::vector<std::shared_ptr<Layout>> SelfieLayouts::arrayLayouts() {
    std::vector<std::shared_ptr<Layout>> out;
    for (const auto& row : kRows) {
        auto layout = std::make_shared<Layout>();
        layout->strImageName = row.name;
        layout->noOfImages = row.shots;
        layout->setRatio(row.ratio);
        layout->layoutType = row.type;
        out.push_back(std::move(layout));
    }
    return out;
}

foundation::Rect SelfieLayouts::cropRect(double w, double h, double ratio) {
    // Written as a negated comparison so that a NaN ratio is caught too; the full area is returned
    // then.
    if (!(ratio > 0) || w <= 0 || h <= 0) return {0, 0, w, h};
    // A target narrower than the picture trims the sides, otherwise top and bottom go. For 1080 by
    // 1920, ratio 0.5 keeps 960 columns from x = 60, and ratio 0.75 keeps 1440 rows from y = 240.
    // The minimum of 1 prevents an empty crop.
    if (ratio < w / h) {
        double width = std::max(1.0, std::round(h * ratio));
        return {std::floor((w - width) / 2), 0, width, h};
    }
    double height = std::max(1.0, std::round(w / ratio));
    return {0, std::floor((h - height) / 2), w, height};
}

graphics::ImagePtr SelfieLayouts::getImageWithRatio(const graphics::ImagePtr& image, double ratio) {
    if (!image) return nullptr;
    auto rect = cropRect(image->pixelWidth(), image->pixelHeight(), ratio);
    // Nothing to trim: the caller gets the same image object back, not a copy.
    if (rect.size.width == image->pixelWidth() && rect.size.height == image->pixelHeight()) return image;
    auto out = graphics::ImageOps::crop(*image, rect);
    if (out) out->setScale(1);
    return out;
}

LayoutComposition SelfieLayouts::composition(uint64_t layoutType, foundation::Size shot) {
    auto [columns, rows] = grid(layoutType);
    LayoutComposition out;
    out.canvas = {shot.width * columns, shot.height * rows};
    // Cells run left to right, then down. Type 4 with shots of 100 by 200 gives a 200 by 400
    // canvas and origins (0,0), (100,0), (0,200), (100,200).
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) out.origins.push_back({c * shot.width, r * shot.height});
    return out;
}

graphics::ImagePtr SelfieLayouts::processImages(const std::vector<graphics::ImagePtr>& shots, uint64_t layoutType) {
    if (shots.empty() || !shots.front()) return nullptr;
    // The first shot sets the cell size for all, so later shots are drawn into a rectangle of that
    // size whatever their own.
    foundation::Size shot{double(shots.front()->pixelWidth()), double(shots.front()->pixelHeight())};
    auto layout = composition(layoutType, shot);
    auto context = graphics::Context::create(layout.canvas, 1, true);
    if (!context) return nullptr;
    // Shots beyond the grid are ignored, and a null shot leaves its cell undrawn.
    for (size_t i = 0; i < shots.size() && i < layout.origins.size(); ++i)
        if (shots[i]) context->drawImage(*shots[i], {layout.origins[i], shot});
    return context->makeImage();
}

std::vector<foundation::Rect> SelfieLayouts::thumbFrames(int row) {
    if (row < 0 || row >= kLayoutCount) return {};
    return kThumbs[row];
}

LayoutMasks SelfieLayouts::masks(foundation::Size view, double ratio) {
    LayoutMasks out;
    if (!(ratio > 0)) return out;
    // Narrow ratios are masked at the sides, the rest above and below. A 375 by 667 view gets bars
    // of (667 - 375) / 2 = 146 for ratio 1 and 20.75 at each side for ratio 0.5. The lower limit
    // of 0 covers views too short for the ratio, such as 320 by 480 at 0.5625.
    if (ratio < 0.5625) {
        out.left = out.right = std::max(0.0, (view.width - ratio * view.height) / 2);
    } else {
        out.top = out.bottom = std::max(0.0, (view.height - view.width / ratio) / 2);
    }
    return out;
}

}  // namespace velta
