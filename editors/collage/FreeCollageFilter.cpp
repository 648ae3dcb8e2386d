// The free collage's colour filter: the filter panel (pack strip, filter
// strip, the download card of a pack not installed yet) opened from the
// photo panel, and the intensity panel above it.
//
// A filter goes at once into the selected photo: its source picture
// through the filter's lookup picture at the slider's intensity becomes the
// photo's shown picture, so a second filter replaces the first and row 0
// gives the source back. A lookup picture that does not decode leaves the
// photo as it is, with no filter chosen for the slider to act on.

#include <algorithm>

#include "editors/collage/FreeCollageViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/FilterPackFiles.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/StoreMatirialDownloadView.h"
#include "platform/ui/Animation.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;

// The first line shapes the spring that slides the intensity panel in and out; the value below it
// is the dissolve used when a tapped filter replaces the shown picture.
constexpr double kIntensitySpring = 0.5, kIntensityDamping = 0.8, kIntensityVelocity = 0.8;
constexpr double kFilterDissolve = 0.2;

// `photo`'s source through `lookup` at `intensity`; nullptr when that fails.
graphics::ImagePtr filtered(const ui::ImageView& photo, const graphics::ImagePtr& lookup, double intensity) {
    // The image view carries two pictures: image() is what is shown, highlightedImage() is the
    // source. Reading the source keeps intensities from adding up: moving the slider from 0.8 to
    // 0.4 gives the source at 0.4, not a second pass over the picture already filtered at 0.8.
    auto source = photo.highlightedImage();
    auto filter = source && lookup ? LookupIntensityFilter::initWithImage(lookup, intensity) : nullptr;
    return filter ? filter->imageByFilteringImage(source) : nullptr;
}

}  // namespace

// ---- Building

void FreeCollageViewController::buildFilterPanels() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    // Makes a plain callback out of a member function. It holds the editor weakly, because the
    // buttons and sliders that store the callback belong to the editor and a strong pointer would
    // keep it alive in a circle.
    auto send = [weak](void (FreeCollageViewController::*action)()) {
        return [weak, action] {
            if (auto me = weak.lock()) ((*me).*action)();
        };
    };
    const double width = view()->bounds().width();
    viewFilter = buildPanel(kFilterPanelHeight, btnCancelFilter, btnDoneFilter, send(&FreeCollageViewController::doneFilterClick));
    collectionVwFilterCategory = makeStrip({0, 44, width, 50}, {90, 50});
    collectionVwFilterCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwFilters = makeStrip({0, 104, width, 70}, {50, 70});
    collectionVwFilters->registerCellClass<FilterCollectionViewCell>("filterCell");
    // The card covers the filter strip: it spans 94 to 216 from the top of the panel, the strip
    // 104 to 174. It starts hidden so that the strip can be seen and tapped.
    btnFilterDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, 122});
    btnFilterDownload->useCompactLayout();
    btnFilterDownload->setHidden(true);
    viewFilterIntensity = std::make_shared<ui::View>(Rect{width / 2 - 60, 0, 120, 40});
    btnFilterIntensity = makeTitleButton("Intensity", {0, 0, 120, 40});
    btnFilterIntensity->addTarget(ui::TouchUpInside, [open = send(&FreeCollageViewController::filterIntensityClick)](
                                                         ui::Control&, ui::ControlEvent) { open(); });
    viewFilterIntensity->addSubview(btnFilterIntensity);
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionVwFilterCategory), ui::ViewPtr(collectionVwFilters),
                                 ui::ViewPtr(btnFilterDownload), viewFilterIntensity})
        viewFilter->addSubview(v);

    viewFilterIntensityPanel = buildPanel(kFilterPanelHeight, btnCancelFilterIntensity, btnDoneFilterIntensity,
                                          send(&FreeCollageViewController::doneFilterIntensityClick));
    sliderFilterIntensity = std::make_shared<ui::ValueTrackingSlider>(Rect{30, 80, width - 60, 40});
    sliderFilterIntensity->setAccessibilityLabel("Filter Intensity");
    sliderFilterIntensity->setContinuous(true);
    sliderFilterIntensity->setMinimumValue(0);
    sliderFilterIntensity->setMaximumValue(1);
    // The slider hands over its value and touch phase, but both are dropped:
    // sliderFilterIntenstyChanged reads the value from the slider itself, so it can be called
    // without arguments.
    sliderFilterIntensity->onValueChange = [change = send(&FreeCollageViewController::sliderFilterIntenstyChanged)](
                                               double, ui::TouchPhase) { change(); };
    viewFilterIntensityPanel->addSubview(sliderFilterIntensity);
}

// Needs the views from buildFilterPanels, since it uses the card, the buttons and the slider
// without testing them. It puts the filter state at its start: first pack, row 0, no lookup
// picture and the intensity area hidden.
void FreeCollageViewController::viewFilterSetup() {
    auto me = self();
    btnFilterDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(me));
    arrayFilterCategory = FilterPackFiles::packList();
    selectedFilterCategory = 0;
    indexPathSelectedFilter = {0, 0};
    lutImageForFilter = nullptr;
    for (const auto& button : {btnDoneFilter, btnCancelFilter, btnDoneFilterIntensity, btnCancelFilterIntensity})
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    sliderFilterIntensity->setValue(kFilterIntensityStart);
    sliderFilterIntensity->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(me));
    sliderFilterIntensity->setDefaultValue(sliderFilterIntensity->minimumValue());
    showFilterIntensityArea(false);
    // A pack installed from the card shows its filters at once.
    std::weak_ptr<FreeCollageViewController> weak = me;
    // The selected pack is read when the callback runs, not when it is made, so it reselects
    // whichever pack is shown at that moment.
    reselectFilterCategory = [weak] {
        if (auto editor = weak.lock()) editor->selectFilterCategory(editor->selectedFilterCategory);
    };
}

// ---- The filter panel

void FreeCollageViewController::showFilterOption() {
    if (!selectedImageView) return;
    // The list is rebuilt (packs installed meanwhile change places): the
    // shown pack and the chosen filter's pack are found again by name.
    auto places = PackCategoryStrip::replace(arrayFilterCategory, FilterPackFiles::packList(), selectedFilterCategory,
                                             size_t(std::max(0, indexPathSelectedFilter.section)), 0);
    selectedFilterCategory = places.shown;
    // Only a row above 0 counts as a chosen filter. If the pack of a filter chosen at {3, 5} now
    // stands at place 4, the choice becomes {4, 5}; the row within the pack is kept.
    if (indexPathSelectedFilter.item > 0 && places.chosen) {
        indexPathSelectedFilter.section = int(*places.chosen);
    } else if (indexPathSelectedFilter.item > 0) {
        // The chosen filter's pack is gone from the list. The lookup picture has to go together
        // with the index path, or the slider would go on applying a filter that no cell marks as
        // chosen.
        indexPathSelectedFilter = {0, 0};
        lutImageForFilter = nullptr;
    }
    adoptStrips({collectionVwFilterCategory, collectionVwFilters}, true);
    showFilterIntensityArea(lutImageForFilter != nullptr);
    selectFilterCategory(selectedFilterCategory);
    changeTitleTo("Filter");
    showOptionViewWithAnimation(viewFilter, viewAdjust);
}

void FreeCollageViewController::doneFilterClick() {
    setTitleBarButtonsHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewAdjust, viewFilter);
}

void FreeCollageViewController::selectFilterCategory(size_t row) {
    FilterPackFiles::selectPack(arrayFilterCategory, row, selectedFilterCategory, *btnFilterDownload,
                                *collectionVwFilterCategory, *collectionVwFilters, [this] { goToStoreFilter(); });
}

// Sets the choice, the lookup picture and the photo together, then reloads the strip so that the
// mark moves to the new row. A row outside the selected pack, or no selected photo, changes
// nothing.
void FreeCollageViewController::selectFilter(size_t row) {
    auto photo = selectedImageView;
    if (!photo || row >= FilterPackFiles::filterCount(arrayFilterCategory, selectedFilterCategory)) return;
    const std::string pack = PackCategoryStrip::nameAt(arrayFilterCategory, selectedFilterCategory);
    // This comes before the filtering below, which reads the slider: a filter of this pack is
    // applied at full intensity whatever the slider stood at. For other packs the slider keeps its
    // value from one filter to the next.
    if (pack == FilterPackFiles::kBlackAndWhite) sliderFilterIntensity->setValue(1.0);
    indexPathSelectedFilter = {int(selectedFilterCategory), int(row)};
    lutImageForFilter = FilterPackFiles::lookupPicture(pack, row);
    if (row == 0) {
        // Row 0 does not go through the lookup filter at all; the view gets a copy of the source,
        // and the source itself stays in highlightedImage() for the next filter.
        if (auto source = photo->highlightedImage()) photo->setImage(source->copy());
    } else if (auto picture = filtered(*photo, lutImageForFilter, sliderFilterIntensity->value())) {
        photo->setImage(picture, kFilterDissolve);
        // The view's tag is the photo's index in images. A negative tag, or one past the end,
        // leaves the list alone, and only the view shows the filtered picture.
        if (photo->tag() >= 0 && size_t(photo->tag()) < images.size()) images[size_t(photo->tag())] = picture;
    }
    showFilterIntensityArea(lutImageForFilter != nullptr);
    collectionVwFilters->reloadData();
}

// The intensity area and the slider show exactly while a filter is applied.
void FreeCollageViewController::showFilterIntensityArea(bool shown) {
    viewFilterIntensity->setHidden(!shown);
    sliderFilterIntensity->setHidden(!shown);
}

// Hides the card first, then passes the shown pack on. The range test covers an empty pack list,
// where index 0 would already be out of range.
void FreeCollageViewController::downloadFilter() {
    btnFilterDownload->setHidden(true);
    if (selectedFilterCategory < arrayFilterCategory.size())
        manageDownloadOption(arrayFilterCategory[selectedFilterCategory]);
}

// ---- The intensity panel

void FreeCollageViewController::filterIntensityClick() { slideFilterIntensityPanel(true); }
void FreeCollageViewController::cancelFilterIntensityClick() { slideFilterIntensityPanel(false); }
void FreeCollageViewController::doneFilterIntensityClick() { slideFilterIntensityPanel(false); }

void FreeCollageViewController::slideFilterIntensityPanel(bool up) {
    std::weak_ptr<FreeCollageViewController> weak = self();
    // Showing or parking the panel happens inside the animation block, so the change of place is
    // what the spring animates. The editor is looked up again there because the block holds it
    // only weakly.
    ui::animateSpring(kIntensitySpring, 0, kIntensityDamping, kIntensityVelocity, ui::CurveEaseIn, [weak, up] {
        auto me = weak.lock();
        if (!me) return;
        if (up) me->panels_.showAtOnce(me->viewFilterIntensityPanel);
        else me->panels_.park(me->viewFilterIntensityPanel);
    });
}

// Live: the selected photo only, from its source; the photo list keeps
// what the filter tap put there.
void FreeCollageViewController::sliderFilterIntenstyChanged() {
    // Runs on every slider change. With no lookup picture, filtered gives nullptr and the photo
    // stays as it is, so a value change without a chosen filter has no effect.
    if (!selectedImageView) return;
    if (auto picture = filtered(*selectedImageView, lutImageForFilter, sliderFilterIntensity->value()))
        selectedImageView->setImage(picture);
}

// ---- Strips

std::optional<int> FreeCollageViewController::filterStripCount(ui::CollectionView& view) {
    return FilterPackFiles::stripCount(view, collectionVwFilterCategory.get(), collectionVwFilters.get(),
                                       arrayFilterCategory, selectedFilterCategory);
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::filterStripCell(ui::CollectionView& view, ui::IndexPath path) {
    return FilterPackFiles::stripCell(view, path, collectionVwFilterCategory.get(), collectionVwFilters.get(),
                                      arrayFilterCategory, selectedFilterCategory, indexPathSelectedFilter);
}

// The return value tells the caller whether the view was one of the two filter strips; on false
// the tap has not been handled and belongs to some other strip.
bool FreeCollageViewController::filterStripSelect(ui::CollectionView& view, size_t row) {
    if (&view == collectionVwFilterCategory.get()) selectFilterCategory(row);
    else if (&view == collectionVwFilters.get()) selectFilter(row);
    else return false;
    return true;
}

// These sizes repeat the item sizes given to makeStrip in buildFilterPanels, so change both places
// together. No value means the view is not a filter strip.
std::optional<Size> FreeCollageViewController::filterStripItemSize(ui::CollectionView& view) {
    if (&view == collectionVwFilterCategory.get()) return Size{90, 50};
    if (&view == collectionVwFilters.get()) return Size{50, 70};
    return std::nullopt;
}

}  // namespace velta
