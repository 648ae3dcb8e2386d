// The template editor's colour filter: one lookup picture from a filter
// pack, at one intensity, over every photo slot (and the overlay pictures
// while "Apply to all" is on).
//
// Packs, as tabs: the built-in packs ("BRIGHT", "COLOR"), the catalogue's
// installed packs in reverse catalogue order, the others in catalogue
// order, "STORE" (PackCategoryStrip's order). A pack shows item 0 (no filter)
// and one item per entry of Documents/FILTER/<pack>/THUMB/; item n looks
// colours up in LUT/<n>.png. A pack that is not installed shows no items
// and the download offer.
//
// The filter pass starts each target again from its unfiltered source
// (the picture view's highlighted picture), so filters never stack. A
// view without a source, such as a slot showing the design's own default
// picture, keeps what it shows.
//
// The shown pack and the pack of the filter in use are found again by
// name whenever the list is rebuilt; a draft names its filter
// "/<pack>/LUT/<n>.png". A draft whose pack or lookup picture is gone
// reopens without a filter, on the first tab.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "editors/photo/PhotoFilterCategories.h"
#include "kit/PackCategoryCells.h"
#include "kit/PackCategoryStrip.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/TemplateEditor.h"
#include "platform/foundation/Log.h"
#include "platform/ui/FlowLayout.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// Sits inside the slider's 0 to 1 range. viewFilterSetup puts it in on set-up, and a reopened
// draft with a usable filter replaces it with its stored intensity.
constexpr double kIntensityStart = 0.75;
constexpr const char* kFilterFolder = "FILTER";

// The title doubles as the accessibility label, so the two cannot drift apart.
ui::ButtonPtr titledButton(const std::string& title, Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->setTitleFont(graphics::Font("CircularStd-Book", 15));
    button->setAccessibilityLabel(title);
    return button;
}

}  // namespace

// ---- Building: Cancel, "Apply to all", "Intensity" and Done over the pack
// tabs and the filter strip; the download offer over the strip. The
// intensity panel holds the slider and its own Done.

void TemplateEditorViewController::buildFilterPanel() {
    // The frames below are worked out once from this width. At 390 points "Apply to all" spans 85
    // to 195 and "Intensity" 199 to 289, on either side of the middle.
    double width = viewFilter->bounds().width();
    // Done comes with the panel and is looked up by tag. It is null if the panel has no such
    // button, so each later use checks it first.
    btnDoneFilter = std::dynamic_pointer_cast<ui::Button>(viewFilter->viewWithTag(kPanelDoneTag));
    btnCancelFilter = titledButton("Cancel", {8, 0, 64, 44});
    btnApplyToAll = titledButton("Apply to all", {width / 2 - 110, 0, 110, 44});
    btnFilterIntensity = titledButton("Intensity", {width / 2 + 4, 0, 90, 44});
    collectionVwFilterCategory = makeStrip({0, 46, width, 50}, {90, 50});
    collectionVwFilterCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwFilters = makeStrip({0, 104, width, 70}, {50, 70});
    collectionVwFilters->registerCellClass<FilterCollectionViewCell>("filterCell");
    btnFilterDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 98, width, 118});
    btnFilterDownload->useCompactLayout();
    btnFilterDownload->setHidden(true);
    // The download offer is added last because its frame (y 98 to 216) covers the filter strip (y
    // 104 to 174) and has to lie above it.
    for (const ui::ViewPtr& v : {ui::ViewPtr(btnCancelFilter), ui::ViewPtr(btnApplyToAll), ui::ViewPtr(btnFilterIntensity),
                                 ui::ViewPtr(collectionVwFilterCategory), ui::ViewPtr(collectionVwFilters),
                                 ui::ViewPtr(btnFilterDownload)})
        viewFilter->addSubview(v);
    if (btnDoneFilter) {
        // Drops the targets the button came with, so that a tap runs only the handler set next.
        btnDoneFilter->removeAllTargets();
        onTap(btnDoneFilter, &TemplateEditorViewController::doneFilterClick);
    }
    onTap(btnCancelFilter, &TemplateEditorViewController::doneFilterClick);
    onTap(btnApplyToAll, &TemplateEditorViewController::applyToAll);
    onTap(btnFilterIntensity, &TemplateEditorViewController::filterIntensityClick);

    // The slider starts at 16 and is 100 points narrower than the panel, which leaves 84 points on
    // the right for Done. In a panel 390 wide it ends at 306.
    double intensityWidth = viewFilterIntensity->bounds().width();
    sliderFilterIntensity = std::make_shared<ui::ValueTrackingSlider>(Rect{16, 10, intensityWidth - 100, 40});
    sliderFilterIntensity->setAccessibilityLabel("Filter Intensity");
    sliderFilterIntensity->setContinuous(true);
    viewFilterIntensity->addSubview(sliderFilterIntensity);
    btnDoneFilterIntensity = std::dynamic_pointer_cast<ui::Button>(viewFilterIntensity->viewWithTag(kPanelDoneTag));
    if (btnDoneFilterIntensity) {
        btnDoneFilterIntensity->setAccessibilityLabel("Done Intensity");
        btnDoneFilterIntensity->removeAllTargets();
        onTap(btnDoneFilterIntensity, &TemplateEditorViewController::doneFilterIntensityClick);
    }
    // The controller owns the slider and the slider owns this callback. A strong pointer here
    // would close that ring and keep both alive.
    std::weak_ptr<TemplateEditorViewController> weak = self();
    sliderFilterIntensity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderFilterIntenstyChanged();
    };
}

// ---- Set-up, after setupView

void TemplateEditorViewController::viewFilterSetup() {
    btnFilterDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(self()));
    isApplyToAll = false;
    // The same dim white that applyToAll uses for "off"; it has to agree with isApplyToAll,
    // cleared just above.
    btnApplyToAll->setTitleColor(Color::white(0.4));
    btnApplyToAll->setTintColor(Color::white(0.4));
    auto app = AppDelegate::shared();
    // While the catalogue is not there an empty list stands in for it, so the tabs can be built
    // without it.
    arrayFilterCategory = PackCategoryStrip::build({}, app->arrayDefaultFilter, app->arrFilters.value_or(PackList{}), 2);
    selectedFilterCategory = 0;
    indexPathSelectedFilter = {0, 0};
    lutImageForFilter = nullptr;
    // Both panels start parked. showFilterOption and filterIntensityClick bring them into place.
    parkPanel(viewFilter);
    parkPanel(viewFilterIntensity);
    for (const auto& button : {btnDoneFilter, btnCancelFilter})
        if (button) button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    // The range goes in before the value, so that the starting 0.75 is set against 0 to 1.
    sliderFilterIntensity->setMinimumValue(0);
    sliderFilterIntensity->setMaximumValue(1);
    sliderFilterIntensity->setValue(kIntensityStart);
    sliderFilterIntensity->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    sliderFilterIntensity->setDefaultValue(sliderFilterIntensity->minimumValue());
    // Has to come last: it overwrites the tab, the chosen item, the lookup picture and the slider
    // value that the lines above have just reset.
    if (reopening_) restoreDraftFilter();
}

// Turns the stored path back into a tab position and an item number. With "/COLOR/LUT/3.png" and
// "COLOR" now at position 1, the chosen path becomes {1, 3}, wherever the tab stood when the draft
// was saved. The members are written only after both the pack and the lookup picture are found, so
// a failed restore leaves the defaults of viewFilterSetup. Needs a draft with a draftTemplate,
// which it reads unchecked.
void TemplateEditorViewController::restoreDraftFilter() {
    const auto& record = *draft->draftTemplate;
    // Saved without a filter. The stored intensity is not read either, so the slider keeps its
    // starting value.
    if (!record.strFilterLUTPath) return;
    const std::string& path = *record.strFilterLUTPath;
    auto item = PackCategoryStrip::parseDraftPath(path);
    auto pack = item ? PackCategoryStrip::position(arrayFilterCategory, item->pack) : std::nullopt;
    auto file = PackCategoryStrip::draftFile(kFilterFolder, path);
    // Item 0 means no filter and has no lookup picture, so only numbers above 0 are decoded.
    auto lookup = pack && item->number > 0 ? PackCategoryCells::decoded(file) : nullptr;
    if (!pack || !lookup) {
        // The pack was removed (or its lookup picture is unreadable): the
        // photos stay unfiltered and the panel starts on the first tab.
        foundation::logLine("template editor: the draft's filter " + path + " is not installed; no filter is applied");
        return;
    }
    const size_t packIndex = pack.value_or(0);  // set: checked above
    selectedFilterCategory = packIndex;
    indexPathSelectedFilter = {int(packIndex), int(item->number)};
    lutImageForFilter = lookup;
    // A NaN or infinite intensity is ignored and the starting value stays. This comes before the
    // pass, which reads the slider.
    if (std::isfinite(record.filterIntensity)) sliderFilterIntensity->setValue(record.filterIntensity);
    // isApplyToAll is off at this point and the draft does not record it, so a reopened draft
    // filters the photo slots alone.
    applyFilterPass();
}

// Stores the filter by pack name rather than tab position, because positions change as packs are
// installed or removed.
void TemplateEditorViewController::fillFilterDraft(TemplateEditor& record) const {
    // A negative section is raised to 0 first; cast directly to size_t, -1 would become a huge
    // index.
    size_t section = size_t(std::max(0, indexPathSelectedFilter.section));
    std::string pack = PackCategoryStrip::nameAt(arrayFilterCategory, section);
    record.strFilterLUTPath.reset();
    // All three conditions matter: an item whose lookup picture could not be decoded stays chosen
    // in the strip but filters nothing, so the draft must not name it.
    if (lutImageForFilter && indexPathSelectedFilter.item > 0 && !pack.empty())
        record.strFilterLUTPath = PhotoFilterCategories::draftPath(pack, size_t(indexPathSelectedFilter.item));
    record.filterIntensity = sliderFilterIntensity->value();
}

// ---- The panel

void TemplateEditorViewController::showFilterOption() {
    auto app = AppDelegate::shared();
    // The list is rebuilt on each opening, since the packs may have changed since the last one.
    // The old positions go in and the new ones come back; the old ones must not be used on the new
    // list.
    auto places = PackCategoryStrip::replace(
        arrayFilterCategory, PackCategoryStrip::build({}, app->arrayDefaultFilter, app->arrFilters.value_or(PackList{}), 2),
        selectedFilterCategory, size_t(std::max(0, indexPathSelectedFilter.section)), 0);
    selectedFilterCategory = places.shown;
    if (places.chosen) {
        // Only the section moves. A filter at {2, 5} whose pack is now the fourth tab becomes {3,
        // 5}, and the lookup picture stays as it is.
        indexPathSelectedFilter.section = int(*places.chosen);
    } else {
        // The filter's pack left the list: no filter rather than another
        // pack's item at the old place.
        bool wasFiltered = lutImageForFilter != nullptr;
        indexPathSelectedFilter = {0, 0};
        lutImageForFilter = nullptr;
        // With the lookup picture already cleared, this pass puts the unfiltered sources back. It
        // is skipped when there was no filter to take off.
        if (wasFiltered) applyFilterPass();
    }
    collectionVwFilterCategory->reloadData();
    collectionVwFilters->reloadData();
    bool hasFilter = indexPathSelectedFilter.item != 0;
    btnFilterIntensity->setHidden(!hasFilter);
    viewFilterIntensity->setHidden(!hasFilter);
    // Opening the panel never leaves for the store (a list of "STORE"
    // alone, before any pack is known).
    if (PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory) != PackCategoryStrip::kStore)
        selectFilterCategory(selectedFilterCategory);
    showOptionViewWithAnimation(viewFilter, viewBottom);
}

// Shared by Done and Cancel. It only closes the panels: a filter takes effect when its item is
// tapped, so nothing is applied here.
void TemplateEditorViewController::doneFilterClick() {
    doneFilterIntensityClick();
    setTopButtonsHidden(false);
    hideOptionViewWithAnimation(viewBottom, viewFilter);
}

// Changes which pack the strip shows, not the filter in use: indexPathSelectedFilter and the
// photos are left alone until an item is tapped. A position past the list or an empty entry is
// ignored.
void TemplateEditorViewController::selectFilterCategory(size_t category) {
    if (category >= arrayFilterCategory.size() || !arrayFilterCategory[category]) return;
    auto entry = arrayFilterCategory[category];
    // Leaves before selectedFilterCategory is changed, so the pack shown before is still the shown
    // one on return.
    if (entry->strName == PackCategoryStrip::kStore) return goToStoreFilter();
    // Hidden first, so that the offer of the previous pack does not stay over one that is
    // installed.
    btnFilterDownload->setHidden(true);
    if (PhotoFilterCategories::isPack(*entry) && entry->progress < 1) {
        btnFilterDownload->setSticker(entry);
        btnFilterDownload->setHidden(false);
    }
    selectedFilterCategory = category;
    // The strip is reused for every pack, so the scroll position of the last one is dropped.
    collectionVwFilters->setContentOffset({0, 0});
    collectionVwFilterCategory->reloadData();
    collectionVwFilters->reloadData();
}

// Row 0 clears the filter and any other row loads its lookup picture; both then run the same pass.
void TemplateEditorViewController::selectFilter(size_t row) {
    if (selectedFilterCategory >= arrayFilterCategory.size() || !arrayFilterCategory[selectedFilterCategory]) return;
    ui::IndexPath chosen{int(selectedFilterCategory), int(row)};
    // A second tap on the chosen item does nothing, which spares decoding the lookup picture and
    // filtering every photo again.
    if (chosen == indexPathSelectedFilter) return;
    const auto& pack = *arrayFilterCategory[selectedFilterCategory];
    // Set before the pass, which reads the slider. Nothing puts the old value back, so a pack
    // chosen after "BW" starts at 1.0 too.
    if (pack.strName == "BW") sliderFilterIntensity->setValue(1.0);
    indexPathSelectedFilter = chosen;
    // If decoding fails the result is null, just as for row 0: the pass shows the unfiltered
    // photos and the intensity controls are hidden.
    lutImageForFilter = row == 0 ? nullptr : PackCategoryCells::decoded(PhotoFilterCategories::lookupFile(pack, row));
    if (row != 0 && !lutImageForFilter)
        foundation::logLine("template editor: the lookup picture " + std::to_string(row) + " of " +
                            pack.strName.value_or("") + " is missing");
    applyFilterPass(true);
    btnFilterIntensity->setHidden(!lutImageForFilter);
    viewFilterIntensity->setHidden(!lutImageForFilter);
    collectionVwFilters->reloadData();
}

// ---- The filter pass

void TemplateEditorViewController::applyFilterPass(bool skipEmptyViews) {
    // Works through the template's components, takes the picture view of each target and sets its
    // shown picture from the source. The highlighted picture is only read, so the pass can be
    // repeated at any intensity.
    if (!templete) return;
    // One filter is built per pass, with the slider's current value, and used for all targets. It
    // is not cleared when the lookup picture goes, so the loop below tests lutImageForFilter as
    // well.
    if (lutImageForFilter)
        lookupIntensityFilter = LookupIntensityFilter::initWithImage(lutImageForFilter, sliderFilterIntensity->value());
    for (const auto& component : templete->components) {
        // Type 2 is a photo slot and type 3 an overlay picture. With "Apply to all" off, overlays
        // are passed over entirely, not reset; applyToAll does that itself.
        if (!component || !(component->type == 2 || (isApplyToAll && component->type == 3))) continue;
        // The component holds its view weakly, so the view may be gone or be of another class.
        // Either way the component is skipped.
        auto view = std::dynamic_pointer_cast<ui::ImageView>(component->viewObjcet.lock());
        if (!view) continue;
        auto source = view->highlightedImage();
        if (!source) continue;  // an empty slot, or the design's own picture: left as it is
        // With the flag set, a view that shows nothing stays that way. Without it, such a view
        // gets a plain copy of its source, because filtering below also requires a shown picture.
        if (skipEmptyViews && !view->image()) continue;
        graphics::ImagePtr shown;
        if (lutImageForFilter && view->image() && lookupIntensityFilter)
            shown = lookupIntensityFilter->imageByFilteringImage(source);
        // Without a lookup picture, or if filtering gives nothing, the view falls back to its
        // source. A copy is set so that the shown picture and the source remain separate objects.
        view->setImage(shown ? shown : source->copy());
    }
}

// ---- Intensity

void TemplateEditorViewController::filterIntensityClick() {
    // Places the panel at the bottom edge and resets visibility, alpha and transform, so it
    // appears whatever state it was left in. It is brought to the front because the filter panel
    // is still open.
    auto* panel = panelFor(viewFilterIntensity);
    if (!panel) return;
    panel->bottom = 0;
    placePanel(*panel);
    viewFilterIntensity->setHidden(false);
    viewFilterIntensity->setAlpha(1);
    viewFilterIntensity->setTransform(foundation::AffineTransform::identity());
    view()->bringSubviewToFront(viewFilterIntensity.get());
}

// doneFilterClick calls this too, so it has to work when the intensity panel was never opened. The
// slider keeps its value.
void TemplateEditorViewController::doneFilterIntensityClick() { parkPanel(viewFilterIntensity); }

// Every reported change filters all targets again at full cost, so work added to the pass is felt
// while dragging.
void TemplateEditorViewController::sliderFilterIntenstyChanged() { applyFilterPass(); }

// ---- Apply to all: the overlay pictures join the targets, or go back to
// their own pictures.

void TemplateEditorViewController::applyToAll() {
    // The flag flips before the pass, which reads it to choose its targets. Turned on, the pass
    // reaches the overlays and the method is done. Turned off, the pass skips them and would leave
    // them filtered, so the loop at the end restores each from its source.
    isApplyToAll = !isApplyToAll;
    Color tint = Color::white(isApplyToAll ? 1.0 : 0.4);
    btnApplyToAll->setTitleColor(tint);
    btnApplyToAll->setTintColor(tint);
    applyFilterPass();
    if (isApplyToAll || !templete) return;
    for (const auto& component : templete->components) {
        if (!component || component->type != 3) continue;
        auto overlay = std::dynamic_pointer_cast<ui::ImageView>(component->viewObjcet.lock());
        // An overlay without a source was never filtered, so it is left alone.
        if (overlay && overlay->highlightedImage()) overlay->setImage(overlay->highlightedImage()->copy());
    }
}

// ---- Strips: the pack tabs and the filters of the shown pack

namespace {

std::shared_ptr<FilterCollectionViewCell> thumbnailCell(ui::CollectionView& view, const char* identifier,
                                                        ui::IndexPath path) {
    // Null when the reused cell is of another class; the callers check for that.
    return std::dynamic_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell(identifier, path));
}

}  // namespace

// Serves the filter, background and watermark strips, told apart by address. No value means the
// view is none of these, which differs from 0, a known strip with nothing to show.
std::optional<int> TemplateEditorViewController::packPanelItemCount(ui::CollectionView& view) const {
    if (&view == collectionVwFilterCategory.get()) return int(arrayFilterCategory.size());
    if (&view == collectionVwFilters.get()) {
        if (selectedFilterCategory >= arrayFilterCategory.size() || !arrayFilterCategory[selectedFilterCategory]) return 0;
        const auto& pack = *arrayFilterCategory[selectedFilterCategory];
        // A tab that is not a pack has no items.
        return PhotoFilterCategories::isPack(pack) ? int(PhotoFilterCategories::itemCount(pack)) : 0;
    }
    if (&view == collectionVwBackgroundCategory.get()) return int(arrayBackgroundCategory.size());
    if (&view == collectionVwBackgrounds.get()) {
        return int(backgroundItemCount());
    }
    if (&view == collectionVwWatermark.get()) return int(arrayWatermark.size());
    return std::nullopt;
}

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::packPanelCell(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    // A negative item is raised to 0 before the cast, which would otherwise turn it into a huge
    // row.
    size_t row = size_t(std::max(0, path.item));
    if (&view == collectionVwFilterCategory.get()) {
        auto cell = thumbnailCell(view, "filterCategoryCell", path);
        // A row past the list, possible if the list shrinks before a reload, still gets its cell,
        // only not filled in.
        if (!cell || row >= arrayFilterCategory.size() || !arrayFilterCategory[row]) return cell;
        const auto& pack = *arrayFilterCategory[row];
        std::string name = pack.strName.value_or("");
        // "STORE" has no folder, so its picture is a named one. A pack's tab picture lies in its
        // own folder under its own name: for "COLOR" it is "COLOR.png".
        graphics::ImagePtr thumb = name == PackCategoryStrip::kStore
                                       ? PackCategoryCells::picture("StoreThumb")
                                       : PackCategoryCells::decoded(PackCategoryStrip::packFile(kFilterFolder, name, name + ".png"));
        // Marks the tab being shown, which need not be the pack of the filter in use.
        PackCategoryCells::showCategory(*cell, pack, row == selectedFilterCategory, thumb);
        return cell;
    }
    if (&view == collectionVwFilters.get()) {
        auto cell = thumbnailCell(view, "filterCell", path);
        if (!cell || selectedFilterCategory >= arrayFilterCategory.size() || !arrayFilterCategory[selectedFilterCategory])
            return cell;
        const auto& pack = *arrayFilterCategory[selectedFilterCategory];
        std::string title = PackCategoryCells::itemTitle(pack.strName.value_or(""), row);
        PackCategoryCells::showItem(*cell, title);
        cell->imageVw->setBackgroundColor(Color::white(0.2));
        cell->imageVw->setImage(row == 0 ? PackCategoryCells::picture("None")
                                         : PackCategoryCells::decoded(PhotoFilterCategories::thumbnailFile(pack, row)));
        // Item 0 means the same in every pack, so it is marked in each while no filter is chosen:
        // with {0, 0} chosen and tab 3 shown, the first test fails for row 0 and the second holds.
        // Other items need both numbers to match, so with {2, 5} chosen, row 5 of tab 3 is not
        // marked.
        bool chosen = indexPathSelectedFilter == ui::IndexPath{int(selectedFilterCategory), int(row)} ||
                      (row == 0 && indexPathSelectedFilter.item == 0);
        PackCategoryCells::showChosen(*cell, chosen);
        cell->viewImageSelected->setHidden(!(chosen && row != 0));
        cell->setAccessibilityLabel(title);
        return cell;
    }
    if (&view == collectionVwBackgroundCategory.get() || &view == collectionVwBackgrounds.get())
        return backgroundStripCell(view, path);
    if (&view == collectionVwWatermark.get()) return watermarkCell(view, path);
    return nullptr;
}

// True means the tap belonged to one of these strips, even if the handler then ignored the row.
// False means a negative item or another view.
bool TemplateEditorViewController::packPanelSelect(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item < 0) return false;
    size_t row = size_t(path.item);
    if (&view == collectionVwFilterCategory.get()) selectFilterCategory(row);
    else if (&view == collectionVwFilters.get()) selectFilter(row);
    else if (&view == collectionVwBackgroundCategory.get()) selectBackgroundCategory(row);
    else if (&view == collectionVwBackgrounds.get()) selectBackground(row);
    else if (&view == collectionVwWatermark.get()) selectWatermark(row);
    else return false;
    return true;
}

// The filter sizes repeat those given to makeStrip in buildFilterPanel; change both together.
std::optional<foundation::Size> TemplateEditorViewController::packPanelItemSize(ui::CollectionView& view) const {
    if (&view == collectionVwFilterCategory.get() || &view == collectionVwBackgroundCategory.get())
        return foundation::Size{90, 50};
    if (&view == collectionVwFilters.get() || &view == collectionVwBackgrounds.get()) return foundation::Size{50, 70};
    if (&view == collectionVwWatermark.get()) return foundation::Size{58, 95};
    return std::nullopt;
}

}  // namespace velta
