// The video collage's cell filter panel: a lookup of a filter pack with
// the intensity slider on the selected cell, or on a photo cell one of the
// "EFFECT" rows. A clip plays through its lookup live (movie source →
// lookup → the cell's live view); a photo shows its picture through it.
//
// The pack strip, its files and cells are FilterPackFiles'; the effects
// are kit/PhotoEffects'; the pack download is the screen's one installer.

#include <algorithm>
#include <array>
#include <cmath>

#include "app/AppPictures.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "kit/EditorStrip.h"
#include "kit/FilterPackFiles.h"
#include "kit/LayerTools.h"
#include "kit/PackCategoryCells.h"
#include "kit/PhotoEffects.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/Collage.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// The rows are laid out to add up to this: the category strip spans 44 to 94, the filter strip 104
// to 174 and the slider row 176 to 216.
constexpr double kFilterPanelHeight = 216;
constexpr double kCrossDissolve = 0.2;
constexpr int kEffectRows = PhotoEffects::rowCount;
constexpr const char* kUnreadableText = "This filter could not be read.";

// The effect rows whose picture follows the intensity slider.
bool effectUsesSlider(size_t row) {
    // A row missing here, such as 14, has its slider hidden by selectFilter once chosen.
    static const std::array<size_t, 6> rows = {12, 13, 15, 16, 17, 18};
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

std::filesystem::path filterFolder() { return foundation::Container::current().documents() / FilterPackFiles::kFolder; }

}  // namespace

// Building is a separate step because build() calls weak_from_this() and shared_from_this(), which
// work only once a shared_ptr owns the panel. The screen is set first, since build() uses it
// without a null test.
std::shared_ptr<VideoCollageFilter> VideoCollageFilter::setupFilter(VideoCollageViewController& screen) {
    auto panel = std::make_shared<VideoCollageFilter>();
    panel->screen_ = std::static_pointer_cast<VideoCollageViewController>(screen.shared_from_this());
    panel->build();
    return panel;
}

void VideoCollageFilter::build() {
    auto me = screen();
    // The panel owns the slider and the slider owns its callback, so a strong capture would form a
    // cycle and neither would be released.
    std::weak_ptr<VideoCollageFilter> weak = weak_from_this();
    viewFilter = me->buildPanel(kFilterPanelHeight, "Filter", &VideoCollageViewController::hideFilter);
    labelDoneButton(*viewFilter, "Filter Done");
    const double width = viewFilter->bounds().width();
    collectionVwFilterCategory = makeEditorStrip({0, 44, width, 50}, {90, 50});
    collectionVwFilterCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwFilters = makeEditorStrip({0, 104, width, 70}, {50, 70});
    collectionVwFilters->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewFilterIntensity = std::make_shared<ui::View>(Rect{0, 176, width, 40});
    sliderFilterIntensity = layertools::rangeSlider({30, 0, width - 60, 40}, "Filter Intensity", 0, 1);
    sliderFilterIntensity->setValue(kIntensityStart);
    sliderFilterIntensity->setDefaultValue(sliderFilterIntensity->minimumValue());
    sliderFilterIntensity->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(shared_from_this()));
    sliderFilterIntensity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto panel = weak.lock()) panel->sliderFilterIntenstyChanged();
    };
    viewFilterIntensity->addSubview(sliderFilterIntensity);
    viewFilterIntensity->setHidden(true);
    // It starts where the category strip ends and runs to the bottom (216 - 94 = 122 high), so it
    // takes the area of both the filter strip and the slider while the categories stay reachable.
    btnFilterDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, kFilterPanelHeight - 94});
    btnFilterDownload->useCompactLayout();
    btnFilterDownload->setHidden(true);
    btnFilterDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(shared_from_this()));
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionVwFilterCategory), ui::ViewPtr(collectionVwFilters),
                                 viewFilterIntensity, ui::ViewPtr(btnFilterDownload)})
        viewFilter->addSubview(v);
    auto self = shared_from_this();
    for (const auto& strip : {collectionVwFilterCategory, collectionVwFilters}) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    }
    // The category list has to be filled before the strips reload, because the counts and cells
    // they ask for are read from it.
    getDataFilter();
    collectionVwFilterCategory->reloadData();
    collectionVwFilters->reloadData();
}

// False also when the screen is gone, nothing is selected or the index is past the records, so in
// those cases the effect category is not offered.
bool VideoCollageFilter::selectedIsPhoto() const {
    auto me = screen();
    auto index = me ? me->selectedCellIndex() : std::nullopt;
    return index && *index < me->arrayVideoURLs.size() && !me->arrayVideoURLs[*index]->isVideo();
}

// The list for the selected cell; the shown and chosen categories are
// found again by name.
void VideoCollageFilter::getDataFilter() {
    auto list = FilterPackFiles::packList();
    // Putting the effects in front moves each pack up by one: a pack at 2 for a clip is at 3 for a
    // photo. An index kept from another cell may therefore point at the wrong pack, which is why
    // the names are what is remembered.
    if (selectedIsPhoto()) list.insert(list.begin(), PackCategoryStrip::named(kEffect, FilterPackFiles::kItemType));
    arrayFilterCategory = std::move(list);
    // A shown category that is no longer listed falls back to the first one, and the next line
    // makes the remembered name match it.
    selectedFilterCategory = PackCategoryStrip::position(arrayFilterCategory, shownName_).value_or(0);
    shownName_ = PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory);
    // Item 0 stands for no filter, so there is no chosen category to find again.
    if (indexPathSelectedFilter.item <= 0) return;
    if (auto chosen = PackCategoryStrip::position(arrayFilterCategory, chosenName_)) {
        indexPathSelectedFilter.section = int(*chosen);
    } else {
        // Reached, for example, when an effect was chosen on a photo and a clip is now selected:
        // its list has no effect category, so the choice is dropped.
        indexPathSelectedFilter = {0, 0};
        chosenName_.clear();
    }
}

double VideoCollageFilter::intensity() const { return std::clamp(sliderFilterIntensity->value(), 0.0, 1.0); }

// ---- Opening and closing

void VideoCollageFilter::showFilter() {
    auto me = screen();
    if (!me) return;
    reloadForSelectedCell();
    me->panels_.show(viewFilter, me->viewAdjust, VideoCollageViewController::kPanelAnimation);
}

// Moves the panel over to a newly selected cell. The list is refreshed first because the reset
// below needs a category index that is valid for this kind of cell; reloadForSelectedCell then
// brings the strips up to date.
void VideoCollageFilter::switchToSelectedCell() {
    auto me = screen();
    if (!me) return;
    getDataFilter();
    auto index = me->selectedCellIndex();
    const auto* cell = index && *index < me->arrayVideoURLs.size() ? me->arrayVideoURLs[*index].get() : nullptr;
    lutImageForFilter = cell && !cell->strFilterLUTPath.empty() ? cellLookupPicture(cell->strFilterLUTPath) : nullptr;
    // An empty path covers photos with an effect too, since selectFilter clears the path for
    // those. Such a cell goes back to row 0.
    if (!cell || cell->strFilterLUTPath.empty()) indexPathSelectedFilter = {int(selectedFilterCategory), 0};
    reloadForSelectedCell();
}

void VideoCollageFilter::reloadForSelectedCell() {
    getDataFilter();
    // The last category is not reopened unless it is the only one: of four categories, index 3
    // becomes 2. Doing this before selectCategory lets the remembered name follow the adjusted
    // index.
    if (selectedFilterCategory + 1 == arrayFilterCategory.size() && selectedFilterCategory > 0) --selectedFilterCategory;
    viewFilterIntensity->setHidden(indexPathSelectedFilter.item <= 0);
    selectCategory(selectedFilterCategory);
}

void VideoCollageFilter::hideFilter() {
    if (auto me = screen()) me->panels_.hide(me->viewAdjust, viewFilter, VideoCollageViewController::kPanelAnimation);
}

// ---- Choosing

void VideoCollageFilter::selectCategory(size_t row) {
    auto me = screen();
    FilterPackFiles::selectPack(arrayFilterCategory, row, selectedFilterCategory, *btnFilterDownload,
                                *collectionVwFilterCategory, *collectionVwFilters, [me] {
                                    if (me) me->goToStoreFilter();
                                });
    // The name is read through selectedFilterCategory and not through row, so it agrees with the
    // index whatever selectPack did with it.
    shownName_ = PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory);
}

// Applies a row of the shown category to the selected cell. Everything that can refuse the choice
// comes before the first change of state, so a failed lookup leaves the panel, the record and the
// picture as they were. After that the panel's own choice is stored even when no cell is selected,
// and only then is the cell's record updated and its view redrawn from it.
void VideoCollageFilter::selectFilter(size_t row) {
    const std::string name = PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory);
    if (row >= size_t(numberOfItems(*collectionVwFilters, 0))) return;
    auto me = screen();
    auto index = me ? me->selectedCellIndex() : std::nullopt;
    const bool effect = name == kEffect;
    // Row 0 and the effects have no lookup file, so a null lookup is an error only for the other
    // rows.
    graphics::ImagePtr lookup = row > 0 && !effect ? FilterPackFiles::lookupPicture(name, row) : nullptr;
    if (row > 0 && !effect && !lookup) {
        // The cell keeps what it shows.
        ui::Toast::show(kUnreadableText);
        return;
    }
    // This pack starts at full strength. It must be set before intensity() is read further down,
    // or the cell would get the slider's previous value.
    if (name == FilterPackFiles::kBlackAndWhite) sliderFilterIntensity->setValue(1.0);
    // Must precede the drawing below: getImageWithEffect takes its row from this field and not
    // from an argument.
    indexPathSelectedFilter = {int(selectedFilterCategory), int(row)};
    chosenName_ = name;
    lutImageForFilter = lookup;
    viewFilterIntensity->setHidden(row == 0 || (effect && !effectUsesSlider(row)));
    collectionVwFilters->reloadData();
    if (!index || *index >= me->arrayVideoURLs.size()) return;
    auto& cell = *me->arrayVideoURLs[*index];
    if (effect) {
        // Effects are drawn on still pictures only, so a clip's record and its running lookup are
        // left alone.
        if (cell.isVideo()) return;
        // The effect replaces the lookup: the record says what the photo shows,
        // so the movie and a reopened draft show the effect too.
        cell.strFilterLUTPath.clear();
        cell.filterIntensity = 0;
        showPhoto(*index, getImageWithEffect(cell.originalImage), false);
        return;
    }
    // Clearing the path is enough to remove a filter: for a clip the call below ends the chain and
    // builds no new one, and for a photo the null lookup brings back the original picture.
    if (row == 0) {
        cell.strFilterLUTPath.clear();
        cell.filterIntensity = 0;
    } else {
        cell.strFilterLUTPath = FilterPackFiles::lookupFile(name, row)->string();
        cell.filterIntensity = intensity();
    }
    if (cell.isVideo()) applyEffectsToVideoPlayer(*index, intensity());
    else applyToPhoto(cell, *index, lookup, true);
}

// Redraws the selected cell at the slider's new value. An effect is rendered again from the
// original picture, a photo's lookup likewise, and a clip's running chain is adjusted in place so
// that its source need not be rebuilt during a drag. With row 0 chosen the picture stays as it is,
// but paused playback is still started.
void VideoCollageFilter::sliderFilterIntenstyChanged() {
    auto me = screen();
    auto index = me ? me->selectedCellIndex() : std::nullopt;
    if (!index || *index >= me->arrayVideoURLs.size()) return;
    auto& cell = *me->arrayVideoURLs[*index];
    const size_t row = size_t(std::max(0, indexPathSelectedFilter.item));
    const double value = intensity();
    if (row > 0 && chosenName_ == kEffect) {
        if (!cell.isVideo()) showPhoto(*index, getImageWithEffect(cell.originalImage), false);
    } else if (row > 0 && !cell.strFilterLUTPath.empty()) {
        cell.filterIntensity = value;
        if (cell.isVideo()) {
            auto chain = chains_.find(&cell);
            if (chain != chains_.end() && chain->second.lookup) {
                auto lookup = chain->second.lookup;
                // The closure holds its own copies of the lookup handle and the value, so it does
                // not depend on the map entry or on this call's locals when it runs.
                chain->second.source->changeChain([lookup, value] { lookup->changeFilterIntensity(value); });
            } else {
                // A clip can have a stored lookup without a running chain: restoreCells builds
                // none for clips, and one that failed to start is not kept. The first move of the
                // slider builds it.
                applyEffectsToVideoPlayer(*index, value);
            }
        } else {
            // No cross-dissolve here, since a drag would start a new one with each change.
            applyToPhoto(cell, *index, cellLookupPicture(cell.strFilterLUTPath), false);
        }
    }
    if (!me->isVideoPlaying()) me->playAllVideoPlayer();
}

// ---- Photo cells

void VideoCollageFilter::applyToPhoto(CollageObject& cell, size_t index, const graphics::ImagePtr& lookup, bool animated) {
    auto filter = lookup ? LookupIntensityFilter::initWithImage(lookup, cell.filterIntensity) : nullptr;
    auto shown = filter ? filter->imageByFilteringImage(cell.originalImage) : nullptr;
    showPhoto(index, shown ? shown : cell.originalImage, animated);
}

void VideoCollageFilter::showPhoto(size_t index, const graphics::ImagePtr& picture, bool animated) {
    auto me = screen();
    if (!me || !picture || index >= me->arrayVideoURLs.size()) return;
    // The record is updated before the view is looked for, so the picture is kept even if the cell
    // has no playback entry or image view yet.
    me->arrayVideoURLs[index]->image = picture;
    if (index >= me->cellPlayback.size()) return;
    auto view = std::dynamic_pointer_cast<ui::ImageView>(me->cellPlayback[index].content);
    if (!view) return;
    if (animated) view->setImage(picture, kCrossDissolve);
    else view->setImage(picture);
}

// Renders the chosen effect row at the slider's strength. Row 0, a row past the list or an effect
// that yields nothing returns the given picture unchanged, so callers get null only if they passed
// null.
graphics::ImagePtr VideoCollageFilter::getImageWithEffect(const graphics::ImagePtr& picture) const {
    const int row = indexPathSelectedFilter.item;
    if (!picture || row < 1 || row >= kEffectRows) return picture;
    PhotoEffects effects;
    effects.resourcePicture = [](const std::string& name) { return AppPictures::named(name, 1.0); };
    auto result = effects.apply(row, intensity(), picture);
    return result ? result : picture;
}

// ---- Clip cells

void VideoCollageFilter::endChain(const CollageObject* cell) {
    auto found = chains_.find(cell);
    if (found == chains_.end()) return;
    if (found->second.source) {
        found->second.source->endProcessing();
        found->second.source->removeAllTargets();
    }
    chains_.erase(found);
}

// Ends the chains whose cell is no longer in the collage, or all of them once the screen is gone.
// The keys are plain pointers that may outlive their records, so they are only compared here and
// not dereferenced.
void VideoCollageFilter::pruneChains() {
    auto me = screen();
    std::vector<const CollageObject*> gone;
    for (const auto& [cell, chain] : chains_) {
        const bool kept = me && std::any_of(me->arrayVideoURLs.begin(), me->arrayVideoURLs.end(),
                                            [cell = cell](const auto& record) { return record.get() == cell; });
        if (!kept) gone.push_back(cell);
    }
    // Done after the loop because endChain erases from chains_, which would invalidate the
    // iterator of a loop still running over it.
    for (const auto* cell : gone) endChain(cell);
}

// Rebuilds a clip's chain from its record: the old chain is ended and the view detached, then a
// new source, lookup and view are joined. The teardown comes before the check of the lookup, so a
// cell whose path was just cleared ends up with no chain.
void VideoCollageFilter::applyEffectsToVideoPlayer(size_t index, double value) {
    pruneChains();
    auto me = screen();
    if (!me || index >= me->arrayVideoURLs.size() || index >= me->cellPlayback.size()) return;
    const auto& cell = *me->arrayVideoURLs[index];
    endChain(&cell);
    const auto& place = me->cellPlayback[index];
    if (!cell.isVideo() || !place.videoView) return;
    place.videoView->setFeedingSource(nullptr);
    auto lookup = cellLookupPicture(cell.strFilterLUTPath);
    if (!lookup || !place.player || !place.player->currentItem()) return;  // plays as it is
    ClipChain chain;
    chain.lookup = LookupIntensityFilter::initWithImage(lookup, value);
    chain.source = imaging::MovieSource::createWithPlayerItem(place.player->currentItem());
    if (!chain.lookup || !chain.source) return;
    // The chain is joined from the view back to the source, and processing starts only after that,
    // so no frame is produced before it has somewhere to go.
    chain.lookup->addTarget(place.videoView->input());
    chain.source->addTarget(chain.lookup);
    place.videoView->setFeedingSource(chain.source);
    if (!chain.source->startProcessing()) {
        foundation::logLine("Video collage: the filter of cell " + std::to_string(index + 1) +
                            " did not start: " + chain.source->error());
        // A failed start is undone by hand, because the chain is not yet in chains_ and endChain
        // would not find it.
        chain.source->removeAllTargets();
        place.videoView->setFeedingSource(nullptr);
        return;
    }
    // Only started chains are entered, so the slider can take an entry as one it may adjust live.
    chains_[&cell] = chain;
}

// ---- Lookup files and drafts

graphics::ImagePtr VideoCollageFilter::cellLookupPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::filesystem::path file(path);
    if (!file.is_absolute() || !foundation::isPathInside(filterFolder(), file)) {
        foundation::logLine("Video collage: a lookup outside the filter packs is not read: " + path);
        return nullptr;
    }
    auto picture = PackCategoryCells::decoded(file);
    // This filter exists only to test the picture and is then discarded; its strength of 1 does
    // not reach the cell.
    auto probe = picture ? LookupIntensityFilter::initWithImage(picture, 1) : nullptr;
    if (probe && probe->hasUsableLookupImage()) return picture;
    foundation::logLine("Video collage: the lookup " + path + " cannot be read");
    return nullptr;
}

std::string VideoCollageFilter::draftPath(const std::string& path) {
    auto relative = std::filesystem::path(path).lexically_relative(filterFolder());
    if (path.empty() || relative.empty() || !foundation::isPathInside(filterFolder(), path)) return "";
    return "/" + relative.generic_string();
}

// Each reopened cell's stored lookup: "/<pack>/LUT/<n>.png" under
// Documents/FILTER. One that names nothing readable there (its pack was
// removed, or the path leaves the folder) is dropped: the cell shows its
// picture unfiltered.
void VideoCollageFilter::restoreCells() {
    auto me = screen();
    if (!me) return;
    for (size_t i = 0; i < me->arrayVideoURLs.size(); ++i) {
        auto& cell = *me->arrayVideoURLs[i];
        if (cell.strFilterLUTPath.empty()) continue;
        auto file = PackCategoryStrip::draftFile(FilterPackFiles::kFolder, cell.strFilterLUTPath);
        auto lookup = file ? cellLookupPicture(file->string()) : nullptr;
        if (!lookup) {
            foundation::logLine("Video collage: cell " + std::to_string(i + 1) + " loses its filter " +
                                cell.strFilterLUTPath + ", which is not installed");
            cell.strFilterLUTPath.clear();
            cell.filterIntensity = 0;
            continue;
        }
        // From here on the record holds the full path in place of the draft's. The slider and
        // switchToSelectedCell hand it to cellLookupPicture, which would refuse the short form as
        // lying outside the folder.
        cell.strFilterLUTPath = file->string();
        // The test for finite values must come before the clamp, because std::clamp passes NaN
        // through. NaN and infinity get the starting strength, while 1.4 is merely cut to 1.
        if (!std::isfinite(cell.filterIntensity)) cell.filterIntensity = kIntensityStart;
        cell.filterIntensity = std::clamp(cell.filterIntensity, 0.0, 1.0);
        // Only photos are redrawn here. A clip has its record put right, and its chain is built
        // later by applyEffectsToVideoPlayer.
        if (!cell.isVideo()) applyToPhoto(cell, i, lookup, false);
    }
}

// Restores the panel's own choice, as opposed to the cells' filters, which restoreCells handles.
// Without a stored path nothing changes, the slider included.
void VideoCollageFilter::restore(const Collage& stored) {
    if (!stored.strFilterLUTPath) return;
    auto item = PackCategoryStrip::parseDraftPath(*stored.strFilterLUTPath);
    // The fallback is the second category, or the first if the list has fewer than two.
    size_t position = std::min<size_t>(1, arrayFilterCategory.empty() ? 0 : arrayFilterCategory.size() - 1);
    auto found = item ? PackCategoryStrip::position(arrayFilterCategory, item->pack) : std::nullopt;
    if (found) position = *found;
    const size_t row = item && item->number > 0 ? size_t(item->number) : 1;
    selectedFilterCategory = position;
    shownName_ = PackCategoryStrip::nameAt(arrayFilterCategory, position);
    // A pack that is gone shows the fallback category with nothing chosen.
    if (found && row < FilterPackFiles::filterCount(arrayFilterCategory, position)) {
        indexPathSelectedFilter = {int(position), int(row)};
        chosenName_ = shownName_;
    }
    // A strength that is not finite or lies outside 0 to 1 is ignored, and the slider keeps its
    // value.
    if (std::isfinite(stored.filterIntensity) && stored.filterIntensity >= 0 && stored.filterIntensity <= 1)
        sliderFilterIntensity->setValue(stored.filterIntensity);
}

// Writes the choice in the form restore() parses: row 3 of a pack named Pack gives
// "/Pack/LUT/3.png". With an effect or no filter chosen, the record's path is left untouched,
// while the strength is written in every case.
void VideoCollageFilter::store(Collage& record) const {
    const size_t row = size_t(std::max(0, indexPathSelectedFilter.item));
    if (row > 0 && !chosenName_.empty() && chosenName_ != kEffect)
        record.strFilterLUTPath = "/" + chosenName_ + "/LUT/" + std::to_string(row) + ".png";
    record.filterIntensity = intensity();
}

// ---- Download

void VideoCollageFilter::downloadFilter() {
    btnFilterDownload->setHidden(true);
    if (auto me = screen(); me && selectedFilterCategory < arrayFilterCategory.size())
        me->manageDownloadOption(arrayFilterCategory[selectedFilterCategory]);
}

// Downloads the pack it is handed, whereas downloadFilter takes the category on show. Both hide
// the button before passing the pack to the screen.
void VideoCollageFilter::storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) {
    if (!pack) return;
    btnFilterDownload->setHidden(true);
    if (auto me = screen()) me->manageDownloadOption(pack);
}

// ---- Strips

int VideoCollageFilter::numberOfItems(ui::CollectionView& view, int) {
    if (&view == collectionVwFilterCategory.get()) return int(arrayFilterCategory.size());
    if (PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory) == kEffect) return kEffectRows;
    return int(FilterPackFiles::filterCount(arrayFilterCategory, selectedFilterCategory));
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageFilter::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    const size_t row = size_t(std::max(0, path.item));
    if (&view == collectionVwFilterCategory.get()) {
        auto cell = FilterPackFiles::packCell(view, path, arrayFilterCategory, selectedFilterCategory);
        // The effect entry was added by getDataFilter and is not an installed pack, so the cell
        // made above is drawn again with its own picture.
        if (PackCategoryStrip::nameAt(arrayFilterCategory, row) == kEffect)
            PackCategoryCells::showCategory(*cell, *arrayFilterCategory[row], row == selectedFilterCategory,
                                            PackCategoryCells::picture("EffectFilter"));
        return cell;
    }
    auto cell = FilterPackFiles::filterCell(view, path, arrayFilterCategory, selectedFilterCategory, indexPathSelectedFilter);
    // Row 0 keeps the cell as filterCell made it; effect pictures are numbered from 1, so row 3
    // shows "FilterEffect3".
    if (PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory) == kEffect && row > 0)
        cell->imageVw->setImage(PackCategoryCells::picture("FilterEffect" + std::to_string(row)));
    return cell;
}

void VideoCollageFilter::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // Refused before the cast below, where -1 would turn into a huge size_t.
    if (path.item < 0) return;
    if (&view == collectionVwFilterCategory.get()) selectCategory(size_t(path.item));
    else selectFilter(size_t(path.item));
}

}  // namespace velta
