// Item counts and taps of the photo editor's layer strips: keyboard menu,
// fonts, text colours, favourites, meme strip, sticker colours and
// watermarks. Cells are made next to their panels.

#include <algorithm>

#include "app/AppDelegate.h"
#include "editors/photo/ImageEditorViewController.h"

namespace velta {

void ImageEditorViewController::adoptStrips(const std::vector<std::shared_ptr<ui::CollectionView>>& strips, bool reload) {
    auto me = self();
    for (const auto& strip : strips) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
        if (reload) strip->reloadData();
    }
}

std::optional<int> ImageEditorViewController::layerStripCount(ui::CollectionView& view) {
    int palette = int(AppDelegate::shared()->getAllColor().size());
    if (&view == collectionVwKeyboardMenu.get()) return int(arrayKeyboardMenu.size());
    if (&view == collectionViewFontCategory.get()) return int(arrayFontCategory.size());
    if (&view == collectionVwfont.get()) return int(arrayFontName.size());
    if (&view == collectionVwFavourite.get()) return int(arrayFavourite.size());
    if (&view == collectionVwShadowOutlineBgColor.get()) return selectedIndexKeyboardMenu == 3 ? palette : palette + 1;
    if (&view == collectionVwMeme.get()) return int(arrayMeme.size());
    if (&view == collectionVwStickerCategory.get()) return int(arrayStickerCategory.size());
    if (&view == collectionVwSticker.get()) return palette + 1;
    if (&view == collectionVwWatermark.get()) return int(arrayWatermark.size());
    return std::nullopt;
}

bool ImageEditorViewController::layerStripSelect(ui::CollectionView& view, ui::IndexPath path) {
    if (!layerStripCount(view)) return false;
    if (path.item < 0 || path.item >= *layerStripCount(view)) return true;
    size_t row = size_t(path.item);
    if (&view == collectionVwKeyboardMenu.get()) {
        selectKeyboardMenuRow(path.item);
    } else if (&view == collectionViewFontCategory.get()) {
        selectFontCategory(row);
    } else if (&view == collectionVwfont.get()) {
        selectFont(row);
    } else if (&view == collectionVwFavourite.get()) {
        selectFavourite(row);
    } else if (&view == collectionVwShadowOutlineBgColor.get()) {
        selectTextColor(row);
    } else if (&view == collectionVwMeme.get()) {
        if (row == 0) addNewMemeTop();
        else if (row == 1) addNewMemeBottom();
        else deleteMemes();
    } else if (&view == collectionVwStickerCategory.get()) {
        selectedStickerCategory = row;
        collectionVwSticker->setContentOffset({0, 0});
        collectionVwStickerCategory->reloadData();
        collectionVwSticker->reloadData();
    } else if (&view == collectionVwSticker.get()) {
        selectStickerColor(row);
    } else if (&view == collectionVwWatermark.get()) {
        selectWatermark(row);
    }
    return true;
}

}  // namespace velta
