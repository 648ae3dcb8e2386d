#pragma once
// The text and sticker tools the photo editor and the template editor share.
// Both editors keep the same outlets for these tools (collectionVwKeyboardMenu,
// collectionVwfont, collectionVwSticker, selectedIndexTextColor,
// sliderStickerSize ...); the templates below work on either.
//
//   typing      a text being typed moves, untransformed, to the middle of
//               the canvas 100 points from its top (0.2 s) and goes back
//               to its place and transform when typing ends.
//   removal     a deleted text or sticker shrinks to half while it fades
//               (0.1 s) and then leaves its canvas.
//   favourites  a favourite's delete button names the favourite it showed;
//               once the list changed under it, the button finds that
//               favourite again or, when it is gone, does nothing.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/KeyboardTopCollectionViewCell.h"
#include "kit/TextFavourites.h"
#include "kit/TextToolStrips.h"
#include "platform/foundation/Device.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ValueTrackingSlider.h"

namespace velta::layertools {

// ---- Text

void liftForTyping(const std::shared_ptr<FeaturedLabel>& label, double canvasWidth);
void settleAfterTyping(const std::shared_ptr<FeaturedLabel>& label, foundation::AffineTransform transform,
                       foundation::Point center);
// The favourites button of the typing toolbar: third while favourites exist.
void showFavouriteButton(ui::Toolbar& bar, const std::shared_ptr<ui::BarButtonItem>& favourite, bool shown);
// Where the favourite `shown` stands now, given the row its button had.
std::optional<int64_t> favouriteIndex(const TextFavourites::List& list, int64_t index, const TextFavouritePtr& shown);

// ---- Stickers and texts

// A continuous slider from `low` to `high`, named for the walk program.
std::shared_ptr<ui::ValueTrackingSlider> rangeSlider(foundation::Rect frame, const std::string& name, double low,
                                                     double high);
// Sets a sticker's side about its centre, keeping its rotation and scale.
void resizeSticker(ui::View& sticker, double side);
// The removal animation; `removed` comes once the layer left its canvas.
void popAway(const ui::ViewPtr& layer, std::function<void()> removed);

// ---- Strips

// A cell of the text tools' strips: menu, font packs, fonts, colours and
// favourites (`removeFavourite` gets the row and the favourite it shows).
template <class Editor>
std::shared_ptr<ui::CollectionViewCell> textStripCell(Editor& e, ui::CollectionView& view, ui::IndexPath path,
                                                      std::function<void(int64_t, TextFavouritePtr)> removeFavourite) {
    size_t row = size_t(std::max(0, path.item));
    if (&view == e.collectionVwKeyboardMenu.get()) {
        auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cell", path));
        if (row < e.arrayKeyboardMenu.size() && e.arrayKeyboardMenu[row])
            texttool::styleMenuCell(*cell, *e.arrayKeyboardMenu[row], int(row) == e.selectedIndexKeyboardMenu);
        return cell;
    }
    if (&view == e.collectionViewFontCategory.get()) {
        auto cell = std::static_pointer_cast<KeyboardTopCollectionViewCell>(view.dequeueReusableCell("cell", path));
        if (row < e.arrayFontCategory.size())
            texttool::styleFontPackCell(*cell, e.arrayFontCategory[row], row == e.selectedIndexFontCategory);
        return cell;
    }
    if (&view == e.collectionVwfont.get()) {
        auto cell = std::static_pointer_cast<KeyboardTopCollectionViewCell>(view.dequeueReusableCell("fontCell", path));
        bool chosen = e.indexPathSelectedFont.item == int(row) &&
                      e.indexPathSelectedFont.section == int(e.selectedIndexFontCategory);
        if (row < e.arrayFontName.size()) texttool::styleFontCell(*cell, e.arrayFontName[row], chosen);
        return cell;
    }
    if (&view == e.collectionVwShadowOutlineBgColor.get()) {
        auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
        int tool = e.selectedIndexKeyboardMenu;
        size_t chosen = tool == texttool::kTextColor ? e.selectedIndexTextColor
                        : tool == texttool::kShadow  ? e.selectedIndexTextShadow
                        : tool == texttool::kOutline ? e.selectedIndexTextOutline
                                                     : e.selectedIndexBackground;
        texttool::styleColourCell(*cell, tool, row, e.arrayColors, row == chosen);
        return cell;
    }
    // Favourites: the thumbnail with a delete button for its row.
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("cell", path));
    auto shown = row < e.arrayFavourite.size() ? e.arrayFavourite[row] : nullptr;
    texttool::styleFavouriteCell(*cell, shown, row, [removeFavourite, index = int64_t(row), shown] {
        removeFavourite(index, shown);
    });
    return cell;
}

// A cell of the sticker panel: the one "COLOR" kind, then the colour picker
// and the palette "C1" ...
template <class Editor>
std::shared_ptr<ui::CollectionViewCell> stickerStripCell(Editor& e, ui::CollectionView& view, ui::IndexPath path) {
    using graphics::Color;
    int row = path.item;
    double scale = foundation::Device::current().scale;
    if (&view == e.collectionVwStickerCategory.get()) {
        auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCategoryCell", path));
        bool chosen = size_t(row) == e.selectedStickerCategory;
        cell->setBorderWidth(chosen ? 4 : 0);
        cell->setBorderColor(Color::whiteColor());
        cell->setCornerRadius(5);
        cell->viewImageSelected->setHidden(true);
        cell->lblTitle->setFont(graphics::Font("CircularStd-Bold", 10));
        cell->lblTitle->setText("COLOR");
        cell->imageVw->setImage(AppPictures::named("ColorBackground", scale));
        cell->setAccessibilityLabel("COLOR");
        return cell;
    }
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    auto palette = AppDelegate::shared()->getAllColor();
    std::string title = "C" + std::to_string(row);
    cell->setCornerRadius(5);
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    cell->imageVw->setImage(row == 0 ? AppPictures::named("ColorPicker", scale) : nullptr);
    if (row >= 1 && size_t(row - 1) < palette.size()) cell->imageVw->setBackgroundColor(palette[size_t(row - 1)]);
    bool chosen = e.indexPathSelectedSticker.item == row && e.indexPathSelectedSticker.section == int(e.selectedStickerCategory);
    cell->setBackgroundColor(chosen ? Color::black() : Color::whiteColor());
    cell->lblTitle->setTextColor(chosen ? Color::whiteColor() : Color::black());
    cell->viewImageSelected->setHidden(true);
    cell->setAccessibilityLabel(title);
    return cell;
}

// The item size of a text strip; nothing for other strips.
template <class Editor>
std::optional<foundation::Size> stripItemSize(const Editor& e, ui::CollectionView& view, ui::IndexPath path) {
    using foundation::Size;
    size_t row = size_t(std::max(0, path.item));
    if (&view == e.collectionVwKeyboardMenu.get()) return Size{58, 95};
    if (&view == e.collectionViewFontCategory.get() && row < e.arrayFontCategory.size())
        return Size{texttool::chipWidth(e.arrayFontCategory[row], graphics::Font("CircularStd-Book", 14), 30),
                    view.bounds().height()};
    if (&view == e.collectionVwfont.get() && row < e.arrayFontName.size())
        return Size{texttool::chipWidth(e.arrayFontName[row], graphics::Font(e.arrayFontName[row], 28), 30),
                    view.bounds().height()};
    if (&view == e.collectionVwFavourite.get()) {
        double height = view.bounds().height();
        const auto& thumb = row < e.arrayFavourite.size() && e.arrayFavourite[row] ? e.arrayFavourite[row]->thumb : nullptr;
        double ratio = thumb && thumb->size().height > 0 ? thumb->size().width / thumb->size().height : 1;
        return Size{height * ratio, height};
    }
    if (&view == e.collectionVwShadowOutlineBgColor.get()) return Size{50, 70};
    return std::nullopt;
}

}  // namespace velta::layertools
