// The batch editor: loading, the photo grid and its tiles, adding, deleting
// and reordering photos, the ratio panel, Back and Save.

#include "tools/gridsplit/MultiCutViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "input/PickerDismissal.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/ImageOrderCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Application.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "tools/effects/EffectScreenParts.h"

namespace velta {

// Fills the batch editor's lists, turns taps and slider moves into choices, and edits the photo
// list. The grid methods share arrayImages; changes made to it here are followed by a reload,
// because tile tags and delete badges depend on position and count. Grid positions run one ahead
// of it, since item 0 adds photos. The views must exist before viewDidLoad() wires them. done()
// passes the photos and current choices to an exporter, whose callback pops the screen.
VELTA_REGISTER_SCREEN("Tools", "MultiCutViewController", MultiCutViewController);

// Works only while a shared_ptr owns the screen, because it rests on shared_from_this(); the
// constructor must not call it. Callbacks keep a weak_ptr made from the result.
std::shared_ptr<MultiCutViewController> MultiCutViewController::self() {
    return std::static_pointer_cast<MultiCutViewController>(shared_from_this());
}

// ---- Loading

void MultiCutViewController::viewDidLoad() {
    AppDelegate::shared()->logEvent("MultiEdit");
    palette = AppDelegate::shared()->getAllColor();
    // The order matters: didSelectItem() picks the panel by row, so 0 must stay Canvas, 1
    // Background and 2 Filter.
    array = {EditFeatures::editFeatureWithMainTitle("Canvas", "Canvas", "Canvas"),
             EditFeatures::editFeatureWithMainTitle("Background", "Background", "Background"),
             EditFeatures::editFeatureWithMainTitle("Filter", "Filter", "filter")};
    auto me = self();
    for (const auto& list : {cv, cvBottom, collectionVwRatio, collectionVwBackgroundCategory, collectionVwBackgrounds,
                             collectionVwFilterCategory, collectionVwFilters}) {
        list->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        list->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    }
    for (const auto& slider : {sliderBackgroundBlur, sliderPolka, sliderBackgroundSize, sliderFilterIntensity})
        slider->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(me));
    sliderBackgroundBlur->setDefaultValue(sliderBackgroundBlur->minimumValue());
    sliderBackgroundSize->setDefaultValue(sliderBackgroundSize->minimumValue());
    sliderPolka->setDefaultValue(sliderPolka->maximumValue());
    sliderFilterIntensity->setDefaultValue(sliderFilterIntensity->minimumValue());
    // The screen owns the sliders and the sliders own these callbacks, so a strong pointer here
    // would form a cycle and keep the screen alive after it is popped.
    std::weak_ptr<MultiCutViewController> weak = me;
    // The background sliders act while the finger moves; the intensity on every change.
    auto moving = [weak](void (MultiCutViewController::*action)()) {
        return [weak, action](double, ui::TouchPhase phase) {
            auto screen = weak.lock();
            if (screen && phase == ui::TouchPhase::Moved) ((*screen).*action)();
        };
    };
    sliderBackgroundBlur->onValueChange = moving(&MultiCutViewController::refreshPreview);
    sliderPolka->onValueChange = moving(&MultiCutViewController::refreshPreview);
    sliderBackgroundSize->onValueChange = moving(&MultiCutViewController::sliderBackgroundSizeChanged);
    sliderFilterIntensity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto screen = weak.lock()) screen->refreshPreview();
    };
    // makePanel() puts the panels right at the screen's lower edge; this moves them further down
    // by the bottom safe area, the same parked place hidePanel() returns them to.
    for (const auto& panel : {viewRatio, viewBackground, viewFilter}) panel->setFrame(panelFrame(*panel, false));
    selectedRatio = 0;
    // Reloading comes last, once the data sources, the menu entries and selectedRatio are set,
    // since the lists read all of these when they ask for counts and cells.
    cvBottom->reloadData();
    collectionVwRatio->reloadData();
    cv->reloadData();
}

void MultiCutViewController::viewWillAppear(bool) { sys::Application::shared().setStatusBarHidden(true, true); }

// Width and height of tiles and export both derive from this value. An index past the ratio table
// gives 1.0 instead of reading out of range.
double MultiCutViewController::currentRatio() const {
    const auto& rows = BatchPicture::ratios();
    return selectedRatio < rows.size() ? rows[selectedRatio].value() : 1.0;
}

// ---- Lists

int MultiCutViewController::numberOfItems(ui::CollectionView& view, int) {
    // One more than the photos, for the add tile: 3 photos give 4 items, so the list is never
    // empty.
    if (&view == cv.get()) return int(arrayImages.size()) + 1;
    if (&view == cvBottom.get()) return int(array.size());
    if (&view == collectionVwRatio.get()) return int(BatchPicture::ratios().size());
    if (&view == collectionVwBackgroundCategory.get()) return int(arrayBackgroundCategory.size());
    if (&view == collectionVwBackgrounds.get()) return int(backgroundItemCount(selectedBackgroundCategory));
    if (&view == collectionVwFilterCategory.get()) return int(arrayFilterCategory.size());
    if (&view == collectionVwFilters.get()) return int(filterItemCount(selectedFilterCategory));
    return 0;
}

std::shared_ptr<ui::CollectionViewCell> MultiCutViewController::cellForItem(ui::CollectionView& view,
                                                                            ui::IndexPath path) {
    const size_t row = size_t(std::max(0, path.item));
    if (&view == cv.get()) return photoCell(view, path);
    if (&view == cvBottom.get() && row < array.size())
        return menuCell(view, path, array[row]->strEditFeatureTitle.value_or(""),
                        array[row]->strEditFeatureImage.value_or(""), false);
    if (&view == collectionVwRatio.get() && row < BatchPicture::ratios().size())
        return menuCell(view, path, BatchPicture::ratios()[row].name, BatchPicture::ratios()[row].image,
                        row == selectedRatio);
    if (&view == collectionVwBackgroundCategory.get()) return backgroundCell(view, path, true);
    if (&view == collectionVwBackgrounds.get()) return backgroundCell(view, path, false);
    if (&view == collectionVwFilterCategory.get()) return filterCell(view, path, true);
    if (&view == collectionVwFilters.get()) return filterCell(view, path, false);
    return view.dequeueReusableCell("filterCell", path);
}

// Only the grid is sized here; the strips have a fixed item size set in makeStrip(). The result
// must agree with the size composeTile() works out for its picture, so both use
// BatchPicture::tileSize() with the same grid width, ratio and device kind.
std::optional<foundation::Size> MultiCutViewController::sizeForItem(ui::CollectionView& view,
                                                                    ui::CollectionViewLayout&, ui::IndexPath) {
    if (&view != cv.get()) return std::nullopt;
    auto* flow = dynamic_cast<ui::FlowLayout*>(cv->collectionViewLayout().get());
    // The fallback of 10 equals kSpacing, which buildGrid() gives the layout and composeTile()
    // uses directly.
    const double spacing = flow ? flow->minimumInteritemSpacing() : 10;
    const bool pad = foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet;
    return BatchPicture::tileSize(cv->frame().width(), spacing, currentRatio(), pad);
}

void MultiCutViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    const size_t row = size_t(std::max(0, path.item));
    if (&view == cv.get()) {
        if (row == 0) addImages();
        return;
    }
    if (&view == cvBottom.get()) {
        if (row == 0) {
            // Back and Save are hidden while the ratio panel is open; hidePanel() shows them
            // again, so a panel opened this way must be closed through it.
            btnBack->setHidden(true);
            btnSave->setHidden(true);
            showPanel(viewRatio);
        } else if (row == 1) {
            showBackgroundOption();
        } else if (row == 2) {
            showFilterOption();
        }
        return;
    }
    if (&view == collectionVwRatio.get()) return selectRatio(row);
    if (&view == collectionVwBackgroundCategory.get()) return selectBackgroundCategory(row);
    if (&view == collectionVwBackgrounds.get()) return selectBackgroundItem(row);
    if (&view == collectionVwFilterCategory.get()) return selectFilterCategory(row);
    if (&view == collectionVwFilters.get()) return selectFilterItem(row);
}

// ---- Photo tiles

// The tile's picture is fetched at its size and composed as the export
// composes it: photo fitted in imgView, backdrop (blur, dots or colour) in imgBg.
void MultiCutViewController::refreshPreview() {
    if (!cv) return;
    // Only tiles on screen are reloaded, which keeps a slider drag from fetching and filtering
    // every photo. The others pick up the current look when photoCell() builds them.
    auto visible = cv->indexPathsForVisibleItems();
    if (!visible.empty()) cv->reloadItems(visible);
}

// ---- Reordering

void MultiCutViewController::handleLongPress(ui::GestureRecognizer& recognizer) {
    switch (recognizer.state()) {
        case ui::GestureState::Began: {
            // A press between tiles finds no path, so no movement begins.
            auto path = cv->indexPathForItemAtPoint(recognizer.locationIn(cv.get()));
            if (path) cv->beginInteractiveMovementForItem(*path);
            break;
        }
        case ui::GestureState::Changed: cv->updateInteractiveMovementTargetPosition(recognizer.locationIn(cv.get())); break;
        case ui::GestureState::Ended: cv->endInteractiveMovement(); break;
        case ui::GestureState::Cancelled: cv->cancelInteractiveMovement(); break;
        default: break;
    }
}

// The add tile stays fixed at item 0. This stops it from being dragged, and
// targetIndexPathForMove() stops a photo from being dropped on its place.
bool MultiCutViewController::canMoveItem(ui::CollectionView& view, ui::IndexPath path) {
    return &view == cv.get() && path.item > 0;
}

ui::IndexPath MultiCutViewController::targetIndexPathForMove(ui::CollectionView&, ui::IndexPath original,
                                                             ui::IndexPath proposed) {
    return proposed.item == 0 ? original : proposed;
}

// Brings arrayImages in line with the grid after a drop. Example: A B C D with item 1 moved to
// item 3 gives a = 0 and b = 2; erasing leaves B C D, and inserting at 2 gives B C A D.
void MultiCutViewController::moveItem(ui::CollectionView& view, ui::IndexPath from, ui::IndexPath to) {
    if (&view != cv.get() || from.item < 1 || to.item < 1) return;
    const size_t a = size_t(from.item - 1), b = size_t(to.item - 1);
    // Both are checked against the size before erasing, so b is still a valid insert position
    // afterwards; for the last place it equals the shortened list's size.
    if (a >= arrayImages.size() || b >= arrayImages.size()) return;
    auto asset = arrayImages[a];
    arrayImages.erase(arrayImages.begin() + long(a));
    arrayImages.insert(arrayImages.begin() + long(b), asset);
    std::weak_ptr<MultiCutViewController> weak = self();
    // The tiles keep their old delete tags and labels until this reload, which waits
    // kReorderReload seconds after the drop. The weak pointer lets the screen go away in the
    // meantime.
    foundation::RunLoop::main().after(kReorderReload, [weak] {
        if (auto me = weak.lock()) me->refreshPreview();
    });
}

// ---- Deleting and adding

void MultiCutViewController::deleteImage(int tag) {
    // The tag is the grid item, counted from 1, so 0 and anything above the photo count are
    // refused. With 3 photos one can go; with 2 none can.
    if (arrayImages.size() <= kKeptPhotos || tag < 1 || size_t(tag) > arrayImages.size()) return;
    // The photo leaves arrayImages before the grid deletes its item, because numberOfItems()
    // counts from this list and has to report the new total.
    arrayImages.erase(arrayImages.begin() + (tag - 1));
    cv->deleteItems({ui::IndexPath{0, tag}});
    // Tiles after the deleted one still carry their old positions. Reloading renumbers the visible
    // ones and hides the badges once two photos remain.
    refreshPreview();
}

void MultiCutViewController::addImages() {
    // Returning here also keeps the unsigned subtraction for maximumNoOfImages from wrapping: 9
    // photos leave room for 3, and 12 never get that far.
    if (arrayImages.size() >= kAddLimit) return;
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    // A failed cast at either step ends here, before anything is presented.
    if (!picker) return ui::Toast::show("The photo picker is not available.");
    picker->setDeletage(self());
    picker->mediaType = 1;
    picker->minimumNoOfImages = 1;
    picker->maximumNoOfImages = kAddLimit - arrayImages.size();
    picker->isForEdit = true;
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(navigation, true);
}

void MultiCutViewController::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images,
                                                               const Picker& controller) {
    // Media without an asset are skipped; the rest go after the existing photos in the order
    // given.
    for (const auto& media : images)
        if (auto asset = pickedAsset(media)) arrayImages.push_back(asset);
    cv->reloadData();
    dismissMediaPicker(controller, nullptr);
}

void MultiCutViewController::imageSelectionDidCancelByController(const Picker& controller) {
    dismissMediaPicker(controller, nullptr);
}

// ---- Ratio

void MultiCutViewController::selectRatio(size_t row) {
    if (row >= BatchPicture::ratios().size()) return;
    // The choice is stored first because the reloads read it: the ratio strip for its mark,
    // sizeForItem() and composeTile() through currentRatio().
    selectedRatio = row;
    collectionVwRatio->reloadData();
    // The tile shape changes with the ratio, so sizes worked out earlier are dropped before the
    // pictures are made anew.
    cv->collectionViewLayout()->invalidateLayout();
    cv->reloadData();
}

void MultiCutViewController::doneRatioClick() { hidePanel(viewRatio); }

// ---- Back and Save

void MultiCutViewController::backClick() { EffectScreenParts::confirmLeaving(self()); }

void MultiCutViewController::done() {
    // A second tap on Save while pictures are being written is ignored, so the running exporter is
    // not replaced.
    if (exporter && exporter->isRunning()) return;
    auto app = AppDelegate::shared();
    app->haptikFeedback();
    // Whatever the stored setting holds, quality stays within 1 to 3. It feeds both the export
    // size and the side length below, so 2 passes twice kSideUnit.
    const int64_t quality = std::clamp<int64_t>(app->imageQuality(), 1, 3);
    const BatchSize size =
        BatchPicture::exportSize(quality, currentRatio(), foundation::Device::current().scale);
    std::weak_ptr<MultiCutViewController> weak = self();
    // The exporter is kept in the member so that the check above and processingIndex() can see it.
    // Its callback holds the screen weakly, as the screen owns the exporter.
    exporter = BatchExport::create(arrayImages, currentLook(true), size, double(quality) * BatchPicture::kSideUnit,
                                   BatchExport::libraryServices(), [weak] {
                                       auto me = weak.lock();
                                       if (!me) return;
                                       if (auto* nav = me->navigationController()) nav->popViewController(true);
                                   });
    exporter->start();
}

}  // namespace velta
