// The photo editor's overlay panel: a picture of an overlay pack blended
// over the photo by the edit pipeline, with one of sixteen blend types.
// The panel sets lutImageForOverlay and overlayType and re-runs the
// pipeline; the type stays when the picture changes or is removed.
//
// Choices are kept by pack name: the list is rebuilt each time the panel
// opens, and the shown and chosen categories are found again by name.

#include <algorithm>

#include "app/AppDelegate.h"
#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoOverlayCategories.h"
#include "kit/PackCategoryCells.h"
#include "kit/FilterCategoryCollectionViewCell.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/ImageEditor.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/TextLayout.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

using foundation::Rect;
using graphics::Color;
using OverlayCategories = PhotoOverlayCategories;

// Shows the overlay packs, loads the picked picture and hands it with the blend type to the photo
// pipeline through lutImageForOverlay and overlayType. Two positions are kept apart:
// selectedOverlayCategory is the pack being browsed, while indexPathSelectedOverlay is the overlay
// in use, with item 0 meaning none. Browsing therefore never alters the photo; picking an item or
// a type does, by way of universalImageEdit. The panel must be built before viewOverlaySetup fills
// it, and the category list must be filled before a draft is restored, because the draft's pack is
// looked up in it.
constexpr double kOverlayPanelHeight = 216;

graphics::ImagePtr overlayPicture(const std::string& name) { return PackCategoryCells::picture(name); }
graphics::ImagePtr overlayDecoded(const std::optional<fs::path>& file) { return PackCategoryCells::decoded(file); }

}  // namespace

// ---- Building

void ImageEditorViewController::buildOverlayPanel() {
    double width = view()->bounds().width();
    std::tie(viewOverlay, btnCancelOverlay, btnDoneOverlay, collectionVwOverlayCategory, collectionVwOverlay) =
        makePackPanel(kOverlayPanelHeight, "filterCategoryCell", 100);
    // The blend types lie at 174 to 214, under the items, which end at 100 + 70 = 170. They start
    // hidden because no overlay is chosen yet.
    viewOverlayType = std::make_shared<ui::View>(Rect{0, 174, width, 40});
    collectionVwOverlayType = makeStrip({0, 0, width, 40}, {60, 30});
    collectionVwOverlayType->registerCellClass<FilterCategoryCollectionViewCell>("cell");
    viewOverlayType->addSubview(collectionVwOverlayType);
    viewOverlayType->setHidden(true);
    // The download view covers everything below the category strip, which ends at 44 + 50 = 94. It
    // is added last so that it lies over the items and the blend types.
    btnOverlayDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, kOverlayPanelHeight - 94});
    btnOverlayDownload->setHidden(true);
    for (const ui::ViewPtr& v : {viewOverlayType, ui::ViewPtr(btnOverlayDownload)}) viewOverlay->addSubview(v);
    view()->addSubview(viewOverlay);
    panels_.add(viewOverlay, kOverlayPanelHeight);
    for (const auto& button : {btnCancelOverlay, btnDoneOverlay}) onTap(button, &ImageEditorViewController::doneOverlayClick);
}

void ImageEditorViewController::viewOverlaySetup() {
    btnOverlayDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(self()));
    auto app = AppDelegate::shared();
    // An app without a list of installed overlays counts as having an empty one, so the defaults
    // are still built.
    arrayOverlayCategory = OverlayCategories::build(app->arrayDefaultOverlay, app->arrOverlay.value_or(OverlayCategories::List{}));
    overlayType = 0;
    arrayOverlayType.assign(OverlayCategories::typeNames().begin(), OverlayCategories::typeNames().end());
    adoptStrips({collectionVwOverlayType}, true);
    selectedOverlayCategory = 0;
    // Item 0 is "no overlay", so setup starts with the photo unblended.
    indexPathSelectedOverlay = {0, 0};
    panels_.park(viewOverlay);
    btnDoneOverlay->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnCancelOverlay->setTitleFont(graphics::Font("CircularStd-Book", 17));
}

// ---- Panel

void ImageEditorViewController::showOverlayOption() {
    auto app = AppDelegate::shared();
    // The rebuilt list replaces the old one, and the answer tells where the shown and the chosen
    // pack now stand. The chosen section is raised to at least 0 before the cast, as a negative
    // one would wrap.
    auto places = PackCategoryStrip::replace(
        arrayOverlayCategory, OverlayCategories::build(app->arrayDefaultOverlay, app->arrOverlay.value_or(OverlayCategories::List{})),
        selectedOverlayCategory, size_t(std::max(0, indexPathSelectedOverlay.section)), 0);
    // Only the section follows the pack to its new place; the item inside the pack stays. If pack
    // 2 with item 5 is now pack 3, the choice becomes 3 and 5.
    if (places.chosen) {
        indexPathSelectedOverlay.section = int(*places.chosen);
    } else if (indexPathSelectedOverlay.item != 0) {
        // The chosen pack left the lists: no overlay, rather than another
        // pack's item under the old position.
        indexPathSelectedOverlay = {0, 0};
        lutImageForOverlay = nullptr;
        universalImageEdit();
    }
    selectedOverlayCategory = places.shown;
    adoptStrips({collectionVwOverlayCategory, collectionVwOverlay, collectionVwOverlayType}, true);
    viewOverlayType->setHidden(indexPathSelectedOverlay.item == 0);
    // Selecting the shown category again brings back the download view if that pack is still
    // incomplete, and scrolls the items to the start.
    selectOverlayCategory(selectedOverlayCategory);
    showOptionViewWithAnimation(viewOverlay, viewBottom);
}

void ImageEditorViewController::selectOverlayCategory(size_t category) {
    if (category >= arrayOverlayCategory.size() || !arrayOverlayCategory[category]) return;
    // Hidden first, so that moving from an unfinished pack to a finished one uncovers the items.
    btnOverlayDownload->setHidden(true);
    const auto entry = arrayOverlayCategory[category];
    // The store entry leaves before selectedOverlayCategory is set, so the pack shown before the
    // visit is still the shown one afterwards.
    if (entry->strName == PackCategoryStrip::kStore) {
        goToStoreOverlay();
        return;
    }
    // An unfinished pack still becomes the shown category; the download view just lies over its
    // items.
    if (entry->progress < 1) {
        btnOverlayDownload->setHidden(false);
        btnOverlayDownload->setSticker(entry);
    }
    selectedOverlayCategory = category;
    collectionVwOverlay->setContentOffset({0, 0});
    collectionVwOverlayCategory->reloadData();
    collectionVwOverlay->reloadData();
}

void ImageEditorViewController::selectOverlayItem(size_t row) {
    if (selectedOverlayCategory >= arrayOverlayCategory.size() || !arrayOverlayCategory[selectedOverlayCategory]) return;
    const auto& entry = *arrayOverlayCategory[selectedOverlayCategory];
    indexPathSelectedOverlay = {int(selectedOverlayCategory), int(row)};
    // The old picture is replaced even when the new one cannot be decoded, so a missing file gives
    // a photo without overlay rather than the previous pack's picture.
    lutImageForOverlay = overlayDecoded(OverlayCategories::overlayFile(entry, row));
    // Row 0 is "None" and is expected to have no picture, so only other rows are logged.
    if (row != 0 && !lutImageForOverlay)
        foundation::logLine("photo editor: the overlay " + entry.strName.value_or("") + " " + std::to_string(row) + " is missing");
    universalImageEdit();
    // The blend types are offered only while there is a picture to blend.
    viewOverlayType->setHidden(lutImageForOverlay == nullptr);
    collectionVwOverlay->reloadData();
}

void ImageEditorViewController::selectOverlayType(size_t row) {
    if (row >= arrayOverlayType.size()) return;
    overlayType = long(row);
    universalImageEdit();
    collectionVwOverlayType->reloadData();
}

void ImageEditorViewController::doneOverlayClick() { closePanel(viewOverlay); }

// ---- Cells

int ImageEditorViewController::overlayItemCount() const {
    // An index past the list or a null entry counts as no items, so the strip stays empty instead
    // of reading out of bounds.
    if (selectedOverlayCategory >= arrayOverlayCategory.size() || !arrayOverlayCategory[selectedOverlayCategory]) return 0;
    return int(OverlayCategories::itemCount(*arrayOverlayCategory[selectedOverlayCategory]));
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::overlayCategoryCell(ui::CollectionView& view,
                                                                                       ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCategoryCell", path));
    size_t row = size_t(path.item);
    // The cell must be returned in any case; without an entry it goes back unfilled.
    if (row >= arrayOverlayCategory.size() || !arrayOverlayCategory[row]) return cell;
    const auto& entry = *arrayOverlayCategory[row];
    std::string name = entry.strName.value_or("");
    graphics::ImagePtr thumb = name == PackCategoryStrip::kStore
                                   ? overlayPicture("StoreThumb")
                                   : overlayDecoded(PackCategoryStrip::packFile(OverlayCategories::kFolder, name, name + ".png"));
    // The highlight follows the browsed pack, not the pack whose overlay is in use.
    PackCategoryCells::showCategory(*cell, entry, row == selectedOverlayCategory, thumb);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::overlayCell(ui::CollectionView& view,
                                                                               ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    if (selectedOverlayCategory >= arrayOverlayCategory.size() || !arrayOverlayCategory[selectedOverlayCategory]) return cell;
    const auto& entry = *arrayOverlayCategory[selectedOverlayCategory];
    std::string name = entry.strName.value_or("");
    size_t row = size_t(path.item);
    std::string title = row == 0 ? "None" : PackCategoryCells::itemTitle(name, row);
    PackCategoryCells::showItem(*cell, title);
    cell->imageVw->setBackgroundColor(Color::white(0.2));
    cell->imageVw->setImage(row == 0 ? overlayPicture("None") : overlayDecoded(OverlayCategories::thumbnailFile(entry, row)));
    // Row 0 lights up in whichever pack is shown as long as no overlay is in use. With pack 2,
    // item 5 in use, only row 5 of pack 2 matches.
    bool chosen = indexPathSelectedOverlay == ui::IndexPath{int(selectedOverlayCategory), int(row)} ||
                  (row == 0 && indexPathSelectedOverlay.item == 0);
    PackCategoryCells::showChosen(*cell, chosen);
    // The selection mark is kept off "None", even when that cell counts as chosen.
    cell->viewImageSelected->setHidden(!(chosen && row != 0));
    // Row 0 of every pack reads "None"; its label names the pack too, so
    // each pack's first cell can be told apart.
    cell->setAccessibilityLabel(row == 0 ? "None " + name : title);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::overlayTypeCell(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCategoryCollectionViewCell>(view.dequeueReusableCell("cell", path));
    size_t row = size_t(path.item);
    if (row >= arrayOverlayType.size()) return cell;
    cell->lblCategoryName->setText(arrayOverlayType[row]);
    cell->lblCategoryName->setFont(graphics::Font("CircularStd-Book", 16));
    // The type in use is written in full white, the others at 0.4 opacity.
    cell->lblCategoryName->setTextColor(Color::white(1, long(row) == overlayType ? 1 : 0.4));
    cell->setBackgroundColor(Color::clear());
    cell->setCornerRadius(cell->bounds().height() / 2);
    cell->setClipsToBounds(true);
    cell->setAccessibilityLabel(arrayOverlayType[row]);
    return cell;
}

// ---- Drafts

void ImageEditorViewController::saveOverlayToDraft(ImageEditor& editor) const {
    // The draft stores the pack by name, because its position may differ when the draft is opened.
    // With no name to store, the path is left empty.
    std::string name = PackCategoryStrip::nameAt(arrayOverlayCategory, size_t(std::max(0, indexPathSelectedOverlay.section)));
    editor.strOverlayPath = name.empty() ? std::nullopt
                                         : OverlayCategories::draftPath(name, size_t(std::max(0, indexPathSelectedOverlay.item)));
    // Raised to 0 before the cast to unsigned, where -1 would become an enormous type number.
    editor.overlayType = uint64_t(std::max(0L, overlayType));
}

void ImageEditorViewController::restoreOverlayFromDraft(const ImageEditor& editor) {
    // The remainder keeps a stored number inside the list: with sixteen types, 18 becomes 2. The
    // type is restored even when the draft names no overlay.
    overlayType = long(editor.overlayType % OverlayCategories::kTypeCount);
    if (!editor.strOverlayPath) return;
    // A path that leaves the overlay folder, or names no item: no overlay.
    auto file = PackCategoryStrip::draftFile(OverlayCategories::kFolder, *editor.strOverlayPath);
    auto choice = OverlayCategories::choiceForDraftPath(arrayOverlayCategory, *editor.strOverlayPath);
    // Both the file and the pack's place in the current list are needed. If either is missing, the
    // method leaves the earlier selection and picture as they were.
    if (!file || !choice) return;
    selectedOverlayCategory = choice->category;
    indexPathSelectedOverlay = {int(choice->category), int(choice->row)};
    // This only sets state; the photo shows the overlay at the next run of universalImageEdit.
    lutImageForOverlay = overlayDecoded(file);
}

}  // namespace velta
