// The video collage's background panel: the canvas colour (the colour
// sheet or the shared palette) or a tiled pattern of a background pack,
// with a size slider for the tiles. Categories and cells follow the kit's
// BackgroundCategories; the pack download goes through the screen's one
// installer.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "kit/ColorPickerViewController.h"
#include "kit/DownloadRing.h"
#include "kit/EditorPackDownload.h"
#include "kit/FilterPackFiles.h"
#include "kit/EditorStrip.h"
#include "kit/LayerTools.h"
#include "kit/PackCategoryCells.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/Collage.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "store/StoreListViewController.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;
using Categories = BackgroundCategories;

// The size row, 40 high from 176, ends exactly here, so a taller row or a new one means raising
// this too.
constexpr double kBackgroundPanelHeight = 216;

// The colour sheet's answer for the canvas (usedFor 0).
class CollageCanvasColourAnswer : public ColorPickerDelegate {
public:
    // The panel is held weakly, so an open colour sheet does not keep it alive; an answer that
    // comes after the panel is gone is dropped.
    explicit CollageCanvasColourAnswer(std::weak_ptr<VideoCollageBackground> panel) : panel_(std::move(panel)) {}
    void colorPicked(const Color& colour, ColorPickerViewController& sheet) override {
        if (auto me = panel_.lock(); me && sheet.usedFor == 0) me->colorPicked(colour);
    }

private:
    std::weak_ptr<VideoCollageBackground> panel_;
};

// Range and null are checked before the entry is read, so restore() can pass an index worked out
// from a draft as it is.
bool isPackEntry(const PackCategoryStrip::List& list, size_t at) {
    return at < list.size() && list[at] && VideoCollageBackground::categories().isPack(*list[at]);
}

}  // namespace

// Labels every button directly under the panel, not only Done, so build() calls it before it adds
// its own views. Buttons nested deeper are not reached.
void labelDoneButton(ui::View& panel, const std::string& label) {
    for (const auto& child : panel.subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(child)) button->setAccessibilityLabel(label);
}

// Shows the place within the slider's range rather than the value itself: on a range of 0.5 to 2,
// the value 1 is 0.5 / 1.5 and reads "33%". An empty range reads "0%" instead of dividing by zero.
std::optional<std::string> PercentSliderText::sliderStringForValue(ui::ValueTrackingSlider& slider, double value) {
    const double span = slider.maximumValue() - slider.minimumValue();
    const double part = span > 0 ? (value - slider.minimumValue()) / span : 0;
    return std::to_string(int(std::lround(part * 100))) + "%";
}

// Built on the first call and then shared by all panels. It is static because isPackEntry needs
// the rules without having a panel.
const BackgroundCategories& VideoCollageBackground::categories() {
    static const BackgroundCategories rules({Categories::kColor});
    return rules;
}

// Building is a step of its own because build() needs weak_from_this and shared_from_this, which
// work only once a shared_ptr owns the panel. screen_ has to be set first, since build() uses the
// screen at once.
std::shared_ptr<VideoCollageBackground> VideoCollageBackground::setupBackground(VideoCollageViewController& screen) {
    auto panel = std::make_shared<VideoCollageBackground>();
    panel->screen_ = std::static_pointer_cast<VideoCollageViewController>(screen.shared_from_this());
    panel->build();
    return panel;
}

void VideoCollageBackground::build() {
    auto me = screen();
    std::weak_ptr<VideoCollageBackground> weak = weak_from_this();
    viewBackground = me->buildPanel(kBackgroundPanelHeight, "Background", &VideoCollageViewController::hideBackground);
    labelDoneButton(*viewBackground, "Background Done");
    const double width = viewBackground->bounds().width();
    // The rows from the top: categories from 44 to 94, items from 104 to 174, the size slider from
    // 176 to 216. A change to one height moves what lies below it, the download view included.
    collectionVwBackgroundCategory = makeEditorStrip({0, 44, width, 50}, {90, 50});
    collectionVwBackgroundCategory->registerCellClass<FilterCollectionViewCell>("backgroundCategoryCell");
    collectionVwBackgrounds = makeEditorStrip({0, 104, width, 70}, {50, 70});
    collectionVwBackgrounds->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewBackgroundSize = std::make_shared<ui::View>(Rect{0, 176, width, 40});
    sliderBackgroundSize = layertools::rangeSlider({30, 0, width - 60, 40}, "Pattern Size", kSizeMin, kSizeMax);
    sliderBackgroundSize->setValue(kSizeStart);
    sliderBackgroundSize->setDefaultValue(sliderBackgroundSize->minimumValue());
    sliderBackgroundSize->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(shared_from_this()));
    // The panel owns the slider through its views, so the handler holds the panel weakly to avoid
    // a cycle.
    sliderBackgroundSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto panel = weak.lock()) panel->sliderBackgroundSizeChanged();
    };
    viewBackgroundSize->addSubview(sliderBackgroundSize);
    viewBackgroundSize->setHidden(true);
    // Covers everything from the bottom of the category strip down, so another category can still
    // be picked while a download is offered. It is added last below, which puts it above the items
    // and the slider.
    btnBackgroundDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, kBackgroundPanelHeight - 94});
    btnBackgroundDownload->useCompactLayout();
    btnBackgroundDownload->setHidden(true);
    btnBackgroundDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(shared_from_this()));
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionVwBackgroundCategory), ui::ViewPtr(collectionVwBackgrounds),
                                 viewBackgroundSize, ui::ViewPtr(btnBackgroundDownload)})
        viewBackground->addSubview(v);
    auto self = shared_from_this();
    // Both strips share this panel as data source and delegate; the list methods further down tell
    // them apart by address.
    for (const auto& strip : {collectionVwBackgroundCategory, collectionVwBackgrounds}) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    }
    // The categories must be in place before the strips reload. The panel then starts on the
    // colours with nothing chosen, which an item of -1 stands for.
    getDataBackground();
    selectedBackgroundCategory = kColorCategory;
    indexPathSelectedBackground = {0, -1};
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
}

// Rebuilds the category list from the app's current packs and carries the shown category and the
// chosen item over to their new places. It runs at each opening, because the packs may have
// changed since the last one.
void VideoCollageBackground::getDataBackground() {
    auto app = AppDelegate::shared();
    // Kept from going below zero because a negative section would turn into a huge index in the
    // cast.
    const size_t chosen = size_t(std::max(0, indexPathSelectedBackground.section));
    auto places = PackCategoryStrip::replace(
        arrayBackgroundCategory, categories().build(app->arrayDefaultBorder, app->arrBorders.value_or(Categories::List{})),
        selectedBackgroundCategory, chosen, kColorCategory);
    selectedBackgroundCategory = places.shown;
    // Only the section moves, the item stays: if replace() answers 3 for a choice at {2, 5}, it
    // becomes {3, 5}. If it finds no place, or nothing was chosen, the choice is cleared.
    if (indexPathSelectedBackground.item >= 0 && places.chosen) indexPathSelectedBackground.section = int(*places.chosen);
    else indexPathSelectedBackground = {0, -1};
}

// ---- Opening and closing

void VideoCollageBackground::showBackground() {
    auto me = screen();
    if (!me) return;
    // The list is refreshed before the category is selected, since the old index may mean another
    // pack in the new list.
    getDataBackground();
    selectCategory(selectedBackgroundCategory, false);
    me->panels_.show(viewBackground, me->viewBottom, VideoCollageViewController::kPanelAnimation);
}

void VideoCollageBackground::hideBackground() {
    if (auto me = screen()) me->panels_.hide(me->viewBottom, viewBackground, VideoCollageViewController::kPanelAnimation);
}

// ---- Choosing

void VideoCollageBackground::selectCategory(size_t row, bool tapped) {
    auto me = screen();
    // Only a tap may open the store. Opening the panel and the end of a download also select a
    // category, but pass false, so neither pushes the store over the editor.
    auto openStore = [me, tapped] {
        if (me && tapped) me->goToStoreBorder();
    };
    // The size slider follows the pattern on the canvas, not the category being looked at: it
    // stays available while the user browses other packs.
    categories().selectCategory(arrayBackgroundCategory, row, selectedBackgroundCategory, *btnBackgroundDownload,
                                *collectionVwBackgroundCategory, *collectionVwBackgrounds, openStore,
                                [this](const StickerClass&) { viewBackgroundSize->setHidden(patternImage == nullptr); });
}

// Applies a tapped cell: a colour goes to the canvas at once or by way of the sheet, and a pattern
// only if its pack is installed and its picture can be read.
void VideoCollageBackground::selectItem(size_t row) {
    auto me = screen();
    if (!me || selectedBackgroundCategory >= arrayBackgroundCategory.size()) return;
    const auto entry = arrayBackgroundCategory[selectedBackgroundCategory];
    // A row beyond what the strip now shows is ignored.
    if (!entry || row >= size_t(numberOfItems(*collectionVwBackgrounds, 0))) return;
    const std::string name = entry->strName.value_or("");
    if (name == Categories::kColor) {
        indexPathSelectedBackground = {int(selectedBackgroundCategory), int(row)};
        auto palette = AppDelegate::shared()->getAllColor();
        // The first cell opens the colour sheet and the palette follows it, so row 3 takes
        // palette[2]. The first cell is marked at once, but the canvas changes only when the sheet
        // answers.
        if (row == 0) ColorPickerViewController::showColorPicker(std::make_shared<CollageCanvasColourAnswer>(weak_from_this()), 0);
        else if (row - 1 < palette.size()) colorPicked(palette[row - 1]);
    } else if (categories().isPack(*entry) && entry->progress >= 1) {
        auto picture = PackCategoryCells::decoded(categories().patternFile(*entry, row));
        if (picture) {
            // Only a pattern that shows is chosen; another leaves the canvas as it is.
            indexPathSelectedBackground = {int(selectedBackgroundCategory), int(row)};
            patternImage = picture;
            // Kept in the form a draft uses, because store() writes it out unchanged and restore()
            // turns it back into a category and row. It is set and cleared together with
            // patternImage.
            patternPath = Categories::draftPath(name, row);
            showPattern();
        } else {
            // Rows count from 0 but the log from 1, so row 0 is reported as pattern 1.
            foundation::logLine("Video collage: the pattern " + name + " " + std::to_string(row + 1) + " cannot be read");
        }
    }
    collectionVwBackgrounds->reloadData();
    // Opening the sheet does not remove a pattern, so the slider stays until a colour is really
    // picked.
    viewBackgroundSize->setHidden(patternImage == nullptr);
}

// Both the palette and the colour sheet end here. A colour replaces the pattern: with no image,
// showPattern() hands the canvas a null tile, and then the colour is set.
void VideoCollageBackground::colorPicked(const Color& colour) {
    auto me = screen();
    if (!me) return;
    patternImage = nullptr;
    patternPath.reset();
    showPattern();
    me->viewMain->setBackgroundColor(colour);
    viewBackgroundSize->setHidden(true);
}

void VideoCollageBackground::sliderBackgroundSizeChanged() { showPattern(); }

graphics::ImagePtr VideoCollageBackground::patternTile() const {
    if (!patternImage) return nullptr;
    // The scale is set on a copy, so patternImage stays as it was decoded and every slider move
    // starts from the same picture.
    auto tile = patternImage->copy();
    tile->setScale(sliderBackgroundSize->value());
    return tile;
}

void VideoCollageBackground::showPattern() {
    if (auto me = screen()) me->viewMain->setBackgroundPattern(patternTile());
}

// ---- Download

void VideoCollageBackground::downloadBackground() {
    // The offer is hidden before the download starts; when it ends, the category is selected
    // again, and that decides whether the offer returns.
    btnBackgroundDownload->setHidden(true);
    if (auto me = screen(); me && selectedBackgroundCategory < arrayBackgroundCategory.size())
        me->manageDownloadOption(arrayBackgroundCategory[selectedBackgroundCategory]);
}

// Takes the pack the download view names, while downloadBackground() takes the category now shown.
void VideoCollageBackground::storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) {
    if (!pack) return;
    btnBackgroundDownload->setHidden(true);
    if (auto me = screen()) me->manageDownloadOption(pack);
}

// ---- Drafts

void VideoCollageBackground::store(Collage& record) const {
    auto me = screen();
    // The colour is stored even under a pattern, so restore() has something to fall back on when
    // the pattern cannot be read.
    if (me) record.backgroundColor = me->viewMain->backgroundColor();
    if (patternImage && patternPath) {
        record.backgroundType = 1;
        record.backgroundIntensity = sliderBackgroundSize->value();
        record.strPatternImagePath = *patternPath;
    } else {
        // Only the type is reset. A path left from an earlier save does no harm, since restore()
        // looks at it only for type 1.
        record.backgroundType = 0;
    }
}

void VideoCollageBackground::restore(const Collage& stored) {
    auto me = screen();
    if (!me) return;
    // Everything goes back to a plain colour with no choice first, so a draft without a usable
    // pattern ends in a complete state and not a mix with the previous one.
    selectedBackgroundCategory = kColorCategory;
    indexPathSelectedBackground = {0, -1};
    patternImage = nullptr;
    patternPath.reset();
    if (stored.backgroundColor) me->viewMain->setBackgroundColor(*stored.backgroundColor);
    if (stored.backgroundType == 1 && stored.strPatternImagePath) {
        const std::string& path = *stored.strPatternImagePath;
        auto choice = Categories::choiceForDraftPath(arrayBackgroundCategory, path, kFirstPackCategory);
        // The draft's path must lead to a listed entry that is a pack before its file is read. A
        // picture therefore implies a valid `choice`, which the lines below rely on when they read
        // its category and row.
        auto picture = choice && choice->listed && isPackEntry(arrayBackgroundCategory, choice->category)
                           ? PackCategoryCells::decoded(PackCategoryStrip::draftFile(Categories::kFolder, path))
                           : nullptr;
        if (picture) {
            // A stored size that is NaN, infinite or outside the slider's range is passed over,
            // and the slider keeps its present value while the pattern is still shown.
            if (std::isfinite(stored.backgroundIntensity) && stored.backgroundIntensity >= kSizeMin &&
                stored.backgroundIntensity <= kSizeMax)
                sliderBackgroundSize->setValue(stored.backgroundIntensity);
            selectedBackgroundCategory = choice->category;
            indexPathSelectedBackground = {int(choice->category), int(choice->row)};
            patternImage = picture;
            patternPath = path;
        } else {
            foundation::logLine("Video collage: the draft's pattern " + path + " cannot be read; its colour stays");
        }
    }
    // Also needed without a picture: it sends the null tile that clears a pattern shown before the
    // restore.
    showPattern();
    viewBackgroundSize->setHidden(patternImage == nullptr);
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
}

// ---- Strips

int VideoCollageBackground::numberOfItems(ui::CollectionView& view, int) {
    // Any view other than the category strip is taken for the item strip, here and in the two
    // methods below.
    if (&view == collectionVwBackgroundCategory.get()) return int(arrayBackgroundCategory.size());
    return int(categories().shownItemCount(arrayBackgroundCategory, selectedBackgroundCategory,
                                           AppDelegate::shared()->getAllColor().size()));
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageBackground::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view == collectionVwBackgroundCategory.get())
        return categories().categoryCell(view, path, arrayBackgroundCategory, selectedBackgroundCategory);
    return categories().itemCell(view, path, arrayBackgroundCategory, selectedBackgroundCategory,
                                 indexPathSelectedBackground, AppDelegate::shared()->getAllColor());
}

void VideoCollageBackground::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // Checked before the casts, which would turn -1 into a huge index.
    if (path.item < 0) return;
    if (&view == collectionVwBackgroundCategory.get()) selectCategory(size_t(path.item));
    else selectItem(size_t(path.item));
}

// ---- The screen's panels, pack downloads and store links

void VideoCollageViewController::hideBackground() { background->hideBackground(); }
void VideoCollageViewController::hideFilter() { filter->hideFilter(); }

// Filter and background packs only, through the one installer; once
// installed (or failed) the panel of the pack's kind selects its category
// again, showing the new items or offering the pack again.
void VideoCollageViewController::manageDownloadOption(const std::shared_ptr<StickerClass>& pack) {
    // The installer is made at the first download and kept for later ones. Its callback holds the
    // screen weakly, because the screen owns the installer.
    if (!packDownload_) {
        std::weak_ptr<VideoCollageViewController> weak = self();
        packDownload_ = EditorPackDownload::withOverlay(
            *view(), {FilterPackFiles::kItemType, BackgroundCategories::kItemType}, processingView_, circleProgress_,
            [weak](const std::shared_ptr<StickerClass>& done) {
                auto me = weak.lock();
                if (!me || !done) return;
                // The else branch can take everything that is not a filter because the installer
                // is given just these two kinds. The category selected again is the one shown at
                // that moment, which need not be the pack's if the user has moved on.
                if (done->itemType == FilterPackFiles::kItemType) me->filter->selectCategory(me->filter->selectedFilterCategory);
                else me->background->selectCategory(me->background->selectedBackgroundCategory, false);
            });
        // Must follow withOverlay(), which is handed circleProgress_ before it is dereferenced
        // here.
        styleDownloadRing(*circleProgress_);
    }
    packDownload_->start(pack);
}

// The store section is picked by item type, with the same constants that tell the installer which
// kinds it handles.
void VideoCollageViewController::goToStoreFilter() {
    StoreListViewController::pushSection(navigationController(), int64_t(FilterPackFiles::kItemType));
}

void VideoCollageViewController::goToStoreBorder() {
    StoreListViewController::pushSection(navigationController(), int64_t(BackgroundCategories::kItemType));
}

}  // namespace velta
