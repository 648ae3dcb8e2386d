/*
 * Turns sizes, slider values and pixels into the numbers of the drawing screen, without keeping
 * any state. Sizes that are zero, negative or not finite get a fixed answer before anything is
 * divided by them; sizeSliderRange expects a zoom above 0.
 */
#include "kit/DrawingScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace velta::drawingscreen {

using foundation::Rect;
using foundation::Size;

namespace {

bool positive(double v) { return v > 0 && std::isfinite(v); }

Rect centred(Size picture, Size content) {
    return {(content.width - picture.width) / 2, (content.height - picture.height) / 2, picture.width, picture.height};
}

}  // namespace

ContentLayout contentLayout(Size picture, Size scroll) {
    const double W = picture.width, H = picture.height, w = scroll.width, h = scroll.height;
    if (!positive(W) || !positive(H) || !positive(w) || !positive(h)) return {{1, 1}, {0, 0, 1, 1}, 1};
    ContentLayout layout;
    if (W < H) {
        layout.contentSize = {H * w / h, H};
        layout.pictureFrame = centred(picture, layout.contentSize);
        layout.zoomScale = h / layout.contentSize.height;
        // A negative x means the picture is wider than the area. For 900 x 1000 in 400 x 800 the
        // area is 500 x 1000 and x is -200, so the width rule below gives 900 x 1800 instead.
        if (layout.pictureFrame.origin.x >= 0) return layout;
    }
    layout.contentSize = {W, W * h / w};
    layout.pictureFrame = centred(picture, layout.contentSize);
    layout.zoomScale = w / layout.contentSize.width;
    return layout;
}

// A zoom of 0.5 gives minimum 2, maximum 80 and value 2 + 78 / 3 = 28.
SliderRange sizeSliderRange(double minimumZoomScale) {
    SliderRange range;
    range.minimum = static_cast<float>(1 / minimumZoomScale);
    range.maximum = static_cast<float>(40 / minimumZoomScale);
    range.value = range.minimum + (range.maximum - range.minimum) / 3.0f;
    return range;
}

double brushStampScale(float minimum, float maximum, float value) {
    const float scale = minimum + (maximum - value);
    return positive(scale) ? scale : 0;
}

Rect drawnPixelBox(const graphics::Image& image) {
    const int width = image.pixelWidth(), height = image.pixelHeight();
    // The bounds start inside out, so the first drawn pixel sets all four; maxX still at -1 means
    // none was found.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    // Both ends are included: columns 3 to 5 are 3 wide.
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

Rect relativeRect(const Rect& box, Size area, Size cutPixels) {
    if (!positive(area.width) || !positive(area.height)) return {};
    // Centres are counted in half areas, so the middle is 1, 1: midX 50 in a width of 200 gives
    // 0.5.
    return {box.midX() / (area.width / 2), box.midY() / (area.height / 2), cutPixels.width / area.width,
            cutPixels.height / area.height};
}

}  // namespace velta::drawingscreen
