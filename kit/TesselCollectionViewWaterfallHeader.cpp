/*
 * Gives the header view its red background at construction and keeps no other state.
 */
#include "kit/TesselCollectionViewWaterfallHeader.h"

namespace velta {

TesselCollectionViewWaterfallHeader::TesselCollectionViewWaterfallHeader(foundation::Rect frame)
    : ui::CollectionReusableView(frame) {
    setBackgroundColor(graphics::Color::rgba(1, 0, 0));
}

}  // namespace velta
