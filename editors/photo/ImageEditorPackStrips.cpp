// The collection-view answers of the background and overlay panels'
// strips: counts, cells, taps and item sizes (90 x 50 categories, 50 x 70
// items, blend types as wide as their names: max(w + 10, 60) with w the
// name's width in "CircularStd-Book" 16).

#include <algorithm>

#include "editors/photo/ImageEditorViewController.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextLayout.h"

namespace velta {

// Routes the strips of the background and overlay panels to the methods that know their content. A
// strip is recognised by its address, and the same five are tested for counts, cells, taps and
// sizes, so a new strip has to be added to all four methods. An unknown strip gets an empty
// answer, a null cell or no action, which lets a caller tell that the strip belongs elsewhere.
std::optional<int> ImageEditorViewController::packStripItemCount(ui::CollectionView& view) const {
    if (&view == collectionVwBackgroundCategory.get()) return int(arrayBackgroundCategory.size());
    if (&view == collectionVwBackgrounds.get()) return backgroundItemCount();
    if (&view == collectionVwOverlayCategory.get()) return int(arrayOverlayCategory.size());
    if (&view == collectionVwOverlay.get()) return overlayItemCount();
    if (&view == collectionVwOverlayType.get()) return int(arrayOverlayType.size());
    return std::nullopt;
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::packStripCell(ui::CollectionView& view,
                                                                                 ui::IndexPath path) {
    if (&view == collectionVwBackgroundCategory.get()) return backgroundCategoryCell(view, path);
    if (&view == collectionVwBackgrounds.get()) return backgroundCell(view, path);
    if (&view == collectionVwOverlayCategory.get()) return overlayCategoryCell(view, path);
    if (&view == collectionVwOverlay.get()) return overlayCell(view, path);
    if (&view == collectionVwOverlayType.get()) return overlayTypeCell(view, path);
    return nullptr;
}

void ImageEditorViewController::packStripSelect(ui::CollectionView& view, ui::IndexPath path) {
    // A negative item would wrap to a huge row in the cast below, so it is dropped first. The
    // upper limit is left to the select methods.
    if (path.item < 0) return;
    size_t row = size_t(path.item);
    if (&view == collectionVwBackgroundCategory.get()) selectBackgroundCategory(row);
    else if (&view == collectionVwBackgrounds.get()) selectBackgroundItem(row);
    else if (&view == collectionVwOverlayCategory.get()) selectOverlayCategory(row);
    else if (&view == collectionVwOverlay.get()) selectOverlayItem(row);
    else if (&view == collectionVwOverlayType.get()) selectOverlayType(row);
}

std::optional<foundation::Size> ImageEditorViewController::packStripItemSize(ui::CollectionView& view,
                                                                              ui::IndexPath path) const {
    if (&view == collectionVwBackgroundCategory.get() || &view == collectionVwOverlayCategory.get())
        return foundation::Size{90, 50};
    if (&view == collectionVwBackgrounds.get() || &view == collectionVwOverlay.get()) return foundation::Size{50, 70};
    // From here on only the blend types are left, the one strip whose cells differ in width.
    if (&view != collectionVwOverlayType.get()) return std::nullopt;
    // A row without a name still needs a size, so it gets the least width and the strip's full
    // height.
    if (path.item < 0 || size_t(path.item) >= arrayOverlayType.size()) return foundation::Size{60, view.bounds().height()};
    graphics::AttributedString name(arrayOverlayType[size_t(path.item)],
                                    graphics::TextAttributes(graphics::Font("CircularStd-Book", 16)));
    // Measured in the same font and size that overlayTypeCell draws with; change both together or
    // names will not fit. A name 30 wide gives 40 and is raised to 60, while one 70 wide gives 80.
    double width = graphics::TextLayout::measure(name).width;
    return foundation::Size{std::max(width + 10, 60.0), view.bounds().height()};
}

}  // namespace velta
