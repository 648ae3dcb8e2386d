// The colour filter of the slide on screen: the filter panel (pack strip,
// filter strip, the intensity slider while a filter is chosen) opened from
// the edit panel.
//
// A filter always starts from the slide's unfiltered picture
// (`originalImage`), so a second filter replaces the first and row 0 gives
// the picture back. A lookup picture that does not decode leaves the slide
// as it is. The chosen filter's pack is kept by name when the pack list is
// built again.

#include <algorithm>

#include "editors/slideshow/SlideShowViewController.h"
#include "kit/EditorStrip.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/FilterPackFiles.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/StoreMatirialDownloadDelegate.h"
#include "kit/StoreMatirialDownloadView.h"
#include "share/SlideCollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;

// Everything buildFilterPanel lays out has to fit in this height: the download card ends at 94 +
// 122 = 216 and the slider at 176 + 36 = 212.
constexpr double kFilterPanelHeight = 216;

// The download card's tap: the editor installs the bound pack.
class SlidePackDownloadAnswer : public StoreMatirialDownloadDelegate {
public:
    explicit SlidePackDownloadAnswer(std::weak_ptr<SlideShowViewController> editor) : editor_(std::move(editor)) {}
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) override {
        // A tap that comes after the editor is gone, or with no pack, does nothing. Once the
        // install it starts has ended, packDownloadEnded selects the pack's row again.
        if (auto me = editor_.lock(); me && pack) me->manageDownloadOption(pack);
    }

private:
    // Weak, because the editor holds this object in filterDownloadAnswer_; a strong pointer back
    // would keep both alive for good.
    std::weak_ptr<SlideShowViewController> editor_;
};

}  // namespace

// Makes the views only. The pack list, the chosen filter and the slider's start value are set by
// viewFilterSetup, which uses the card and the slider and so has to run after this.
void SlideShowViewController::buildFilterPanel() {
    viewFilter = buildPanel(kFilterPanelHeight, "Filter panel", &SlideShowViewController::doneFilterClick);
    const double width = viewFilter->bounds().width();
    collectionVwFilterCategory = makeEditorStrip({0, 44, width, 50}, {90, 50});
    collectionVwFilterCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwFilters = makeEditorStrip({0, 100, width, 70}, {50, 70});
    collectionVwFilters->registerCellClass<FilterCollectionViewCell>("filterCell");
    // The card covers 94 to 216, the same area as the filter strip (100 to 170) and the slider
    // (176 to 212), so it starts hidden and must be shown only in place of the filters.
    btnFilterDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, 122});
    btnFilterDownload->useCompactLayout();
    btnFilterDownload->setHidden(true);
    sliderFilterIntensity = std::make_shared<ui::ValueTrackingSlider>(Rect{30, 176, width - 60, 36});
    sliderFilterIntensity->setAccessibilityLabel("Filter Intensity");
    sliderFilterIntensity->setContinuous(true);
    sliderFilterIntensity->setMinimumValue(0);
    sliderFilterIntensity->setMaximumValue(1);
    // The editor owns the slider and the slider owns this callback, so a strong capture would be a
    // cycle that never frees the editor.
    std::weak_ptr<SlideShowViewController> weak = self();
    sliderFilterIntensity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderFilterIntenstyChanged();
    };
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionVwFilterCategory), ui::ViewPtr(collectionVwFilters),
                                 ui::ViewPtr(btnFilterDownload), ui::ViewPtr(sliderFilterIntensity)})
        viewFilter->addSubview(v);
}

// Puts the panel's state back to the first pack with no filter chosen. It changes no slide's
// picture.
void SlideShowViewController::viewFilterSetup() {
    filterDownloadAnswer_ = std::make_shared<SlidePackDownloadAnswer>(self());
    btnFilterDownload->setDelegate(filterDownloadAnswer_);
    arrayFilterCategory = FilterPackFiles::packList();
    selectedFilterCategory = 0;
    // The section is a row of arrayFilterCategory and the item a row in that pack's filters. Item
    // 0 means no filter, whatever the section.
    indexPathSelectedFilter = {0, 0};
    lutImageForFilter = nullptr;
    sliderFilterIntensity->setValue(kFilterIntensityStart);
    sliderFilterIntensity->setDefaultValue(sliderFilterIntensity->minimumValue());
    sliderFilterIntensity->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    sliderFilterIntensity->setHidden(true);
}

// Reads the pack list afresh each time the panel opens, since rows can shift when packs come or
// go; the shown pack and the chosen filter's pack are therefore both looked up again before
// anything is drawn from them.
void SlideShowViewController::showFilterOption() {
    // The max keeps a negative section from turning into a huge size_t. The answer's chosen row is
    // empty when the chosen filter's pack is no longer listed.
    auto places = PackCategoryStrip::replace(arrayFilterCategory, FilterPackFiles::packList(), selectedFilterCategory,
                                             size_t(std::max(0, indexPathSelectedFilter.section)), 0);
    selectedFilterCategory = places.shown;
    if (indexPathSelectedFilter.item > 0 && places.chosen) {
        // Only the pack's row moves: a filter chosen as {2, 4} becomes {3, 4} when its pack now
        // stands at row 3.
        indexPathSelectedFilter.section = int(*places.chosen);
    } else if (indexPathSelectedFilter.item > 0) {
        // The pack is gone, so the choice falls back to no filter; the lookup goes with it, which
        // also hides the slider below.
        indexPathSelectedFilter = {0, 0};
        lutImageForFilter = nullptr;
    }
    adopt(collectionVwFilterCategory);
    adopt(collectionVwFilters);
    sliderFilterIntensity->setHidden(lutImageForFilter == nullptr);
    // Runs after the list and both rows are settled, because it works on all of them.
    selectFilterCategory(selectedFilterCategory);
    changeTitleTo("Filter");
    showTitleButtons(false);
    panels_.show(viewFilter, viewEdit, kPanelAnimation);
}

void SlideShowViewController::doneFilterClick() {
    showTitleButtons(true);
    cv->setUserInteractionEnabled(false);
    changeTitleTo("Edit");
    // The panel named first is the one left on screen, so the arguments are in the opposite order
    // to those in showFilterOption.
    panels_.hide(viewEdit, viewFilter, kPanelAnimation);
}

// Changes which pack is shown, not which filter is chosen: indexPathSelectedFilter and the lookup
// stay, so the user can look through other packs without losing the filter on the slide.
void SlideShowViewController::selectFilterCategory(size_t row) {
    FilterPackFiles::selectPack(arrayFilterCategory, row, selectedFilterCategory, *btnFilterDownload,
                                *collectionVwFilterCategory, *collectionVwFilters, [this] { goToStoreFilter(); });
}

// Makes all its checks before it changes anything, so an early return leaves the slide, the slider
// and the marked filter as they were. Row 3 of the pack at row 2 is kept as {2, 3}.
void SlideShowViewController::selectFilter(size_t row) {
    if (row >= FilterPackFiles::filterCount(arrayFilterCategory, selectedFilterCategory)) return;
    // originalImage stays null until the library has delivered the slide's picture, and until then
    // there is nothing to filter.
    if (currentSlideIndex >= arraySlide.size() || !arraySlide[currentSlideIndex]->originalImage) return;
    const std::string pack = PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory);
    auto lookup = row == 0 ? nullptr : FilterPackFiles::lookupPicture(pack, row);
    // An unreadable lookup picture changes nothing: no filter is chosen.
    if (row > 0 && !lookup) return;
    // Has to come before the filter is applied, which reads the slider. Other packs keep the
    // intensity the slider already has.
    if (pack == FilterPackFiles::kBlackAndWhite) sliderFilterIntensity->setValue(1.0);
    indexPathSelectedFilter = {int(selectedFilterCategory), int(row)};
    lutImageForFilter = lookup;
    applyFilterToCurrentSlide();
    sliderFilterIntensity->setHidden(lutImageForFilter == nullptr);
    collectionVwFilters->reloadData();
    // The reloaded cell is filled again by slideCell, which places the new displayImage.
    cv->reloadItems({ui::IndexPath::forItem(int(currentSlideIndex), 0)});
}

// The current slide's shown picture: its unfiltered picture through the
// chosen lookup at the slider's intensity, or a plain copy of it.
void SlideShowViewController::applyFilterToCurrentSlide() {
    if (currentSlideIndex >= arraySlide.size()) return;
    auto& slide = *arraySlide[currentSlideIndex];
    if (!slide.originalImage) return;
    if (!lutImageForFilter) {
        // A copy, so that the shown picture and the unfiltered one stay separate objects.
        slide.displayImage = slide.originalImage->copy();
        return;
    }
    // Works from originalImage each time, so moving the slider from 0.8 to 0.3 gives the picture
    // at 0.3 and not one filter on top of another.
    auto filter = LookupIntensityFilter::initWithImage(lutImageForFilter, sliderFilterIntensity->value());
    auto picture = filter ? filter->imageByFilteringImage(slide.originalImage) : nullptr;
    // When the filter can't be made or gives no picture, the slide keeps the picture it showed
    // before.
    if (picture) slide.displayImage = picture;
}

// Live: straight into the slide's picture view, without reloading the pager.
void SlideShowViewController::sliderFilterIntenstyChanged() {
    if (!lutImageForFilter) return;
    applyFilterToCurrentSlide();
    // Null when the pager has no cell for the current slide. The new displayImage is stored by
    // then and appears when the cell is next filled.
    auto scroll = getCurrentScrollView();
    if (!scroll || scroll->subviews().empty() || currentSlideIndex >= arraySlide.size()) return;
    // The picture is the scroll view's first subview because placePicture adds it to an emptied
    // one and the text labels follow.
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(scroll->subviews().front()))
        picture->setImage(arraySlide[currentSlideIndex]->displayImage);
}

// ---- Strips

std::optional<int> SlideShowViewController::filterStripCount(ui::CollectionView& view) {
    return FilterPackFiles::stripCount(view, collectionVwFilterCategory.get(), collectionVwFilters.get(),
                                       arrayFilterCategory, selectedFilterCategory);
}

// Takes both the shown pack and the chosen filter's path, as the two can be in different packs
// while the user browses.
std::shared_ptr<ui::CollectionViewCell> SlideShowViewController::filterStripCell(ui::CollectionView& view, ui::IndexPath path) {
    return FilterPackFiles::stripCell(view, path, collectionVwFilterCategory.get(), collectionVwFilters.get(),
                                      arrayFilterCategory, selectedFilterCategory, indexPathSelectedFilter);
}

// False means the view is neither of the filter strips and the tap has not been handled.
bool SlideShowViewController::filterStripSelect(ui::CollectionView& view, size_t row) {
    if (&view == collectionVwFilterCategory.get()) selectFilterCategory(row);
    else if (&view == collectionVwFilters.get()) selectFilter(row);
    else return false;
    return true;
}

}  // namespace velta
