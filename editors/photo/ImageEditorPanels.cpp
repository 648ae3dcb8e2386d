// The photo editor's Adjust and Filter panels and the pipeline run they
// drive: the panels change the editor's state, then universalImageEdit
// recomputes the shown picture from the working copy.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "editors/photo/FocusCircleView.h"
#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoFilterCategories.h"
#include "kit/PackCategoryCells.h"
#include "kit/PackCategoryStrip.h"
#include "kit/AdjustPanelRows.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/StoreMatirialDownloadView.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Animation.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// Runs the Adjust and Filter panels and the focus circle drawn over the photo. Controls write to
// shared state (adjustments, the filter choice and its lookup picture, the intensity slider), and
// universalImageEdit copies that state into the pipeline and shows the result, so a change must be
// stored before the run. The browsed filter category and the filter in use are separate, so
// browsing leaves the photo alone. Touches on the photo move the circle only while the Focus row
// of the open Adjust panel is selected. The build methods come before the setup methods, which use
// their views.
constexpr double kEditPanelHeight = 200;
constexpr double kFilterPanelHeight = 216;
// The filter slider starts at three quarters of its 0 to 1 range.
constexpr double kFilterIntensityStart = 0.75;
const Color kPanelsPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);
const Color kPanelsDarkGrey = Color::white(0.2);

graphics::ImagePtr panelPicture(const std::string& name) { return PackCategoryCells::picture(name); }

ui::ViewPtr makePanel(double width, double height) {
    auto panel = std::make_shared<ui::View>(Rect{0, 0, width, height});
    panel->setBackgroundColor(kPanelsPanelColor);
    return panel;
}

std::shared_ptr<ui::ValueTrackingSlider> makeSlider(Rect frame, const std::string& label) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>(frame);
    slider->setAccessibilityLabel(label);
    slider->setContinuous(true);
    return slider;
}

}  // namespace

// ---- Building

void ImageEditorViewController::buildEditPanel() {
    double width = view()->bounds().width();
    viewEdit = makePanel(width, kEditPanelHeight);
    btnCanelEdit = makeTitleButton("Cancel", {8, 0, 80, 40});
    btnDoneEdit = makeTitleButton("Done", {width - 88, 0, 80, 40});
    sliderEdit = makeSlider({30, 44, width - 60, 40}, "Adjustment Value");
    collectionVwEdit = makeStrip({0, 96, width, 95}, {58, 95});
    collectionVwEdit->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    // The explicit conversions give the braced list a single element type; buttons, a slider and a
    // strip would not form one otherwise.
    for (const ui::ViewPtr& v : {ui::ViewPtr(btnCanelEdit), ui::ViewPtr(btnDoneEdit), ui::ViewPtr(sliderEdit),
                                 ui::ViewPtr(collectionVwEdit)})
        viewEdit->addSubview(v);
    view()->addSubview(viewEdit);
    panels_.add(viewEdit, kEditPanelHeight);

    for (const auto& button : {btnCanelEdit, btnDoneEdit}) onTap(button, &ImageEditorViewController::doneEditClick);
    // The slider is owned by this controller and keeps the callback, so a strong pointer would
    // form a cycle and neither would be freed.
    std::weak_ptr<ImageEditorViewController> weak = self();
    sliderEdit->onValueChange = [weak](double, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderEditValueChanged(phase);
    };
}

std::tuple<ui::ViewPtr, ui::ButtonPtr, ui::ButtonPtr, std::shared_ptr<ui::CollectionView>,
           std::shared_ptr<ui::CollectionView>>
ImageEditorViewController::makePackPanel(double height, const std::string& categoryCell, double itemsTop) {
    // The returned panel is neither on screen nor registered: the caller adds it to the view and
    // to panels_, after putting in views of its own. The order of the result must match the
    // std::tie of both callers.
    double width = view()->bounds().width();
    auto panel = makePanel(width, height);
    auto cancel = makeTitleButton("Cancel", {8, 0, 80, 40});
    auto done = makeTitleButton("Done", {width - 88, 0, 80, 40});
    auto categories = makeStrip({0, 44, width, 50}, {90, 50});
    categories->registerCellClass<FilterCollectionViewCell>(categoryCell);
    // The items start where the caller says. The overlay panel passes 100, so they end at 170 and
    // leave room for its blend types; the filter panel passes 104.
    auto items = makeStrip({0, itemsTop, width, 70}, {50, 70});
    items->registerCellClass<FilterCollectionViewCell>("filterCell");
    for (const ui::ViewPtr& v : {ui::ViewPtr(cancel), ui::ViewPtr(done), ui::ViewPtr(categories), ui::ViewPtr(items)})
        panel->addSubview(v);
    return {panel, cancel, done, categories, items};
}

void ImageEditorViewController::buildFilterPanels() {
    double width = view()->bounds().width();
    std::tie(viewFilter, btnCancelFilter, btnDoneFilter, collectionVwFilterCategory, collectionVwFilters) =
        makePackPanel(kFilterPanelHeight, "filterCategoryCell", 104);
    // The third of the panel's views: between Done and the strips.
    btnFilterIntensity = makeTitleButton("Intensity", {width / 2 - 60, 0, 120, 40});
    viewFilter->insertSubview(btnFilterIntensity, 2);
    view()->addSubview(viewFilter);
    panels_.add(viewFilter, kFilterPanelHeight);

    // As high as the filter panel and added after it, so that it covers that panel completely when
    // opened.
    viewFilterIntensity = makePanel(width, kFilterPanelHeight);
    auto title = std::make_shared<ui::Label>(Rect{0, 0, width, 40});
    title->setText("Intensity");
    title->setTextColor(Color::whiteColor());
    title->setTextAlignment(graphics::TextAlignment::Center);
    btnDoneFilterIntensity = makeTitleButton("Done", {width - 88, 0, 80, 40});
    btnDoneFilterIntensity->setAccessibilityLabel("Done Intensity");
    sliderFilterIntensity = makeSlider({30, 80, width - 60, 40}, "Filter Intensity");
    for (const ui::ViewPtr& v : {ui::ViewPtr(title), ui::ViewPtr(btnDoneFilterIntensity), ui::ViewPtr(sliderFilterIntensity)})
        viewFilterIntensity->addSubview(v);
    view()->addSubview(viewFilterIntensity);
    panels_.add(viewFilterIntensity, kFilterPanelHeight);

    for (const auto& button : {btnCancelFilter, btnDoneFilter}) onTap(button, &ImageEditorViewController::doneFilterClick);
    onTap(btnFilterIntensity, &ImageEditorViewController::filterIntensityClick);
    onTap(btnDoneFilterIntensity, &ImageEditorViewController::cancelFilterIntensityClick);
    std::weak_ptr<ImageEditorViewController> weak = self();
    sliderFilterIntensity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderFilterIntenstyChanged();
    };
}

// ---- Pipeline

void ImageEditorViewController::universalImageEdit() {
    // Without a working copy there is nothing to edit, so setup code may call this early without
    // harm.
    if (!subImage) return;
    auto& p = *pipeline_;
    tempImageBound = mainImageView->bounds();
    tempImageCenter = mainImageView->center();
    // The inputs are handed over afresh on each run, so the pipeline never works with an old
    // choice. State added to the editor has no effect on the picture until it is copied here.
    p.subImage = subImage;
    p.mainImageSize = mainImageSize;
    // With no main picture the pixel size is zero rather than left over from an earlier run.
    p.mainImagePixelSize = mainImage ? foundation::Size{double(mainImage->pixelWidth()), double(mainImage->pixelHeight())}
                                     : foundation::Size{};
    p.lutImageForFilter = lutImageForFilter;
    p.filterIntensity = sliderFilterIntensity->value();
    // The section is raised to at least 0 and checked against the list; a place without an entry
    // gives an empty category name.
    size_t section = size_t(std::max(0, indexPathSelectedFilter.section));
    p.selectedFilterCategory = section < arrayFilterCategory.size() && arrayFilterCategory[section]
                                   ? arrayFilterCategory[section]->strName.value_or("")
                                   : "";
    p.selectedFilterRow = indexPathSelectedFilter.item;
    p.adjustments = adjustments;
    p.defaults = PhotoAdjustments{};
    p.lutImageForOverlay = lutImageForOverlay;
    p.overlayType = overlayType;
    p.selectedIndexFrame = selectedIndexFrame;
    auto result = p.universalImageEdit();
    // The compare button follows the result even when no new picture came back.
    btnOriginal->setHidden(!result.showsCompareButton);
    // A run without a picture leaves the shown one in place instead of blanking the photo.
    if (result.picture) mainImageView->setImage(result.picture, kDissolve);
}

// ---- Adjust panel

void ImageEditorViewController::viewEditSetup() {
    selectedIndexEdit = 0;
    btnDoneEdit->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnCanelEdit->setTitleFont(graphics::Font("CircularStd-Book", 17));
    panels_.park(viewEdit);
    // Held weakly, as the slider belongs to the controller that answers for it.
    std::weak_ptr<ui::ValueTrackingSliderDataSource> source =
        std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self());
    sliderEdit->setDataSource(source);
    sliderEdit->setDefaultValue(AdjustPanelRows::rows()[0].defaultValue);
    // Setup puts the adjustments back to their defaults, in step with the first row selected
    // above.
    adjustments = PhotoAdjustments{};
}

void ImageEditorViewController::showEditOption() {
    auto me = self();
    collectionVwEdit->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVwEdit->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collectionVwEdit->reloadData();
    // The row used last is selected again, which sets the slider's range and value and brings the
    // focus circle back if that row is Focus.
    selectEditRow(selectedIndexEdit);
    showOptionViewWithAnimation(viewEdit, viewBottom);
}

void ImageEditorViewController::selectEditRow(size_t row) {
    if (row >= AdjustPanelRows::kCount) return;
    selectedIndexEdit = row;
    collectionVwEdit->reloadData();
    if (row != AdjustPanelRows::kVignettaRow) removeFocusCircle();
    const auto& r = AdjustPanelRows::rows()[row];
    // The limits are set before the value, because the slider keeps its value within its range:
    // set first, the value would be cut to the limits of the previous row.
    sliderEdit->setMinimumValue(r.minimum);
    sliderEdit->setMaximumValue(r.maximum);
    // The value comes from the stored adjustments, so returning to a row shows what was set there
    // before.
    sliderEdit->setValue(AdjustPanelRows::value(adjustments, row));
    sliderEdit->setDefaultValue(r.defaultValue);
    // Focus starts at a visible blur the first time it is opened.
    if (row == AdjustPanelRows::kFocusRow && !AdjustPanelRows::differsFromDefault(adjustments, row)) {
        // The test looks at the value, not at earlier visits: if Focus was put back to its
        // default, selecting the row starts it at 0.4 again.
        sliderEdit->setValue(0.4);
        // Called directly so that the 0.4 is stored and the pipeline runs; the circle drawn below
        // then reads the blur just stored.
        sliderEditValueChanged(ui::TouchPhase::Stationary);
    }
    if (row == AdjustPanelRows::kFocusRow) manageCircleOnImage();
}

void ImageEditorViewController::sliderEditValueChanged(ui::TouchPhase phase) {
    if (selectedIndexEdit >= AdjustPanelRows::kCount) return;
    const auto& row = AdjustPanelRows::rows()[selectedIndexEdit];
    double value = AdjustPanelRows::snapped(row, sliderEdit->value());
    // Written back only if snapping changed it, so that the thumb stands on the value actually
    // stored.
    if (value != sliderEdit->value()) sliderEdit->setValue(value);
    AdjustPanelRows::setValue(adjustments, selectedIndexEdit, value);
    // The strip is refreshed once, when the finger lifts, as its borders show which rows differ
    // from their defaults. The picture is recomputed on every change.
    if (phase == ui::TouchPhase::Ended) collectionVwEdit->reloadData();
    universalImageEdit();
    // An existing circle is redrawn at its new size. If there is none yet, this leaves it to
    // selectEditRow, which draws it after this call.
    if (selectedIndexEdit == AdjustPanelRows::kFocusRow && focusCircle_) manageCircleOnImage();
}

void ImageEditorViewController::doneEditClick() {
    removeFocusCircle();
    closePanel(viewEdit);
}

// ---- Focus circle

void ImageEditorViewController::manageCircleOnImage() {
    // The circle is replaced, not adjusted, so the old one goes first and there is never more than
    // one on the photo.
    removeFocusCircle();
    auto focus = pipeline_->focusFilter();
    focusCircle_ = std::make_shared<FocusCircleView>(mainImageView->bounds());
    // The centre is a fraction of the photo view, from 0 to 1 each way. Before the pipeline has a
    // focus filter, the middle of the photo is used.
    focusCircle_->setCircle(focus ? focus->excludeCirclePoint() : foundation::Point{0.5, 0.5},
                            adjustments.valueSelectiveBlur);
    // A large circle, or one near the edge, is cut off at the photo's border.
    mainImageView->setClipsToBounds(true);
    mainImageView->addSubview(focusCircle_);
}

void ImageEditorViewController::removeFocusCircle() {
    // Calling this without a circle is fine, which lets callers clear it without asking first.
    if (focusCircle_) focusCircle_->removeFromSuperview();
    focusCircle_ = nullptr;
}

bool ImageEditorViewController::focusGestureApplies(const ui::TouchSet& touches) const {
    if (!isPanelShown(viewEdit) || selectedIndexEdit != AdjustPanelRows::kFocusRow) return false;
    for (const auto& touch : touches) {
        auto hit = touch ? touch->view() : nullptr;
        // The walk goes up from the touched view, so a touch on the focus circle, a child of the
        // photo view, counts as a touch on the photo.
        for (auto* v = hit.get(); v; v = v->superview())
            if (v == mainImageView.get()) return true;
    }
    return false;
}

void ImageEditorViewController::enablePhotoGestures(bool enabled) {
    for (const auto& recognizer : mainImageView->gestureRecognizers()) recognizer->setEnabled(enabled);
}

void ImageEditorViewController::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    if (!focusGestureApplies(touches)) return ui::ViewController::touchesBegan(touches, event);
    // The decision is made once, when the touch begins. Later moves and the end go by this flag,
    // not by the panel or the row, so the gestures switched off here are switched on again.
    focusTouching_ = true;
    enablePhotoGestures(false);  // the photo stays put under the finger
}

void ImageEditorViewController::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    if (!focusTouching_) return ui::ViewController::touchesMoved(touches, event);
    auto focus = pipeline_->focusFilter();
    // Without a focus filter in the pipeline there is no centre to move, so the drag is ignored.
    if (!focus) return;
    ui::TouchSet down;
    // The event is read rather than the moved touches, so a second finger resting still counts for
    // the pinch. Lifted and cancelled fingers are left out.
    for (const auto& t : event.allTouches)
        if (t->phase() != ui::TouchPhase::Ended && t->phase() != ui::TouchPhase::Cancelled) down.push_back(t);
    auto size = mainImageView->bounds().size;
    // A photo view without width or height would mean dividing by zero below.
    if (down.empty() || size.width <= 0 || size.height <= 0) return;
    foundation::Point centre = down[0]->locationIn(mainImageView.get());
    if (down.size() >= 2) {
        auto other = down[1]->locationIn(mainImageView.get());
        // The blur is the distance between two fingers as a share of the photo's diagonal. On a
        // view of 300 by 400 the diagonal is 500, so fingers 100 apart give 0.2.
        double spread = std::hypot(other.x - centre.x, other.y - centre.y) / std::hypot(size.width, size.height);
        sliderEdit->setValue(spread);  // the slider keeps it within 0 to 1
        // Read back from the slider, so the stored blur has been through the slider's limits.
        adjustments.valueSelectiveBlur = sliderEdit->value();
        // With two fingers the circle is centred halfway between them: x of 100 and 200 gives 150.
        centre = {(centre.x + other.x) / 2, (centre.y + other.y) / 2};
    }
    // Turned into fractions of the view: a touch at 150, 100 on 300 by 400 becomes 0.5, 0.25. It
    // has to be set before the circle is redrawn, which reads the centre from the filter.
    focus->setExcludeCirclePoint({centre.x / size.width, centre.y / size.height});
    manageCircleOnImage();
    universalImageEdit();
}

void ImageEditorViewController::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    if (!focusTouching_) return ui::ViewController::touchesEnded(touches, event);
    focusTouching_ = false;
    // Undoes what touchesBegan did; without it the photo could no longer be moved by its own
    // gestures.
    enablePhotoGestures(true);
}

void ImageEditorViewController::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    if (!focusTouching_) return ui::ViewController::touchesCancelled(touches, event);
    // A cancelled touch gets no touchesEnded, so the same cleanup is needed here or the photo's
    // gestures would stay off.
    focusTouching_ = false;
    enablePhotoGestures(true);
}

std::optional<std::string> ImageEditorViewController::sliderStringForValue(ui::ValueTrackingSlider& slider,
                                                                           double value) {
    // Both sliders of these panels ask here, so the range is taken from the slider passed in. One
    // without a default value is measured from its minimum.
    double reference = slider.defaultValue().value_or(slider.minimumValue());
    return AdjustPanelRows::popUpText(value, reference, slider.minimumValue(), slider.maximumValue());
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::editCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    size_t row = size_t(path.item);
    // The strip needs a cell even for a row that does not exist, so it goes back unfilled.
    if (row >= AdjustPanelRows::kCount) return cell;
    const auto& r = AdjustPanelRows::rows()[row];
    cell->lblTitle->setText(r.title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell->lblTitle->setTextColor(Color::white(1, row == selectedIndexEdit ? 1 : 0.4));
    auto icon = panelPicture(r.icon);
    // As a template the icon takes the tint colour, which is how the selected row gets brighter
    // than the rest.
    cell->imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::white(1, row == selectedIndexEdit ? 1 : 0.6));
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    cell->viewImageSuper->setBorderWidth(2);
    // A white ring marks an adjustment moved away from its default, whether or not its row is
    // selected.
    cell->viewImageSuper->setBorderColor(AdjustPanelRows::differsFromDefault(adjustments, row) ? Color::whiteColor()
                                                                                               : kPanelsDarkGrey);
    // Half the cell's width: 58 points give a radius of 29, which rounds the frame into a circle
    // if it is as wide as the cell.
    cell->viewImageSuper->setCornerRadius(cell->bounds().width() / 2);
    cell->lblSubTile->setHidden(true);
    cell->dotNew->setHidden(true);
    cell->setAccessibilityLabel(r.title);
    return cell;
}

// ---- Filter panel

void ImageEditorViewController::viewFilterSetup() {
    auto app = AppDelegate::shared();
    arrayFilterCategory = PhotoFilterCategories::build(app->arrayDefaultFilter, app->arrFilters.value_or(
                                                                                    PhotoFilterCategories::List{}));
    selectedFilterCategory = PhotoFilterCategories::kStartCategory;
    // Item 0 stands for no filter, so the editor opens with the photo unfiltered while this
    // category is shown.
    indexPathSelectedFilter = {int(PhotoFilterCategories::kStartCategory), 0};
    panels_.park(viewFilter);
    panels_.park(viewFilterIntensity);
    btnDoneFilter->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnCancelFilter->setTitleFont(graphics::Font("CircularStd-Book", 17));
    // The range comes first here too, so that the starting value of 0.75 is not cut by older
    // limits.
    sliderFilterIntensity->setMinimumValue(0);
    sliderFilterIntensity->setMaximumValue(1);
    sliderFilterIntensity->setValue(kFilterIntensityStart);
    sliderFilterIntensity->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    // With 0 as default, the text over the thumb is measured from no effect, not from the 0.75
    // start.
    sliderFilterIntensity->setDefaultValue(0);
}

void ImageEditorViewController::showFilterOption() {
    // The lists are read again on each opening; the positions held by this editor are only good
    // for the list they were taken from.
    auto app = AppDelegate::shared();
    // Packs installed meanwhile appear and move.
    auto places = PackCategoryStrip::replace(
        arrayFilterCategory,
        PhotoFilterCategories::build(app->arrayDefaultFilter, app->arrFilters.value_or(PhotoFilterCategories::List{})),
        selectedFilterCategory, size_t(std::max(0, indexPathSelectedFilter.section)), PhotoFilterCategories::kStartCategory);
    // The chosen pack was found again, perhaps elsewhere: its section is updated and the item
    // kept. The lookup picture is still right, so the pipeline need not run.
    if (places.chosen) {
        indexPathSelectedFilter.section = int(*places.chosen);
    } else if (indexPathSelectedFilter.item != 0) {
        // The chosen pack left the lists: no filter rather than another
        // pack's item under the old position.
        indexPathSelectedFilter = {int(PhotoFilterCategories::kStartCategory), 0};
        // The picture goes together with the choice. If it stayed, the next run would be given the
        // lookup of a pack that is no longer listed.
        lutImageForFilter = nullptr;
        universalImageEdit();
    }
    selectedFilterCategory = places.shown;

    adoptStrips({collectionVwFilterCategory, collectionVwFilters}, true);
    bool hasIntensity = indexPathSelectedFilter.item != 0;
    viewFilterIntensity->setHidden(!hasIntensity);
    btnFilterIntensity->setHidden(!hasIntensity);
    // Goes through the same path as a tap, so an unfinished pack shows its download view again.
    selectFilterCategory(selectedFilterCategory);
    showOptionViewWithAnimation(viewFilter, viewBottom);
}

void ImageEditorViewController::selectFilterCategory(size_t category) {
    if (category >= arrayFilterCategory.size() || !arrayFilterCategory[category]) return;
    const auto entry = arrayFilterCategory[category];
    // Cleared before the tests below, so the view does not stay over a category that needs no
    // download.
    btnFilterDownload->setHidden(true);
    // Leaves before the shown category is changed; the strip still has the previous category
    // selected on return.
    if (entry->strName == PhotoFilterCategories::kStore) return goToStoreFilter();
    // The progress is looked at for packs only, so the built-in categories never show the download
    // view.
    if (PhotoFilterCategories::isPack(*entry) && entry->progress < 1) {
        btnFilterDownload->setHidden(false);
        btnFilterDownload->setSticker(entry);
    }
    selectedFilterCategory = category;
    collectionVwFilters->setContentOffset({0, 0});
    collectionVwFilterCategory->reloadData();
    collectionVwFilters->reloadData();
}

void ImageEditorViewController::selectFilterItem(size_t row) {
    if (selectedFilterCategory >= arrayFilterCategory.size() || !arrayFilterCategory[selectedFilterCategory]) return;
    const auto& category = *arrayFilterCategory[selectedFilterCategory];
    std::string name = category.strName.value_or("");
    // Set before the pipeline runs, which reads the intensity straight from the slider. Picking an
    // item here replaces the user's earlier intensity with full strength.
    if (name == "BW") sliderFilterIntensity->setValue(1);
    indexPathSelectedFilter = {int(selectedFilterCategory), int(row)};
    bool hasIntensity = false;
    // Cleared up front, so a category without lookup pictures or a file that cannot be read does
    // not leave the previous filter's picture in use.
    lutImageForFilter = nullptr;
    if (name == PhotoFilterCategories::kEffect) {
        // Effects have no lookup picture; the pipeline knows them by category name and row. Of
        // these rows, 12, 13 and 15 to 18 offer the intensity, and 14 does not.
        hasIntensity = row == 12 || row == 13 || (row >= 15 && row <= 18);
    } else if (PhotoFilterCategories::isPack(category)) {
        // In a pack, the intensity is offered for every row but 0, which is "None".
        hasIntensity = row != 0;
        if (auto file = PhotoFilterCategories::lookupFile(category, row)) {
            auto decoded = graphics::ImageCodec::decodeFile(*file);
            if (decoded) lutImageForFilter = decoded.image;
            else foundation::logLine("photo editor: cannot read the lookup picture " + file->string());
        }
    }
    viewFilterIntensity->setHidden(!hasIntensity);
    btnFilterIntensity->setHidden(!hasIntensity);
    universalImageEdit();
    collectionVwFilters->reloadData();
}

void ImageEditorViewController::sliderFilterIntenstyChanged() { universalImageEdit(); }

void ImageEditorViewController::filterIntensityClick() {
    // Opened without animation and over the filter panel, which stays up beneath it and is visible
    // again once this one is parked.
    panels_.showAtOnce(viewFilterIntensity);
}

void ImageEditorViewController::cancelFilterIntensityClick() {
    panels_.park(viewFilterIntensity);
}

void ImageEditorViewController::doneFilterClick() {
    // The intensity panel is parked first; otherwise it could stay up after the filter panel under
    // it has slid away.
    cancelFilterIntensityClick();
    closePanel(viewFilter);
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::filterCategoryCell(ui::CollectionView& view,
                                                                                      ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCategoryCell", path));
    size_t row = size_t(path.item);
    if (row >= arrayFilterCategory.size() || !arrayFilterCategory[row]) return cell;
    const auto& entry = *arrayFilterCategory[row];
    std::string name = entry.strName.value_or("");
    graphics::ImagePtr thumb;
    if (name == PhotoFilterCategories::kStore) thumb = panelPicture("StoreThumb");
    else if (name == PhotoFilterCategories::kEffect) thumb = panelPicture("EffectFilter");
    else if (name == PhotoFilterCategories::kArtistic) thumb = panelPicture("Artistic");
    else if (auto file = PhotoFilterCategories::lookupFile(entry, 1))
        thumb = PackCategoryCells::decoded(file->parent_path().parent_path() / (name + ".png"));
    // Marks the category being browsed, which may not be the one whose filter is in use.
    PackCategoryCells::showCategory(*cell, entry, row == selectedFilterCategory, thumb);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::filterCell(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    if (selectedFilterCategory >= arrayFilterCategory.size() || !arrayFilterCategory[selectedFilterCategory]) return cell;
    const auto& category = *arrayFilterCategory[selectedFilterCategory];
    std::string name = category.strName.value_or("");
    size_t row = size_t(path.item);
    std::string title = PackCategoryCells::itemTitle(name, row);
    PackCategoryCells::showItem(*cell, title);
    graphics::ImagePtr thumb;
    // Row 0 has the same picture in each category, because it always means no filter.
    if (row == 0) thumb = panelPicture("None");
    else if (name == PhotoFilterCategories::kEffect) thumb = panelPicture("FilterEffect" + std::to_string(row));
    else thumb = PackCategoryCells::decoded(PhotoFilterCategories::thumbnailFile(category, row));
    if (PhotoFilterCategories::isPack(category)) cell->imageVw->setBackgroundColor(Color::white(0.2));
    cell->imageVw->setImage(thumb);
    // The first cell counts as chosen in any category while no filter is in use; other rows need
    // both category and row to match. With category 3, row 4 in use, row 4 of category 2 stays
    // unmarked.
    bool chosen = indexPathSelectedFilter == ui::IndexPath{int(selectedFilterCategory), int(row)} ||
                  (row == 0 && indexPathSelectedFilter.item == 0);
    PackCategoryCells::showChosen(*cell, chosen);
    // "None" can be chosen but does not get the selection mark, which is kept for real filters.
    cell->viewImageSelected->setHidden(!(chosen && row != 0));
    cell->setAccessibilityLabel(title);
    return cell;
}

}  // namespace velta
