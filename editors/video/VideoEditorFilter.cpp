// The video editor's colour filter and adjustment panels, and the live
// chain that shows their effect on the playing clip.
//
// The filter packs' files, strip order and cells are FilterPackFiles'.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "editors/video/VideoAdjustFilters.h"
#include "editors/video/VideoEditorViewController.h"
#include "kit/AdjustPanelRows.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/FilterPackFiles.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/PackCategoryCells.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/VideoEditor.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/MovieSource.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Toast.h"

namespace velta {

using foundation::Rect;
using graphics::Color;

namespace {

std::string packName(const PackCategoryStrip::List& list, size_t at) { return PackCategoryStrip::nameAt(list, at); }

// The slider reports its value during the drag, not only at its end, so the preview can follow the
// finger. Range and starting value are left to the caller.
std::shared_ptr<ui::ValueTrackingSlider> makeSlider(Rect frame, const std::string& label) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>(frame);
    slider->setAccessibilityLabel(label);
    slider->setContinuous(true);
    return slider;
}

// Builds an empty horizontal strip. The caller registers its cells and later sets the data source
// and delegate.
std::shared_ptr<ui::CollectionView> packStrip(Rect frame) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(8);
    auto strip = std::make_shared<ui::CollectionView>(frame, layout);
    strip->setBackgroundColor(Color::clear());
    strip->setShowsHorizontalScrollIndicator(false);
    return strip;
}

}  // namespace

const std::vector<size_t>& VideoEditorViewController::adjustRows() {
    // The kit's table without Focus and Vignetta.
    static const std::vector<size_t> rows = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};
    // A position in this list is not the kit's row number: position 5 is kit row 6, because kit
    // row 5 is skipped. Calls into AdjustPanelRows take the kit row, while the strip,
    // selectedIndexAdjust and the filter chains use the position.
    return rows;
}

// ---- Building

void VideoEditorViewController::buildFilterPanels() {
    double width = view()->bounds().width();
    viewFilter = makePanel(kFilterPanelHeight, "Filter", &VideoEditorViewController::doneFilterClick);
    collectionVwFilterCategory = packStrip({0, 44, width, 50});
    collectionVwFilterCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwFilters = packStrip({0, 104, width, 70});
    collectionVwFilters->registerCellClass<FilterCollectionViewCell>("filterCell");
    // The download view covers the place of the filter strip, from y 94 to 216 over the strip's
    // 104 to 174. It starts hidden, and selectFilterCategory hands it to the pack selection
    // together with both strips.
    btnFilterDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, 122});
    btnFilterDownload->useCompactLayout();
    btnFilterDownload->setHidden(true);
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionVwFilterCategory), ui::ViewPtr(collectionVwFilters),
                                 ui::ViewPtr(btnFilterDownload)})
        viewFilter->addSubview(v);

    // Has the same height as the filter panel and is a panel of its own, so it can be shown and
    // parked while the filter panel stays open.
    viewFilterIntensity = makePanel(kFilterPanelHeight, "Intensity", &VideoEditorViewController::doneFilterIntensityClick);
    sliderFilterIntensity = makeSlider({30, 80, width - 60, 40}, "Filter Intensity");
    sliderFilterIntensity->setMinimumValue(0);
    sliderFilterIntensity->setMaximumValue(1);
    viewFilterIntensity->addSubview(sliderFilterIntensity);
    std::weak_ptr<VideoEditorViewController> weak = self();
    // The slider belongs to the editor, so its callback holds the editor weakly to avoid a cycle.
    sliderFilterIntensity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderFilterIntenstyChanged();
    };
}

void VideoEditorViewController::buildAdjustPanel() {
    double width = view()->bounds().width();
    viewAdjust = makePanel(kAdjustPanelHeight, "Adjust", &VideoEditorViewController::doneAdjustClick);
    // No range is set here: each adjustment has its own, and selectAdjust sets it whenever a row
    // is chosen.
    sliderAdjust = makeSlider({30, 36, width - 60, 30}, "Adjustment Value");
    collectionVwAdjust = makeStrip({0, 70, width, 75});
    collectionVwAdjust->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewAdjust->addSubview(sliderAdjust);
    viewAdjust->addSubview(collectionVwAdjust);
    std::weak_ptr<VideoEditorViewController> weak = self();
    sliderAdjust->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderAdjustValueChanged();
    };
}

// ---- Filter

void VideoEditorViewController::reloadFilterList() { arrayFilterCategory = FilterPackFiles::packList(); }

void VideoEditorViewController::viewFilterSetup() {
    buildFilterPanels();
    auto me = self();
    btnFilterDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(me));
    for (const auto& strip : {collectionVwFilterCategory, collectionVwFilters}) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    }
    // The pack list has to be loaded before the draft is restored, since the restore looks up the
    // stored pack in it. The starting choice and intensity are also set first, so they stand when
    // the draft brings nothing usable.
    reloadFilterList();
    selectedFilterCategory = 0;
    // The section is the pack's position in the list and the item is the filter within it. Item 0
    // means no filter, in whichever pack.
    indexPathSelectedFilter = {0, 0};
    sliderFilterIntensity->setValue(kFilterIntensityStart);
    sliderFilterIntensity->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(me));
    restoreFilterFromDraft();
}

// A stored "/<pack>/LUT/<n>.png" whose pack is listed: that filter at the
// stored intensity. Anything else (a pack gone, a path of another shape):
// no filter.
void VideoEditorViewController::restoreFilterFromDraft() {
    // A new project, or a draft without a filter, is an ordinary case and is not logged.
    if (!draft || !draft->draftVideo || !draft->draftVideo->strFilterLUTPath) return;
    const auto& record = *draft->draftVideo;
    auto item = PackCategoryStrip::parseDraftPath(*record.strFilterLUTPath);
    auto pack = item ? PackCategoryStrip::position(arrayFilterCategory, item->pack) : std::nullopt;
    // Valid numbers run from 1 to the count minus 1, because row 0 stands for no filter: a count
    // of 12 allows 1 to 11.
    if (!pack || item->number == 0 || item->number >= FilterPackFiles::filterCount(item->pack)) {
        foundation::logf("video editor: the draft's filter %s is not installed", record.strFilterLUTPath->c_str());
        return;
    }
    // An intensity that is not a finite number is ignored, and the starting value set in
    // viewFilterSetup stays.
    if (std::isfinite(record.filterIntensity)) sliderFilterIntensity->setValue(record.filterIntensity);
    selectedFilterCategory = *pack;
    indexPathSelectedFilter = {int(*pack), int(item->number)};
    loadLookupForChoice();
}

void VideoEditorViewController::loadLookupForChoice() {
    // Negative parts of the index path count as 0, because a direct cast to size_t would turn them
    // into huge numbers.
    const size_t row = size_t(std::max(0, indexPathSelectedFilter.item));
    const std::string pack = packName(arrayFilterCategory, size_t(std::max(0, indexPathSelectedFilter.section)));
    // This flag only says that a filter was chosen. The picture may still be missing, which is why
    // needsColourChain and applyEffectsToVideoPlayer test both. The old picture is dropped first,
    // so choosing no filter leaves none behind.
    isFilterApplied = row > 0;
    lutImageForFilter = nullptr;
    if (!isFilterApplied) return;
    lutImageForFilter = FilterPackFiles::lookupPicture(pack, row);
}

void VideoEditorViewController::showFilterOption() {
    // Choices are kept by name while the list is rebuilt.
    auto places = PackCategoryStrip::replace(arrayFilterCategory, FilterPackFiles::packList(), selectedFilterCategory, size_t(std::max(0, indexPathSelectedFilter.section)), 0);
    // Packs may have been added or removed since the last time, which shifts positions: a chosen
    // pack at 2 moves to 3 when a new one is listed before it. The shown pack and the chosen
    // filter's pack are followed separately, as they can differ.
    selectedFilterCategory = places.shown;
    if (indexPathSelectedFilter.item > 0 && places.chosen) indexPathSelectedFilter.section = int(*places.chosen);
    else if (indexPathSelectedFilter.item > 0) {
        // The chosen filter's pack is gone, so the choice falls back to no filter, and the reload
        // clears its picture and flag.
        indexPathSelectedFilter = {0, 0};
        loadLookupForChoice();
    }
    collectionVwFilterCategory->reloadData();
    collectionVwFilters->reloadData();
    // Selecting the shown pack again brings the strips and the download view in line with the
    // rebuilt list.
    selectFilterCategory(selectedFilterCategory);
    showOptionViewWithAnimation(viewFilter, viewBottom);
}

void VideoEditorViewController::doneFilterClick() {
    setControlHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, viewFilter);
    // The intensity panel opens from the filter panel, so it must not stay up once that one
    // closes.
    if (isPanelShown(viewFilterIntensity)) doneFilterIntensityClick();
}

void VideoEditorViewController::filterIntensityClick() { panels_.showAtOnce(viewFilterIntensity); }

void VideoEditorViewController::doneFilterIntensityClick() { panels_.park(viewFilterIntensity); }

void VideoEditorViewController::sliderFilterIntenstyChanged() {
    const double value = sliderFilterIntensity->value();
    // A lookup fed by a source is changed through changeChain; one without a source is changed
    // directly. The lambda owns the lookup and a copy of the value, so both outlive this call.
    auto change = [value](const std::shared_ptr<imaging::MovieSource>& source, const std::shared_ptr<LookupIntensityFilter>& lookup) {
        if (!lookup) return;
        if (source) source->changeChain([lookup, value] { lookup->changeFilterIntensity(value); });
        else lookup->changeFilterIntensity(value);
    };
    change(previewSource_, previewLookup_);
    // The blurred background has its own source and lookup, so it needs the same change to keep
    // matching the clip in front.
    change(blurSource_, blurLookup_);
    resumePreview();
}

void VideoEditorViewController::selectFilterCategory(size_t row) {
    // The pack selection gets the download view and both strips in one call, along with the step
    // that leads to the store.
    FilterPackFiles::selectPack(arrayFilterCategory, row, selectedFilterCategory, *btnFilterDownload,
                                *collectionVwFilterCategory, *collectionVwFilters, [this] { goToStoreFilter(); });
}

void VideoEditorViewController::selectFilter(size_t row) {
    const std::string pack = packName(arrayFilterCategory, selectedFilterCategory);
    // A row the pack does not have is ignored before the slider or the choice is touched.
    if (row >= FilterPackFiles::filterCount(arrayFilterCategory, selectedFilterCategory)) return;
    // This pack goes to full intensity on each tap, before any new chain is set up.
    if (pack == FilterPackFiles::kBlackAndWhite) sliderFilterIntensity->setValue(1.0);
    // A second tap on the chosen filter opens its intensity instead of loading it again. Row 0 has
    // no intensity to set, so tapping it twice does nothing more.
    if (indexPathSelectedFilter.section == int(selectedFilterCategory) && indexPathSelectedFilter.item == int(row)) {
        if (row > 0) filterIntensityClick();
        return;
    }
    indexPathSelectedFilter = {int(selectedFilterCategory), int(row)};
    loadLookupForChoice();
    // With no filter left there is nothing for the intensity panel to act on, so it is parked.
    if (!isFilterApplied && isPanelShown(viewFilterIntensity)) doneFilterIntensityClick();
    collectionVwFilters->reloadData();
    // The current clip's player layer is set up again for the new choice. The check covers an
    // index that names no clip.
    if (currentPlayingIndex < arrayVideoURLs.size()) setupVideoPlayerLayer(arrayVideoURLs[currentPlayingIndex]);
}

// ---- Adjustments

void VideoEditorViewController::viewAdjustSetup() {
    buildAdjustPanel();
    selectedIndexAdjust = 0;
    sliderAdjust->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    // Values start from the defaults, so anything not restored below stays neutral.
    adjustValues = PhotoAdjustments{};
    if (draft && draft->draftVideo && !draft->draftVideo->arrayVideos.empty()) {
        const auto& r = *draft->draftVideo;
        // The order here must match adjustRows(), because entry i is checked against and stored in
        // kit row adjustRows()[i]. The saturation at index 5, for example, goes to kit row 6. A
        // new adjustment has to be added at the same position in both.
        const double stored[] = {r.valueBrightness, r.valueContrast, r.valueSharpen,    r.valueHighlights, r.valueShadow,
                                 r.valueSaturation, r.valueExposure, r.valueSepia,      r.valueWarmth,     r.valueTint};
        // A record that never held adjustments stores zeros throughout;
        // a value outside its slider's range is not one this editor wrote.
        if (std::all_of(std::begin(stored), std::end(stored), [](double v) { return v == 0; })) return;
        for (size_t i = 0; i < adjustRows().size(); ++i) {
            const auto& table = AdjustPanelRows::rows()[adjustRows()[i]];
            // Each value is tested on its own, so one bad number leaves only its own adjustment at
            // the default and the others are still restored.
            if (std::isfinite(stored[i]) && stored[i] >= table.minimum && stored[i] <= table.maximum)
                AdjustPanelRows::setValue(adjustValues, adjustRows()[i], stored[i]);
        }
    }
}

void VideoEditorViewController::showAdjustOption() {
    collectionVwAdjust->reloadData();
    // Selecting the same row again loads its range and current value into the slider before the
    // panel appears.
    selectAdjust(selectedIndexAdjust);
    showOptionViewWithAnimation(viewAdjust, viewBottom);
}

void VideoEditorViewController::doneAdjustClick() {
    setControlHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, viewAdjust);
}

void VideoEditorViewController::selectAdjust(size_t row) {
    if (row >= adjustRows().size()) return;
    // Out-of-range rows have been turned away, so this index stays usable for adjustRows().
    selectedIndexAdjust = row;
    collectionVwAdjust->reloadData();
    const auto& table = AdjustPanelRows::rows()[adjustRows()[row]];
    // The range goes in before the value, so that the value is set against this row's limits and
    // not those of the row selected before.
    sliderAdjust->setMinimumValue(table.minimum);
    sliderAdjust->setMaximumValue(table.maximum);
    sliderAdjust->setValue(AdjustPanelRows::value(adjustValues, adjustRows()[row]));
    sliderAdjust->setDefaultValue(table.defaultValue);
}

void VideoEditorViewController::sliderAdjustValueChanged() {
    if (selectedIndexAdjust >= adjustRows().size()) return;
    const size_t kitRow = adjustRows()[selectedIndexAdjust];
    const auto& table = AdjustPanelRows::rows()[kitRow];
    // The snapped value is what gets stored and sent to the filters. The slider is written back
    // only when snapping changed something, so thumb and stored value agree.
    double value = AdjustPanelRows::snapped(table, sliderAdjust->value());
    if (value != sliderAdjust->value()) sliderAdjust->setValue(value);
    // Stored before the chains are looked at, because needsColourChain below reads these values to
    // decide whether a chain is needed.
    AdjustPanelRows::setValue(adjustValues, kitRow, value);
    const size_t position = selectedIndexAdjust;
    // The adjusters are indexed by position, not by kit row. Filter, position and value are copied
    // into the change, so it does not depend on this call's variables.
    if (position < blurAdjusters_.size() && blurSource_) {
        auto filter = blurAdjusters_[position];
        blurSource_->changeChain([filter, position, value] { setVideoAdjustment(*filter, position, value); });
    }
    // A running chain has its one filter changed in place. Without a chain, as when everything was
    // at its default, the first real change builds one with all current values; a value still at
    // its default builds nothing.
    if (position < previewAdjusters_.size()) {
        auto filter = previewAdjusters_[position];
        if (previewSource_) previewSource_->changeChain([filter, position, value] { setVideoAdjustment(*filter, position, value); });
    } else if (needsColourChain() && currentPlayingIndex < arrayVideoURLs.size()) {
        applyEffectsToVideoPlayer(arrayVideoURLs[currentPlayingIndex], sliderFilterIntensity->value());
    }
    // Redraws the strip so that the row's ring shows whether its value now differs from the
    // default.
    collectionVwAdjust->reloadData();
    resumePreview();
}

bool VideoEditorViewController::isAdjustChanged() const {
    // Only the rows this editor offers count, so the two adjustments it leaves out cannot call for
    // a colour chain.
    for (size_t row : adjustRows())
        if (AdjustPanelRows::differsFromDefault(adjustValues, row)) return true;
    return false;
}

void VideoEditorViewController::resumePreview() {
    // A rate of 0 means the player is paused. Playing it again lets the user see the change, and a
    // player already running is left alone.
    if (videoPlayer && videoPlayer->rate() == 0) playVideoWithSpeed();
}

// ---- The live chain

bool VideoEditorViewController::needsColourChain() const { return (isFilterApplied && lutImageForFilter) || isAdjustChanged(); }

void VideoEditorViewController::endPreviewChain() {
    // Processing is ended before the targets are taken off, so the source is stopped when its
    // chain comes apart. Calling this without a chain does no harm. Emptying previewAdjusters_
    // matters too: sliderAdjustValueChanged takes an empty list to mean that no chain exists.
    if (previewSource_) {
        previewSource_->endProcessing();
        previewSource_->removeAllTargets();
    }
    previewSource_.reset();
    previewAdjusters_.clear();
    previewLookup_.reset();
}

void VideoEditorViewController::applyEffectsToVideoPlayer(const std::shared_ptr<VideoObject>& clip, double intensity) {
    // The old chain goes first, even when no new one follows, so calling this with no filter and
    // default values simply removes the effects.
    endPreviewChain();
    if (!clip || !videoPlayerLayer || !videoPlayer || !videoPlayer->currentItem() || !needsColourChain()) return;
    previewAdjusters_ = videoAdjustmentFilters(adjustValues);
    // last is the filter that will feed the player layer: the final adjuster, or the lookup behind
    // it when there is one.
    std::shared_ptr<imaging::Output> last = previewAdjusters_.back();
    if (isFilterApplied && lutImageForFilter) {
        previewLookup_ = LookupIntensityFilter::initWithImage(lutImageForFilter, intensity);
        // If no lookup can be made from the picture, the adjusters feed the layer directly and the
        // clip plays without the filter.
        if (previewLookup_) {
            previewAdjusters_.back()->addTarget(previewLookup_);
            last = previewLookup_;
        }
    }
    // The chain is wired from its end to its start: source, first adjuster through to the last,
    // optional lookup, then the layer's input. The source is started only once everything behind
    // it is connected.
    last->addTarget(videoPlayerLayer->input());
    previewSource_ = imaging::MovieSource::createWithPlayerItem(videoPlayer->currentItem());
    previewSource_->addTarget(previewAdjusters_.front());
    videoPlayerLayer->setFeedingSource(previewSource_);
    if (!previewSource_->startProcessing()) {
        // A chain that fails to start is taken down completely, so the next adjustment tries to
        // build a new one instead of changing filters that receive no frames.
        foundation::logLine("video editor: the preview chain did not start: " + previewSource_->error());
        endPreviewChain();
    }
}

// ---- Strips

std::optional<int> VideoEditorViewController::colourStripCount(ui::CollectionView& view) {
    // Each strip's owner is asked in turn. An empty result says the view is none of the colour
    // strips, which differs from a strip with 0 items.
    if (auto count = backgroundStripCount(view)) return count;
    if (auto count = FilterPackFiles::stripCount(view, collectionVwFilterCategory.get(), collectionVwFilters.get(),
                                                 arrayFilterCategory, selectedFilterCategory))
        return count;
    if (&view == collectionVwAdjust.get()) return int(adjustRows().size());
    return std::nullopt;
}

std::optional<foundation::Size> VideoEditorViewController::colourStripItemSize(ui::CollectionView& view) {
    // Filters and backgrounds share their sizes, so one pair of tests covers both features; an
    // unknown view again gives no answer.
    if (&view == collectionVwFilterCategory.get() || &view == collectionVwBackgroundCategory.get())
        return foundation::Size{90, 50};
    if (&view == collectionVwFilters.get() || &view == collectionVwBackgrounds.get()) return foundation::Size{50, 70};
    if (&view == collectionVwAdjust.get()) return foundation::Size{58, 75};
    return std::nullopt;
}

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::colourStripCell(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    if (auto cell = backgroundStripCell(view, path)) return cell;
    const size_t row = size_t(std::max(0, path.item));
    if (auto cell = FilterPackFiles::stripCell(view, path, collectionVwFilterCategory.get(), collectionVwFilters.get(),
                                               arrayFilterCategory, selectedFilterCategory, indexPathSelectedFilter))
        return cell;
    // Null tells the caller that the view is not a colour strip, while a row past the adjustments
    // still gets a cell, only an unfilled one.
    if (&view != collectionVwAdjust.get()) return nullptr;
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    if (row >= adjustRows().size()) return cell;
    const size_t kitRow = adjustRows()[row];
    const auto& table = AdjustPanelRows::rows()[kitRow];
    cell->lblTitle->setText(table.title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    // Full opacity marks the selected row. The ring below marks something else: white for a value
    // changed from its default, faint for one that is not, whether selected or not.
    cell->lblTitle->setTextColor(Color::whiteColor().withAlpha(row == selectedIndexAdjust ? 1.0 : 0.4));
    cell->imageVw->setImage(PackCategoryCells::picture(table.icon));
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    cell->viewImageSuper->setBorderWidth(2);
    // Half the cell's width, 29 for a cell 58 wide, is meant for a ring as wide as the cell.
    cell->viewImageSuper->setCornerRadius(cell->bounds().width() / 2);
    cell->viewImageSuper->setBorderColor(AdjustPanelRows::differsFromDefault(adjustValues, kitRow) ? Color::whiteColor()
                                                                                                   : Color::white(0.2));
    cell->lblSubTile->setHidden(true);
    cell->setAccessibilityLabel(table.title);
    return cell;
}

bool VideoEditorViewController::colourStripSelect(ui::CollectionView& view, size_t item) {
    // True means the tap belonged to one of these strips, even if the selection then ignored the
    // row; false leaves the view to the caller's other lists.
    if (backgroundStripSelect(view, item)) return true;
    if (&view == collectionVwFilterCategory.get()) selectFilterCategory(item);
    else if (&view == collectionVwFilters.get()) selectFilter(item);
    else if (&view == collectionVwAdjust.get()) selectAdjust(item);
    else return false;
    return true;
}

}  // namespace velta
