// The photo editor's overlay panel: a picture of an overlay pack blended
// over the photo by the edit pipeline, with one of sixteen blend types.
// The panel sets lutImageForOverlay and overlayType and re-runs the
// pipeline; the type stays when the picture changes or is removed.
//
// Choices are kept by pack name: the list is rebuilt each time the panel
// opens, and the shown and chosen categories are found again by name.

#include <algorithm>
#include <cctype>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoOverlayCategories.h"
#include "kit/FilterCategoryCollectionViewCell.h"
#include "kit/FilterCollectionViewCell.h"
#include "model/ImageEditor.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TextLayout.h"
#include "store/StoreMatirialDownloadView.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

using foundation::Rect;
using graphics::Color;
using Categories = PhotoOverlayCategories;

constexpr double kPanelHeight = 216;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);

graphics::ImagePtr picture(const std::string& name) {
    return AppPictures::named(name, foundation::Device::current().scale);
}

graphics::ImagePtr decoded(const std::optional<fs::path>& file) {
    if (!file) return nullptr;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) return nullptr;
    auto result = graphics::ImageCodec::decodeFile(*file);
    return result ? result.image : nullptr;
}

}  // namespace

// ---- Building

void ImageEditorViewController::buildOverlayPanel() {
    double width = view()->bounds().width();
    viewOverlay = std::make_shared<ui::View>(Rect{0, 0, width, kPanelHeight});
    viewOverlay->setBackgroundColor(kPanelColor);
    btnCancelOverlay = makeTitleButton("Cancel", {8, 0, 80, 40});
    btnDoneOverlay = makeTitleButton("Done", {width - 88, 0, 80, 40});
    collectionVwOverlayCategory = makeStrip({0, 44, width, 50}, {90, 50});
    collectionVwOverlayCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwOverlay = makeStrip({0, 100, width, 70}, {50, 70});
    collectionVwOverlay->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewOverlayType = std::make_shared<ui::View>(Rect{0, 174, width, 40});
    collectionVwOverlayType = makeStrip({0, 0, width, 40}, {60, 30});
    collectionVwOverlayType->registerCellClass<FilterCategoryCollectionViewCell>("cell");
    viewOverlayType->addSubview(collectionVwOverlayType);
    viewOverlayType->setHidden(true);
    btnOverlayDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, kPanelHeight - 94});
    btnOverlayDownload->setHidden(true);
    for (const ui::ViewPtr& v :
         {ui::ViewPtr(btnCancelOverlay), ui::ViewPtr(btnDoneOverlay), ui::ViewPtr(collectionVwOverlayCategory),
          ui::ViewPtr(collectionVwOverlay), viewOverlayType, ui::ViewPtr(btnOverlayDownload)})
        viewOverlay->addSubview(v);
    view()->addSubview(viewOverlay);
    panels_.push_back({viewOverlay, kPanelHeight, 0});
    for (const auto& button : {btnCancelOverlay, btnDoneOverlay}) onTap(button, &ImageEditorViewController::doneOverlayClick);
}

void ImageEditorViewController::viewOverlaySetup() {
    btnOverlayDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(self()));
    auto app = AppDelegate::shared();
    arrayOverlayCategory = Categories::build(app->arrayDefaultOverlay, app->arrOverlay.value_or(Categories::List{}));
    overlayType = 0;
    arrayOverlayType.assign(Categories::typeNames().begin(), Categories::typeNames().end());
    auto me = self();
    collectionVwOverlayType->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVwOverlayType->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collectionVwOverlayType->reloadData();
    selectedOverlayCategory = 0;
    indexPathSelectedOverlay = {0, 0};
    if (auto* panel = panelFor(viewOverlay)) {
        panel->bottom = hiddenBottom(*panel);
        placePanel(*panel);
    }
    btnDoneOverlay->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnCancelOverlay->setTitleFont(graphics::Font("CircularStd-Book", 17));
}

// ---- Panel

void ImageEditorViewController::showOverlayOption() {
    std::string shown = PhotoPackStrip::nameAt(arrayOverlayCategory, selectedOverlayCategory);
    std::string chosen = PhotoPackStrip::nameAt(arrayOverlayCategory, size_t(std::max(0, indexPathSelectedOverlay.section)));
    auto app = AppDelegate::shared();
    arrayOverlayCategory = Categories::build(app->arrayDefaultOverlay, app->arrOverlay.value_or(Categories::List{}));
    if (auto found = PhotoPackStrip::position(arrayOverlayCategory, chosen)) {
        indexPathSelectedOverlay.section = int(*found);
    } else if (indexPathSelectedOverlay.item != 0) {
        // The chosen pack left the lists: no overlay, rather than another
        // pack's item under the old position.
        indexPathSelectedOverlay = {0, 0};
        lutImageForOverlay = nullptr;
        universalImageEdit();
    }
    selectedOverlayCategory = PhotoPackStrip::position(arrayOverlayCategory, shown).value_or(0);
    auto me = self();
    for (const auto& strip : {collectionVwOverlayCategory, collectionVwOverlay, collectionVwOverlayType}) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
        strip->reloadData();
    }
    viewOverlayType->setHidden(indexPathSelectedOverlay.item == 0);
    selectOverlayCategory(selectedOverlayCategory);
    showOptionViewWithAnimation(viewOverlay, viewBottom);
}

void ImageEditorViewController::selectOverlayCategory(size_t category) {
    if (category >= arrayOverlayCategory.size() || !arrayOverlayCategory[category]) return;
    btnOverlayDownload->setHidden(true);
    const auto entry = arrayOverlayCategory[category];
    if (entry->strName == PhotoPackStrip::kStore) {
        goToStoreOverlay();
        return;
    }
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
    lutImageForOverlay = decoded(Categories::overlayFile(entry, row));
    if (row != 0 && !lutImageForOverlay)
        foundation::logLine("photo editor: the overlay " + entry.strName.value_or("") + " " + std::to_string(row) + " is missing");
    universalImageEdit();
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
    if (selectedOverlayCategory >= arrayOverlayCategory.size() || !arrayOverlayCategory[selectedOverlayCategory]) return 0;
    return int(Categories::itemCount(*arrayOverlayCategory[selectedOverlayCategory]));
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::overlayCategoryCell(ui::CollectionView& view,
                                                                                       ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCategoryCell", path));
    size_t row = size_t(path.item);
    if (row >= arrayOverlayCategory.size() || !arrayOverlayCategory[row]) return cell;
    const auto& entry = *arrayOverlayCategory[row];
    std::string name = entry.strName.value_or("");
    cell->setCornerRadius(5);
    cell->setClipsToBounds(true);
    cell->setBorderWidth(row == selectedOverlayCategory ? 4 : 0);
    cell->setBorderColor(Color::whiteColor());
    cell->lblTitle->setText(name);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Bold", 10));
    cell->viewImageSelected->setHidden(true);
    graphics::ImagePtr thumb = name == PhotoPackStrip::kStore
                                   ? picture("StoreThumb")
                                   : decoded(PhotoPackStrip::packFile(Categories::kFolder, name, name + ".png"));
    std::string remote = thumb ? "" : PhotoPackStrip::remoteThumbnailAddress(entry);
    cell->imageVw->cancelImageLoad();
    if (remote.empty()) cell->imageVw->setImage(thumb ? thumb : picture("defaultFilterThumb"));
    else cell->imageVw->setImageWithURL(remote, picture("defaultFilterThumb"));
    cell->setAccessibilityLabel(name);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::overlayCell(ui::CollectionView& view,
                                                                               ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    if (selectedOverlayCategory >= arrayOverlayCategory.size() || !arrayOverlayCategory[selectedOverlayCategory]) return cell;
    const auto& entry = *arrayOverlayCategory[selectedOverlayCategory];
    std::string name = entry.strName.value_or("");
    size_t row = size_t(path.item);
    std::string title = row == 0 ? "None"
                                 : std::string(1, char(std::toupper(static_cast<unsigned char>(name.empty() ? ' ' : name[0])))) +
                                       std::to_string(row);
    cell->setCornerRadius(5);
    cell->setClipsToBounds(true);
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    cell->imageVw->setBackgroundColor(Color::white(0.2));
    cell->imageVw->setImage(row == 0 ? picture("None") : decoded(Categories::thumbnailFile(entry, row)));
    bool chosen = indexPathSelectedOverlay == ui::IndexPath{int(selectedOverlayCategory), int(row)} ||
                  (row == 0 && indexPathSelectedOverlay.item == 0);
    cell->setBackgroundColor(chosen ? Color::black() : Color::whiteColor());
    cell->lblTitle->setTextColor(chosen ? Color::whiteColor() : Color::black());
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
    cell->lblCategoryName->setTextColor(Color::white(1, long(row) == overlayType ? 1 : 0.4));
    cell->setBackgroundColor(Color::clear());
    cell->setCornerRadius(cell->bounds().height() / 2);
    cell->setClipsToBounds(true);
    cell->setAccessibilityLabel(arrayOverlayType[row]);
    return cell;
}

// ---- Drafts

void ImageEditorViewController::saveOverlayToDraft(ImageEditor& editor) const {
    std::string name = PhotoPackStrip::nameAt(arrayOverlayCategory, size_t(std::max(0, indexPathSelectedOverlay.section)));
    editor.strOverlayPath = name.empty() ? std::nullopt
                                         : Categories::draftPath(name, size_t(std::max(0, indexPathSelectedOverlay.item)));
    editor.overlayType = uint64_t(std::max(0L, overlayType));
}

void ImageEditorViewController::restoreOverlayFromDraft(const ImageEditor& editor) {
    overlayType = long(editor.overlayType % Categories::kTypeCount);
    if (!editor.strOverlayPath) return;
    // A path that leaves the overlay folder, or names no item: no overlay.
    auto file = PhotoPackStrip::draftFile(Categories::kFolder, *editor.strOverlayPath);
    auto choice = Categories::choiceForDraftPath(arrayOverlayCategory, *editor.strOverlayPath);
    if (!file || !choice) return;
    selectedOverlayCategory = choice->category;
    indexPathSelectedOverlay = {int(choice->category), int(choice->row)};
    lutImageForOverlay = decoded(file);
}

}  // namespace velta
