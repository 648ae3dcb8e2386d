// The free collage's tool strip and what each tool opens, closing every
// panel at once, the title that follows the open panel, the canvas ratio
// panel with the canvas's change of shape, the photo border panel, and
// the answers of every strip and slider of the screen.

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/NotBuiltYet.h"
#include "editors/collage/CollageCollectionViewCell.h"
#include "editors/collage/FreeCollageRules.h"
#include "editors/collage/FreeCollageViewController.h"
#include "kit/AdjustPanelRows.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FadingTitle.h"
#include "kit/FeaturedLabel.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/GridView.h"
#include "kit/LayerTools.h"
#include "kit/ManageOrderEntry.h"
#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

// The same number loads the strip's tools in viewBottomSetup and opens the manage screen in
// didSelectItem. Both must use it, or the list being arranged would not be the list on the strip.
constexpr uint64_t kCollageMenu = 2;
constexpr double kStripGap = 8;
// insetForSection counts with this width when it centres a strip, and sizeForItem falls back to
// this size. A strip given cells of another width must not rely on that centring.
constexpr double kStripCellWidth = 58, kStripCellHeight = 95;

}  // namespace

// ---- Tool strip

// The grid mode keeps no stored tool list: its strip offers the layout
// and layout-settings panels, then "Manage".
void FreeCollageViewController::viewBottomSetup() {
    // Works in either mode and can run again: the list is rebuilt from nothing before the strip is
    // adopted, so tools from an earlier call do not stay behind.
    arrayEditFeatures.clear();
    if (isFreeCollage) {
        // The defaults are added before the list is read back, so that the copy taken here can
        // include them.
        EditFeatures::addDefaultMenusForType(kCollageMenu);
        arrayEditFeatures = EditFeatures::getMenuArrayForType(kCollageMenu);
    } else {
        // Tools are told apart by their title text alone. These two titles must stay equal to the
        // ones compared in showOptionsForFeatureAtIndexPath, or the tap would open nothing.
        arrayEditFeatures = {EditFeatures::initWithName("Layout", "layout"), EditFeatures::initWithName("Adjust", "Adjust")};
    }
    adoptStrips({collectionVw}, true);
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::toolCell(ui::CollectionView& view,
                                                                          ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    // numberOfItems reports one row more than there are tools, and that last row is "Manage". In
    // grid mode rows 0 and 1 are tools and row 2 is the manage entry, which has no element in
    // arrayEditFeatures.
    bool manage = size_t(path.item) >= arrayEditFeatures.size();
    const auto& item = manage ? *ManageOrderEntry::item() : *arrayEditFeatures[size_t(path.item)];
    std::string title = item.strEditFeatureTitle.value_or("");
    cell->showTool(title, item.strEditFeatureImage.value_or(""));
    cell->ringIcon(Color::white(1, 0.2));
    return cell;
}

// Whatever was open is closed first, so a row that opens nothing still leaves the editor without a
// panel. The tool is then found by its title; a title that matches no branch does nothing more.
void FreeCollageViewController::showOptionsForFeatureAtIndexPath(ui::IndexPath path) {
    hideAllOption();
    if (path.item < 0 || size_t(path.item) >= arrayEditFeatures.size() || !arrayEditFeatures[size_t(path.item)]) return;
    std::string title = arrayEditFeatures[size_t(path.item)]->strEditFeatureTitle.value_or("");
    // The photo and sticker branches do not call titled(), so this method leaves the title and the
    // title-bar buttons as hideAllOption left them.
    if (title == "Add Photos") {
        showPhotoPicker();
    } else if (title == "Canvas") {
        titled(title);
        showRatioOption();
    } else if (title == "Background") {
        titled(title);
        showBackgroundOption();
    } else if (title == "Layout" || title == "Adjust") {
        if (isFreeCollage) return sayNotBuiltYet("Free collage", "the grid layout panels of a free collage");
        titled(title);
        if (title == "Layout") showLayoutOption();
        else showLayoutSettingsOption();
    } else if (title == "Text") {
        titled(title);
        addTextAndShowTextOption();
    } else if (title == "Sticker") {
        showStickerPicker();
    }
}

// Puts the screen in its "tool open" state. closePanel and hideAllOption are the ways back: both
// restore the "Edit" title and show the buttons again.
void FreeCollageViewController::titled(const std::string& title) {
    changeTitleTo(title);
    setTitleBarButtonsHidden(true);
}

void FreeCollageViewController::setTitleBarButtonsHidden(bool hidden) {
    // The save button leads and the other three copy the state read back from it, so the four are
    // hidden or shown together.
    btnSave->setHidden(hidden);
    btnBack->setHidden(btnSave->isHidden());
    btnHelp->setHidden(btnSave->isHidden());
    btnWatermark->setHidden(btnSave->isHidden());
}

void FreeCollageViewController::changeTitleTo(const std::string& title) { title_.change(lblTitle, title, kPanelAnimation); }

// ---- Panels

bool FreeCollageViewController::isPanelShown(const ui::ViewPtr& panel) const { return panels_.isShown(panel); }

// `over` is the view the panel takes the place of, and the same view has to be given as
// `returning` when the panel closes: viewBottom for the ratio panel, viewAdjust for the border
// panel.
void FreeCollageViewController::showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) {
    panels_.show(panel, over, kPanelAnimation);
}

// The order of arguments is reversed from showing: the view that comes back is first and the panel
// second. Both have the same type, so the compiler will not notice a swap.
void FreeCollageViewController::hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) {
    panels_.hide(returning, panel, kPanelAnimation);
}

// A panel's Done: the title bar comes back and `returning` slides in again.
void FreeCollageViewController::closePanel(const ui::ViewPtr& panel, const ui::ViewPtr& returning) {
    // Only this one panel is closed. Unlike hideAllOption, nothing here clears the selected text
    // or sticker.
    setTitleBarButtonsHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(returning, panel);
}

// Closes everything at once; with nothing open or selected nothing changes.
void FreeCollageViewController::hideAllOption() {
    // Read before the two pointers are cleared below, because it decides whether there was
    // anything to close.
    bool selection = selectedText || selectedSticker;
    hideLayerHandles();
    selectedText = nullptr;
    selectedSticker = nullptr;
    // parkAll runs even when a layer was selected, since a selection and an open panel can both
    // need closing. A non-empty result means at least one panel was put away.
    bool parked = !panels_.parkAll().empty();
    if (!selection && !parked) return;
    // The panels were parked rather than hidden through panels_.hide, which is the call that is
    // given a returning view. The tool strip is therefore put back to its resting place and full
    // opacity here, without animation.
    viewBottom->setTransform(foundation::AffineTransform::identity());
    viewBottom->setAlpha(1);
    changeTitleTo("Edit");
    setTitleBarButtonsHidden(false);
    // Pending layout is done now, so that a panel opened straight afterwards by
    // showOptionsForFeatureAtIndexPath does not carry these changes along in its animation.
    view()->layoutIfNeeded();
}

// Goes through the whole list and not just the selected layer. arrayStickers holds stickers and
// texts together, so the casts decide which call applies; a layer of neither type is passed over.
void FreeCollageViewController::hideLayerHandles() {
    for (const auto& layer : arrayStickers) {
        if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) sticker->hideStickerOption();
        else if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) label->hideEditingHandles();
    }
}

// ---- Canvas ratio

void FreeCollageViewController::buildRatioPanel() {
    // The controller keeps the panel and its buttons, so a strong pointer in the button's closure
    // would make a cycle and the controller would never be freed. The weak pointer also turns a
    // late tap into nothing.
    std::weak_ptr<FreeCollageViewController> weak = self();
    viewRatio = buildPanel(150, btnCancelRatio, btnDoneRatio, [weak] {
        if (auto me = weak.lock()) me->doneRatioClick();
    });
    // The strip starts at 50 and is 95 high, so it ends at 145 inside the panel's 150. A taller
    // cell needs a taller panel too.
    collectionVwRatio = makeStrip({0, 50, view()->bounds().width(), kStripCellHeight}, {kStripCellWidth, kStripCellHeight});
    collectionVwRatio->registerCellClass<EditItemsCollectionViewCell>("ratioCell");
    viewRatio->addSubview(collectionVwRatio);
}

// Needs the buttons and the strip from buildRatioPanel, so it must run after it.
void FreeCollageViewController::viewRatioSetup() {
    for (const auto& button : {btnDoneRatio, btnCancelRatio}) button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    // Stays empty when there is no draft, no collage in it, no ratio dictionary or no "ratio"
    // entry. startingRatioRow takes that empty value and still gives a row.
    std::optional<std::string> stored;
    if (draft && draft->draftCollage && draft->draftCollage->dictRatio) {
        auto it = draft->draftCollage->dictRatio->find("ratio");
        if (it != draft->draftCollage->dictRatio->end()) stored = it->second;
    }
    selectedRatio = FreeCollageRules::startingRatioRow(stored);
    // The row is set just above because the canvas shape is worked out from it. The first shape is
    // applied at once, with no animation.
    updateVideoDisplayAccordingToRatioWithAnimation(false);
    adoptStrips({collectionVwRatio}, true);
}

void FreeCollageViewController::showRatioOption() {
    adoptStrips({collectionVwRatio}, true);
    showOptionViewWithAnimation(viewRatio, viewBottom);
}

void FreeCollageViewController::doneRatioClick() { closePanel(viewRatio, viewBottom); }

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::ratioCell(ui::CollectionView& view,
                                                                           ui::IndexPath path) {
    // The cast is unchecked. It holds because buildRatioPanel registers this class under
    // "ratioCell"; the name and the class must change together.
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("ratioCell", path));
    const auto& rows = FreeCollageRules::arrayRatio();
    size_t row = size_t(std::max(0, path.item));
    if (row >= rows.size()) return cell;
    std::string name = rows[row].at("name");
    cell->showTool(name, rows[row].at("image"));
    // The selected row has a fully opaque white ring and the others have one at a fifth of that
    // opacity. It depends on selectedRatio, so a new choice shows only after a reload.
    cell->ringIcon(row == selectedRatio ? Color::whiteColor() : Color::white(1, 0.2));
    cell->viewImageSuper->setBackgroundColor(Color::white(25.0 / 255));
    return cell;
}

// A row outside the ratio table is dropped before anything is stored or redrawn.
void FreeCollageViewController::selectRatio(size_t row) {
    if (row >= FreeCollageRules::arrayRatio().size()) return;
    auto& defaults = foundation::UserDefaults::standard();
    // The number kept under this key is a row of arrayRatio, so reordering that table changes what
    // a stored number means.
    defaults.setInteger("Layout", int64_t(row));
    defaults.synchronize();
    // Set before the two calls below, as both read it: ratioCell for the ring and the canvas
    // update for the shape.
    selectedRatio = row;
    collectionVwRatio->reloadData();
    updateVideoDisplayAccordingToRatioWithAnimation(isFreeCollage);
}

// The canvas takes the row's shape inside its area; what is on it keeps
// its size and moves its centre with the canvas.
void FreeCollageViewController::updateVideoDisplayAccordingToRatioWithAnimation(bool animated) {
    // The area starts at 0, 0 and takes only the size of viewVideo, so where viewVideo itself sits
    // on the screen does not enter into the canvas frame.
    Rect area{{0, 0}, viewVideo->bounds().size};
    Rect frame = FreeCollageRules::canvasFrame(FreeCollageRules::ratioOfRow(selectedRatio), area);
    // The old size has to be taken before the frame changes; it is what the centres are moved
    // from.
    Size from = viewMain->bounds().size;
    auto canvas = viewMain;
    std::vector<ui::ViewPtr> contents;
    // The views left out are handled elsewhere: the guides by layoutGuides, the photo grid by
    // rebuildGrid and the blurred picture by the closure below. The list is a copy taken before
    // anything moves.
    for (const auto& sub : canvas->subviews())
        if (sub != gridView && sub != viewAlignVerticle && sub != viewAlignHorizontal && sub != collectionViewMain &&
            sub != mainBlurImageView)
            contents.push_back(sub);
    // Captures the views and sizes by value, so the closure does not need the controller and keeps
    // its views alive for as long as the animation holds it.
    auto change = [canvas, frame, from, contents, blur = mainBlurImageView] {
        canvas->setFrame(frame);
        if (blur) blur->setFrame({0, 0, frame.width(), frame.height()});
        // With an unchanged size the centres are already right, so the contents are left where
        // they are.
        if (from == frame.size) return;
        for (const auto& sub : contents) sub->setCenter(FreeCollageRules::movedCentre(sub->center(), from, frame.size));
    };
    std::weak_ptr<FreeCollageViewController> weak = self();
    // Can run when an animation ends, after the screen has gone, hence the weak pointer. The flag
    // is ignored: the guides are laid out whether or not the animation finished.
    auto settle = [weak](bool) {
        if (auto me = weak.lock()) me->layoutGuides();
    };
    // The grid is built anew for the new shape.
    if (collectionViewMain) {
        // The canvas gets its new frame first, so that rebuildGrid finds the new size. This branch
        // returns before `animated` is looked at, so a grid never animates its change of shape.
        change();
        rebuildGrid();
        return settle(true);
    }
    if (animated) {
        ui::animate(kRatioAnimation, change, settle);
    } else {
        // The same two closures run directly, which gives the same end state as the animated path.
        change();
        settle(true);
    }
}

// ---- Photo border

void FreeCollageViewController::buildBorderPanel() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    viewBorder = buildPanel(200, btnCancelBorder, btnDoneBorder, [weak] {
        if (auto me = weak.lock()) me->doneBorderClick();
    });
    double width = view()->bounds().width();
    // The slider has 60 on each side: on a screen 375 wide it is 375 - 120 = 255 wide.
    sliderBorder = layertools::rangeSlider({60, 50, width - 120, 40}, "Border Width", 0, 20);
    sliderBorder->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderBorderValueChanged();
    };
    viewBorder->addSubview(sliderBorder);
    // Starts at 110, below the slider that ends at 90, and ends at 180 inside the panel's 200. The
    // 50 by 70 cell size is repeated in sizeForItem, and the two should be changed together.
    collectionVwBorder = makeStrip({0, 110, width, 70}, {50, 70});
    collectionVwBorder->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewBorder->addSubview(collectionVwBorder);
}

void FreeCollageViewController::viewBorderSetup() {
    selectedIndexBorderColor = 0;
    for (const auto& button : {btnDoneBorder, btnCancelBorder}) button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    sliderBorder->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    // sliderStringForValue uses the default value as its reference, so the pop-up over this slider
    // is worked out from the minimum.
    sliderBorder->setDefaultValue(sliderBorder->minimumValue());
}

// Works on the selected photo and does nothing without one. It opens over the photo actions, so
// viewAdjust is the view that has to come back.
void FreeCollageViewController::showBorderOption() {
    if (!selectedImageView) return;
    changeTitleTo("Border");
    adoptStrips({collectionVwBorder}, true);
    collectionVwBorder->scrollToItem({0, int(selectedIndexBorderColor)}, ui::ScrollPositionCenteredHorizontally, false);
    double width = selectedImageView->borderWidth();
    // A photo without a border starts at kStartingBorderWidth instead of 0, so that opening the
    // panel shows a border straight away.
    sliderBorder->setValue(width == 0 ? kStartingBorderWidth : width);
    sliderBorderValueChanged();
    showOptionViewWithAnimation(viewBorder, viewAdjust);
}

// Writes both colour and width each time, so the slider, the colour strip and the opening of the
// panel can share it. With no photo selected it does nothing; a colour row past the end of the
// list leaves the colour alone but still sets the width.
void FreeCollageViewController::sliderBorderValueChanged() {
    if (!selectedImageView) return;
    auto colours = AppDelegate::shared()->getAllColor();
    if (selectedIndexBorderColor < colours.size()) selectedImageView->setBorderColor(colours[selectedIndexBorderColor]);
    selectedImageView->setBorderWidth(sliderBorder->value());
}

void FreeCollageViewController::selectBorderColor(size_t row) {
    if (row >= AppDelegate::shared()->getAllColor().size()) return;
    // Stored before the reload and before the border is applied, because both read it.
    selectedIndexBorderColor = row;
    collectionVwBorder->reloadData();
    sliderBorderValueChanged();
}

// Brings back the photo actions, not the tool strip, because the panel was opened over viewAdjust.
void FreeCollageViewController::doneBorderClick() {
    setTitleBarButtonsHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewAdjust, viewBorder);
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::borderCell(ui::CollectionView& view,
                                                                            ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    auto colours = AppDelegate::shared()->getAllColor();
    size_t row = size_t(std::max(0, path.item));
    if (row >= colours.size()) return cell;
    bool chosen = row == selectedIndexBorderColor;
    cell->setCornerRadius(5);
    // Cells are reused, so an earlier picture is cleared to let the plain colour show.
    cell->imageVw->setImage(nullptr);
    cell->imageVw->setBackgroundColor(colours[row]);
    // The names count from zero: the first colour is "C0".
    cell->lblTitle->setText("C" + std::to_string(row));
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    cell->lblTitle->setTextColor(chosen ? Color::whiteColor() : Color::black());
    cell->setBackgroundColor(chosen ? Color::black() : Color::whiteColor());
    cell->setAccessibilityLabel("C" + std::to_string(row));
    return cell;
}

// ---- Strips and sliders

int FreeCollageViewController::numberOfItems(ui::CollectionView& view, int section) {
    // Each of these helpers gives no value for a strip that is not its own, and the search goes
    // on. A count of 0 is a real answer, for a strip that is known but empty.
    if (auto count = layerStripCount(view)) return *count;
    if (auto count = filterStripCount(view)) return *count;
    if (auto count = backgroundStripCount(view)) return *count;
    // The extra row is "Manage". toolCell and didSelectItem rely on its index being equal to the
    // number of tools.
    if (&view == collectionVw.get()) return int(arrayEditFeatures.size()) + 1;
    if (&view == collectionVwAdjust.get()) return int(arrayAdjust.size());
    if (&view == collectionVwRatio.get()) return int(FreeCollageRules::arrayRatio().size());
    if (&view == collectionVwBorder.get()) return int(AppDelegate::shared()->getAllColor().size());
    if (&view == collectionViewLayout.get()) return int(arr.size());
    // The grid has one section for each inner list of arrMain; a section outside it counts as
    // empty.
    if (collectionViewMain && &view == collectionViewMain.get())
        return section >= 0 && size_t(section) < arrMain.size() ? int(arrMain[size_t(section)].size()) : 0;
    if (isLayoutPreview(view)) {
        // A preview carries the index of its layout in its tag, which is how one data source can
        // serve them all. A negative tag is read as 0 and one past the end gives no cells.
        size_t layout = size_t(std::max(0, view.tag()));
        return layout < arr.size() ? int(arr[layout].size()) : 0;
    }
    return 0;
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::cellForItem(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    if (&view == collectionVw.get()) return toolCell(view, path);
    if (&view == collectionVwAdjust.get()) return adjustCell(view, path);
    if (&view == collectionVwRatio.get()) return ratioCell(view, path);
    if (&view == collectionVwBorder.get()) return borderCell(view, path);
    if (auto cell = filterStripCell(view, path)) return cell;
    if (&view == collectionVwStickerCategory.get() || &view == collectionVwSticker.get())
        return stickerStripCell(view, path);
    if (&view == collectionVwWatermark.get()) return watermarkCell(view, path);
    if (collectionViewMain && &view == collectionViewMain.get()) return gridItemCell(view, path);
    if (&view == collectionViewLayout.get()) return layoutStripCell(view, path);
    if (isLayoutPreview(view)) return layoutPreviewCell(view, path);
    if (auto cell = backgroundStripCell(view, path)) return cell;
    // The last resort: a strip that nothing above has claimed ends up with the text tools.
    return textStripCell(view, path);
}

// The groups are asked in turn and the first to return true ends the search. The feedback comes
// before that, so it is given even for a tap that selects nothing.
void FreeCollageViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    AppDelegate::shared()->haptikFeedback();
    if (layerStripSelect(view, path)) return;
    size_t row = size_t(std::max(0, path.item));
    if (filterStripSelect(view, row)) return;
    if (backgroundStripSelect(view, row)) return;
    if (&view == collectionVw.get()) {
        // The row after the last tool opens the manage screen and returns, leaving open panels and
        // the strip as they are.
        if (row == arrayEditFeatures.size()) return ManageOrderEntry::open(kCollageMenu, *this);
        showOptionsForFeatureAtIndexPath(path);
        collectionVw->reloadData();
    } else if (&view == collectionVwAdjust.get()) {
        selectAdjustRow(row);
    } else if (&view == collectionVwRatio.get()) {
        selectRatio(row);
    } else if (&view == collectionVwBorder.get()) {
        selectBorderColor(row);
    } else if (&view == collectionViewLayout.get()) {
        selectLayout(row);
    }
}

std::optional<Size> FreeCollageViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                           ui::IndexPath path) {
    if (auto size = layerStripItemSize(view, path)) return size;
    if (auto size = filterStripItemSize(view)) return size;
    if (&view == collectionViewLayout.get()) {
        auto flow = std::dynamic_pointer_cast<ui::FlowLayout>(view.collectionViewLayout());
        auto inset = flow ? flow->sectionInset() : foundation::EdgeInsets{};
        // Layout cells are squares filling the height between the insets: a strip 100 high with 5
        // above and below gives 90 by 90. The lower limit of 0 keeps a strip not yet laid out from
        // producing a negative size.
        double side = std::max(0.0, view.bounds().height() - inset.top - inset.bottom);
        return Size{side, side};
    }
    if (&view == collectionVwBorder.get() || &view == collectionVwBackgrounds.get()) return Size{50, 70};
    if (&view == collectionVwBackgroundCategory.get()) return Size{90, 50};
    return Size{kStripCellWidth, kStripCellHeight};
}

// The tool strip, the photo actions and the text menu centre their cells:
// max(s, (W - 58 n - s (n - 1)) / 2) on each side.
std::optional<foundation::EdgeInsets> FreeCollageViewController::insetForSection(ui::CollectionView& view,
                                                                               ui::CollectionViewLayout&, int) {
    if (&view != collectionVw.get() && &view != collectionVwAdjust.get() && &view != collectionVwKeyboardMenu.get())
        return std::nullopt;
    // For the tool strip this count includes "Manage". On a width of 375, five cells give (375 -
    // 290 - 32) / 2 = 26.5 on each side; seven need 406 + 48 = 454, the result is negative, and
    // the strip gap of 8 is used instead.
    double n = numberOfItems(view, 0);
    // The parameter `view` hides the method of that name, so this-> is needed to reach the
    // screen's own view and its width.
    double side = std::max(kStripGap, (this->view()->bounds().width() - kStripCellWidth * n - kStripGap * (n - 1)) / 2);
    return foundation::EdgeInsets{0, side, 0, side};
}

std::optional<std::string> FreeCollageViewController::sliderStringForValue(ui::ValueTrackingSlider& slider,
                                                                         double value) {
    // Without a default value the slider's minimum is the reference.
    double reference = slider.defaultValue().value_or(slider.minimumValue());
    return AdjustPanelRows::popUpText(value, reference, slider.minimumValue(), slider.maximumValue());
}

// Also tells layerStripSelect whether a strip belongs to the layers at all. A new layer strip has
// to be counted here, or its taps would be passed on to the other groups.
std::optional<int> FreeCollageViewController::layerStripCount(ui::CollectionView& view) {
    if (auto count = textStripCount(view)) return count;
    if (auto count = stickerStripCount(view)) return count;
    if (&view == collectionVwWatermark.get()) return int(arrayWatermark.size());
    return std::nullopt;
}

// True means that the tap was dealt with, not that something was selected.
bool FreeCollageViewController::layerStripSelect(ui::CollectionView& view, ui::IndexPath path) {
    auto count = layerStripCount(view);
    if (!count) return false;
    // A row outside the strip is swallowed, so that it is not tried against the filter, background
    // and tool strips.
    if (path.item < 0 || path.item >= *count) return true;
    size_t row = size_t(path.item);
    if (textStripSelect(view, row) || stickerStripSelect(view, row)) return true;
    if (&view == collectionVwWatermark.get()) selectWatermark(row);
    return true;
}

std::optional<Size> FreeCollageViewController::layerStripItemSize(ui::CollectionView& view, ui::IndexPath path) {
    if (&view == collectionVwWatermark.get()) return Size{kStripCellWidth, kStripCellHeight};
    if (auto size = stickerStripItemSize(view)) return size;
    // The text strips are asked last and their answer is passed on as it is. No value sends
    // sizeForItem on to its other strips.
    return textStripItemSize(view, path);
}

}  // namespace velta
