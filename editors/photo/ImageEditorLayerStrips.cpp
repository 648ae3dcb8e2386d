// Item counts, cells, sizes and taps of the photo editor's layer strips:
// the kit's text, sticker and watermark strips, and the meme strip.

#include <algorithm>

#include "editors/photo/ImageEditorViewController.h"

namespace velta {

// Answers the collection-view questions for the editor's layer strips. The controller makes itself
// a strip's data source and delegate in adoptStrips; after that, counts, taps and cell sizes are
// settled by comparing the strip's address with the editor's own strips. For counts and taps the
// text and sticker helpers are asked first, and an empty or false answer passes the question on. A
// tap relies on the count, so both must know the same strips.
void ImageEditorViewController::adoptStrips(const std::vector<std::shared_ptr<ui::CollectionView>>& strips, bool reload) {
    auto me = self();
    for (const auto& strip : strips) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
        if (reload) strip->reloadData();
    }
}

std::optional<int> ImageEditorViewController::layerStripCount(ui::CollectionView& view) {
    if (auto count = textStripCount(view)) return count;
    if (auto count = stickerStripCount(view)) return count;
    if (&view == collectionVwMeme.get()) return int(arrayMeme.size());
    if (&view == collectionVwWatermark.get()) return int(arrayWatermark.size());
    return std::nullopt;
}

bool ImageEditorViewController::layerStripSelect(ui::CollectionView& view, ui::IndexPath path) {
    auto count = layerStripCount(view);
    if (!count) return false;
    // A tap out of range still returns true, because the strip was recognised: with three meme
    // items, row 3 ends here and does nothing.
    if (path.item < 0 || path.item >= *count) return true;
    size_t row = size_t(path.item);
    if (textStripSelect(view, row) || stickerStripSelect(view, row)) return true;
    if (&view == collectionVwWatermark.get()) selectWatermark(row);
    else if (row == 0) addNewMemeTop();
    else if (row == 1) addNewMemeBottom();
    else deleteMemes();
    return true;
}

std::optional<foundation::Size> ImageEditorViewController::layerStripItemSize(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    if (&view == collectionVwMeme.get() || &view == collectionVwWatermark.get()) return foundation::Size{58, 95};
    if (auto size = stickerStripItemSize(view)) return size;
    return textStripItemSize(view, path);
}

}  // namespace velta
