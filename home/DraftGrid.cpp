/*
 * Computes item sizes for the drafts grids and loads the thumbnails whose proportions set the item
 * heights.
 */
#include "home/DraftGrid.h"

#include <cmath>

#include "model/DraftArchive.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

int DraftGrid::columnCount() {
    return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet ? 4 : 2;
}

double DraftGrid::listItemWidth(double gridWidth, int columns) {
    // For a width of 390 and 2 columns: 390 - 32 - 16 = 342, so items are 171 wide. The division
    // is done in float.
    const float room = static_cast<float>(gridWidth - 16 - 16 - (16.0 * columns - 16));
    return static_cast<double>(room / static_cast<float>(columns));
}

double DraftGrid::sheetItemWidth(double gridWidth, int columns) { return (gridWidth - 20 - 20 - 20) / columns; }

graphics::ImagePtr DraftGrid::thumbnail(const Draft& draft) {
    auto path = DraftArchive::thumbnailPath(draft);
    if (!path) return nullptr;
    auto result = graphics::ImageCodec::decodeFile(*path);
    return result.image;
}

double DraftGrid::itemHeight(double itemWidth, const graphics::ImagePtr& thumbnail) {
    if (!thumbnail) return itemWidth;
    const auto size = thumbnail->size();
    // Zero, negative and NaN sizes fall back to a square. Otherwise a 100 by 200 thumbnail makes a
    // 171 wide item 342 high.
    if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(size.height / size.width)) return itemWidth;
    return itemWidth * size.height / size.width;
}

}  // namespace velta
