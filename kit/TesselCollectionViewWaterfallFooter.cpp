/*
 * Gives the footer view its blue background at construction and keeps no other state.
 */
#include "kit/TesselCollectionViewWaterfallFooter.h"

namespace velta {

TesselCollectionViewWaterfallFooter::TesselCollectionViewWaterfallFooter(foundation::Rect frame)
    : ui::CollectionReusableView(frame) {
    setBackgroundColor(graphics::Color::rgba(0, 0, 1));
}

}  // namespace velta
