/*
 * Turns a ratio into rows, rows into pixel rectangles, and rectangles into separate images. cut()
 * runs that whole path, while snapshotScale() and postingOrder() serve the steps before and after
 * it. There is no shared state; rectangles refer to the upright picture, so orientation is
 * normalised before measuring.
 */
#include "tools/gridsplit/GridTiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velta {

int GridTiles::rowsForRatio(double ratio) {
    if (ratio == 3) return 1;
    if (ratio == 1.5) return 2;
    if (ratio == 1) return 3;
    if (ratio == 0.75) return 4;
    if (ratio == 0.6) return 5;
    return 1;
}

std::vector<PixelRect> GridTiles::tileRects(int pixelWidth, int pixelHeight, double ratio) {
    std::vector<PixelRect> rects;
    if (pixelWidth <= 0 || pixelHeight <= 0) return rects;
    const double d = pixelWidth / 3.0;
    const int rows = rowsForRatio(ratio);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Outward: floor of the near edges, ceiling of the far ones.
            const int x0 = std::clamp(int(std::floor(c * d)), 0, pixelWidth);
            // For a 100-pixel width d is 33.33, so the near edges are 0, 33, 66 and the far ones
            // 34, 67, 100. A row past the bottom clamps both edges to the height and comes out 0
            // high.
            const int y0 = std::clamp(int(std::floor(r * d)), 0, pixelHeight);
            const int x1 = std::clamp(int(std::ceil((c + 1) * d)), 0, pixelWidth);
            const int y1 = std::clamp(int(std::ceil((r + 1) * d)), 0, pixelHeight);
            // Empty rectangles stay in the list, so index r * 3 + c holds for the full grid.
            rects.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        }
    }
    return rects;
}

graphics::ImagePtr GridTiles::crop(const graphics::Image& image, const PixelRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return nullptr;
    auto upright = image.normalizedOrientation();
    if (!upright) return nullptr;
    const int x0 = std::clamp(rect.x, 0, upright->pixelWidth());
    const int y0 = std::clamp(rect.y, 0, upright->pixelHeight());
    const int x1 = std::clamp(rect.x + rect.width, 0, upright->pixelWidth());
    const int y1 = std::clamp(rect.y + rect.height, 0, upright->pixelHeight());
    if (x1 <= x0 || y1 <= y0) return nullptr;
    auto tile = graphics::Image::createForOverwrite(x1 - x0, y1 - y0, 1.0);
    if (!tile) return nullptr;
    for (int y = y0; y < y1; ++y)
        std::memcpy(tile->row(y - y0), upright->row(y) + x0, size_t(x1 - x0) * sizeof(uint32_t));
    tile->markDirty();
    return tile;
}

std::vector<graphics::ImagePtr> GridTiles::cut(const graphics::Image& image, double ratio) {
    std::vector<graphics::ImagePtr> tiles;
    // tileRects() needs the upright size, since a rotated picture may swap width and height.
    auto upright = image.normalizedOrientation();
    if (!upright) return tiles;
    // Empty rectangles give no tile, so the result can be shorter than the rectangle list.
    for (const PixelRect& rect : tileRects(upright->pixelWidth(), upright->pixelHeight(), ratio))
        if (auto tile = crop(*upright, rect)) tiles.push_back(std::move(tile));
    return tiles;
}

double GridTiles::snapshotScale(foundation::Size canvas, int pictureWidth, double shownWidth, double screenScale,
                                int64_t budget) {
    double scale = screenScale > 0 ? screenScale : 1;
    // Written as negated comparisons so that a NaN size is caught too, before the divisions below.
    if (!(canvas.width > 0) || !(canvas.height > 0)) return scale;
    if (pictureWidth > 0 && shownWidth > 0) scale = std::max(scale, pictureWidth / shownWidth);
    if (pictureWidth > 0) scale = std::max(scale, pictureWidth / canvas.width);
    const double area = canvas.width * canvas.height;
    // A 400 x 400 canvas at scale 10 needs 16,000,000 pixels; with a budget of 4,000,000 the scale
    // becomes sqrt(25) = 5. This may fall below the screen's scale, and the floor of 1 wins over
    // the budget.
    if (budget > 0 && area * scale * scale > double(budget)) scale = std::max(1.0, std::sqrt(double(budget) / area));
    return scale;
}

std::vector<graphics::ImagePtr> GridTiles::postingOrder(std::vector<graphics::ImagePtr> tiles) {
    std::reverse(tiles.begin(), tiles.end());
    return tiles;
}

}  // namespace velta
