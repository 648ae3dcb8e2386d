// The template editor's stickers: the sticker picker and its answer, the
// sticker panel (opacity, size and, for a one-colour sticker, the colour
// strip), the editor's answers to a sticker layer, and the snap guides that
// texts and stickers share.
//
// A picked file that cannot be read gives no layer: it is skipped with a
// log line and the other picks are placed. A picker that closes without a
// pick brings "Save" and "Back" back. Animated picks stay animated; the
// draft copies every picture that is not a pack file into its own folder
// (kit/StickerLayerDraft), so cut-outs and GIFs reopen.

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "kit/LayerTools.h"
#include "kit/ColorPickerViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/NewStickerViewController.h"
#include "kit/PageBar.h"
#include "kit/StickerPlacement.h"
#include "kit/StickerView.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

// The heights follow the layout in buildStickerPanel: the sliders end at 70 + 36 = 106, which fits
// in 150, while the colour strip runs from 112 to 182 and needs the 216 panel. Moving a control
// down means checking these two values as well.
constexpr double kFullColourPanelHeight = 150;
constexpr double kOneColourPanelHeight = 216;
constexpr double kResizeAnimation = 0.2;
constexpr double kPopAnimation = 0.1;
// Sticker size as a share of the template's width, not in points. On a template 400 wide the
// slider runs from 40 to 400.
constexpr double kSizeMinimum = 0.1, kSizeMaximum = 1;

// The picker holds its delegate strongly; this reaches the editor weakly.
class PickedStickers : public StickerViewControllerDelegate {
public:
    explicit PickedStickers(std::weak_ptr<TemplateEditorViewController> editor) : editor_(std::move(editor)) {}
    bool respondsToDidFinishPickingStickersWithArray() const override { return true; }
    bool respondsToDidFinishPickingSticker() const override { return true; }
    void stickerViewControllerDidFinishPickingStickersWithArray(
        const std::vector<std::shared_ptr<StickerClass>>& stickers) override {
        // The weak pointer is locked for the length of the call, so the editor stays alive while
        // it places the stickers. If it has already gone, the answer is dropped.
        if (auto editor = editor_.lock()) editor->stickerViewControllerDidFinishPickingStickersWithArray(stickers);
    }
    void stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& sticker) override {
        if (auto editor = editor_.lock()) editor->stickerViewControllerDidFinishPickingSticker(sticker);
    }
    void stickerViewControllerDidCancel() override {
        if (auto editor = editor_.lock()) editor->stickerPickerClosedWithoutPick();
    }

private:
    std::weak_ptr<TemplateEditorViewController> editor_;
};

// The colour sheet's answer for a sticker tint (used for 1).
class StickerTint : public ColorPickerDelegate {
public:
    explicit StickerTint(std::weak_ptr<TemplateEditorViewController> editor) : editor_(std::move(editor)) {}
    void colorPicked(const Color& color, ColorPickerViewController& sheet) override {
        auto editor = editor_.lock();
        // The sticker is looked up when the colour arrives, not when the sheet opens, so the tint
        // goes to whatever is selected at that moment. An answer for another use, or with no
        // sticker selected, is ignored.
        auto sticker = editor && sheet.usedFor == 1 ? editor->selectedStickerView() : nullptr;
        if (sticker) sticker->setStickerTinitColor(color);
    }

private:
    std::weak_ptr<TemplateEditorViewController> editor_;
};

std::shared_ptr<ui::ValueTrackingSlider> rangeSlider(Rect frame, const std::string& name, double low, double high) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>(frame);
    slider->setAccessibilityLabel(name);
    slider->setContinuous(true);
    slider->setMinimumValue(low);
    slider->setMaximumValue(high);
    return slider;
}

}  // namespace

std::shared_ptr<StickerView> TemplateEditorViewController::selectedStickerView() const {
    // The cast gives null both when nothing is selected and when the selected view is not a
    // StickerView, so callers have to test the result.
    return std::dynamic_pointer_cast<StickerView>(selectedSticker);
}

// ---- Panel

void TemplateEditorViewController::buildStickerPanel() {
    // viewStickerSetup uses the buttons, label and sliders created here without testing them, so
    // this has to run first.
    double width = view()->bounds().width();
    panelFor(viewSticker)->height = kOneColourPanelHeight;
    viewSticker->setFrame({0, 0, width, kOneColourPanelHeight});
    parkPanel(viewSticker);
    // The new Done button takes over kPanelDoneTag below. Removing the old holder first keeps a
    // lookup by that tag from finding two buttons.
    if (auto done = findViewWithTag(kPanelDoneTag, *viewSticker)) done->removeFromSuperview();
    btnCancelSticker = makeBarTitleButton("Cancel", {8, 0, 80, 40});
    btnDoneSticker = makeBarTitleButton("Done", {width - 88, 0, 80, 40});
    btnDoneSticker->setTag(kPanelDoneTag);
    lblStickerOpacity = std::make_shared<ui::Label>(Rect{16, 44, width - 32, 24});
    lblStickerOpacity->setTextColor(Color::whiteColor());
    lblStickerOpacity->setText("Sticker Opacity");
    // The two sliders share one row, one in each half. With a width of 400 the opacity slider
    // spans 30 to 190 and the size slider 210 to 370.
    sliderStickerOpacity = rangeSlider({30, 70, width / 2 - 40, 36}, "Sticker Opacity", 0, 1);
    sliderStickerSize = rangeSlider({width / 2 + 10, 70, width / 2 - 40, 36}, "Sticker Size", kSizeMinimum, kSizeMaximum);
    collectionVwStickerCategory = makeStrip({0, 118, 100, 50}, {90, 50});
    collectionVwStickerCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwSticker = makeStrip({100, 112, width - 100, 70}, {50, 70});
    collectionVwSticker->registerCellClass<FilterCollectionViewCell>("filterCell");
    for (const ui::ViewPtr& v : {ui::ViewPtr(btnCancelSticker), ui::ViewPtr(btnDoneSticker), ui::ViewPtr(lblStickerOpacity),
                                 ui::ViewPtr(sliderStickerOpacity), ui::ViewPtr(sliderStickerSize),
                                 ui::ViewPtr(collectionVwStickerCategory), ui::ViewPtr(collectionVwSticker)})
        viewSticker->addSubview(v);
    // Both buttons share one handler. Slider and tint changes reach the sticker as they are made,
    // so closing the panel has nothing left to apply.
    for (const auto& button : {btnCancelSticker, btnDoneSticker}) onTap(button, &TemplateEditorViewController::doneStickerClick);
    // The editor owns the sliders and the sliders own these callbacks, so a strong capture would
    // form a cycle and keep the editor alive.
    std::weak_ptr<TemplateEditorViewController> weak = self();
    sliderStickerOpacity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderStickerOpacityChanged();
    };
    sliderStickerSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderStickerSizeChanged();
    };
}

void TemplateEditorViewController::viewStickerSetup() {
    arrayStickerCategory.clear();
    selectedStickerCategory = 0;
    // Strip rows count from 0, so -1 matches no cell until showStickerOptionWithIsColor or
    // selectStickerColor sets a real row.
    indexPathSelectedSticker = {0, -1};
    parkPanel(viewSticker);
    auto book = graphics::Font("CircularStd-Book", 17);
    btnDoneSticker->setTitleFont(book);
    btnCancelSticker->setTitleFont(book);
    lblStickerOpacity->setFont(book);
    std::weak_ptr<ui::ValueTrackingSliderDataSource> source =
        std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self());
    for (const auto& slider : {sliderStickerOpacity, sliderStickerSize}) {
        slider->setDataSource(source);
        slider->setDefaultValue(slider->minimumValue());
    }
}

// Here isColor means a picture with its own colours: it gets the label and sliders but no strips.
// False means a one-colour sticker, which also gets the strips and the taller panel. Select the
// sticker before calling this, because the opacity slider is filled from the selection.
void TemplateEditorViewController::showStickerOptionWithIsColor(bool isColor) {
    setTopButtonsHidden(true);
    if (auto sticker = selectedStickerView()) sliderStickerOpacity->setValue(sticker->stickerImageView->alpha());
    collectionVwSticker->setHidden(isColor);
    collectionVwStickerCategory->setHidden(isColor);
    lblStickerOpacity->setHidden(!isColor);
    if (!isColor) {
        arrayStickerCategory = {"COLOR"};
        // Row 0 is the cell that opens the colour sheet, so the strip starts there and not on a
        // palette colour. The index is set before the reloads so that the cells are built from the
        // new state.
        indexPathSelectedSticker = {int(selectedStickerCategory), 0};
        collectionVwStickerCategory->reloadData();
        collectionVwSticker->reloadData();
    }
    double height = isColor ? kFullColourPanelHeight : kOneColourPanelHeight;
    auto* slot = panelFor(viewSticker);
    // A closed panel gets its new height before it is parked and then slides in. An open one stays
    // where it is and is resized below, for example from 150 to 216 when a one-colour sticker is
    // tapped after a full-colour one.
    if (!isPanelOpen(viewSticker)) {
        slot->height = height;
        parkPanel(viewSticker);
        showOptionViewWithAnimation(viewSticker, viewBottom);
        return;
    }
    // An exact comparison of doubles works here because both sides come from the same two
    // constants.
    if (slot->height == height) return;
    slot->height = height;
    ui::animate(kResizeAnimation, [this, slot] { placePanel(*slot); });
}

// This also ends a deletion, once the sticker has popped away. The test for an open panel lets it
// run when the panel is already closed, and the top buttons come back either way.
void TemplateEditorViewController::doneStickerClick() {
    setTopButtonsHidden(false);
    if (auto sticker = selectedStickerView()) sticker->hideStickerOption();
    selectedSticker = nullptr;
    if (isPanelOpen(viewSticker)) hideOptionViewWithAnimation(viewBottom, viewSticker);
}

// ---- Picking

void TemplateEditorViewController::showStickerPicker() {
    setTopButtonsHidden(true);
    auto picker = std::dynamic_pointer_cast<NewStickerViewController>(
        ui::ScreenFactory::instantiate("Sticker", "NewStickerViewController"));
    if (!picker) {
        foundation::logLine("template editor: the sticker picker is not available");
        // The top buttons were hidden at the start of showStickerPicker, so a failed start has to
        // take the same way back as a cancelled pick.
        stickerPickerClosedWithoutPick();
        return;
    }
    picker->setDeletage(std::make_shared<PickedStickers>(self()));
    picker->isGifSupported = true;
    auto nav = std::make_shared<ui::NavigationController>(picker);
    // A clear background together with OverCurrentContext lets the editor show through behind the
    // picker's own content.
    nav->view()->setBackgroundColor(Color::clear());
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    nav->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    if (auto* own = navigationController()) own->present(nav, false);
    else present(nav, false);
}

// Nothing was placed: the buttons the picker hid come back, unless a panel
// that hides them is open.
void TemplateEditorViewController::stickerPickerClosedWithoutPick() {
    for (const auto& panel : {viewSticker, viewKeyboardMenu, viewKeyboard})
        if (isPanelOpen(panel)) return;
    setTopButtonsHidden(false);
}

void TemplateEditorViewController::stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& item) {
    // One pick goes through the list version, so it gets the same checks. A null item is skipped
    // there and ends as a close without a pick.
    stickerViewControllerDidFinishPickingStickersWithArray({item});
}

void TemplateEditorViewController::stickerViewControllerDidFinishPickingStickersWithArray(
    const std::vector<std::shared_ptr<StickerClass>>& items) {
    // Side of the box a new sticker is fitted to: 200 when the idiom is 1, otherwise 100.
    double side = deviceInterfaceIdiom() == 1 ? 200 : 100;
    Rect canvas = viewTemplate->bounds();
    std::shared_ptr<StickerView> last;
    for (const auto& item : items) {
        // An entry without a file is passed over without a log line, unlike a file that cannot be
        // read.
        if (!item || !item->strUrl) continue;
        std::filesystem::path file = *item->strUrl;
        // A missing strColor counts as "1", so such a sticker is treated as full colour and gets
        // no colour strip. Any other value makes it one-colour.
        bool isColour = item->strColor.value_or("1") == "1";
        auto sticker = StickerView::initWithStickerPath(file, isColour, {0, 0, side, side});
        // The view is built first because its loaded picture supplies the size for the frame.
        // Without a picture an empty size is passed, and when no frame comes back the view is
        // dropped before it joins the template or arrayStickers.
        auto frame = pickedStickerFrame(sticker->hasPicture() ? sticker->stickerImage()->size() : Size{}, side);
        if (!frame) {
            foundation::logLine("template editor: skipped a sticker whose picture cannot be read: " + file.string());
            continue;
        }
        sticker->setFrame(*frame);
        sticker->setStickerPath(stickerPathForPickedFile(file));
        sticker->setDelegate(std::static_pointer_cast<StickerViewDelegate>(self()));
        // The lower limit matches the low end of the size slider: 0.1 of a template 400 wide is
        // 40.
        sticker->setMinimumStickerSize(canvas.width() * sliderStickerSize->minimumValue());
        viewTemplate->addSubview(sticker);
        // A newly added subview lies above its siblings, so the front views are put in order again
        // after each sticker.
        manageFrontViewsOfTemplate();
        // The random shift on both axes helps to keep several stickers from one pick from covering
        // each other exactly at the centre.
        sticker->setCenter({canvas.width() / 2 + double(generateRandomNowithRange(10)),
                            canvas.height() / 2 + double(generateRandomNowithRange(10))});
        arrayStickers.push_back(sticker);
        last = sticker;
    }
    // Still null when the list was empty or each entry was skipped. Nothing was placed then, so
    // this counts as a close without a pick.
    if (!last) {
        stickerPickerClosedWithoutPick();
        return;
    }
    // Of several picks the last one becomes selected. The selection has to change before
    // showStickerOptionWithIsColor runs, or the opacity slider would show the previous sticker's
    // value.
    if (auto previous = selectedStickerView(); previous && previous != last) previous->hideStickerOption();
    selectedSticker = last;
    last->showStickerOption();
    showStickerOptionWithIsColor(last->isColorSticker());
}

// ---- Sliders

void TemplateEditorViewController::sliderStickerOpacityChanged() {
    // The alpha goes on the inner picture view, not on the whole sticker.
    // showStickerOptionWithIsColor reads it back from the same view.
    if (auto sticker = selectedStickerView()) sticker->stickerImageView->setAlpha(sliderStickerOpacity->value());
}

void TemplateEditorViewController::sliderStickerSizeChanged() {
    if (auto sticker = selectedStickerView())
        layertools::resizeSticker(*sticker, viewTemplate->bounds().width() * sliderStickerSize->value());
}

void TemplateEditorViewController::stickerPinching(StickerView& sticker) {
    layertools::followStickerPinch(*this, sticker, viewTemplate->bounds().width());
}

// ---- Kind and colour strips

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::stickerStripCell(ui::CollectionView& view,
                                                                                     ui::IndexPath path) {
    return layertools::stickerStripCell(*this, view, path);
}

void TemplateEditorViewController::selectStickerCategory(size_t row) {
    if (row >= arrayStickerCategory.size()) return;
    // The category changes before the reloads, so both strips redraw for the new one. The offset
    // goes back to zero so that the new strip starts at its first cell.
    selectedStickerCategory = row;
    collectionVwSticker->setContentOffset({0, 0});
    collectionVwStickerCategory->reloadData();
    collectionVwSticker->reloadData();
}

void TemplateEditorViewController::selectStickerColor(size_t row) {
    auto palette = AppDelegate::shared()->getAllColor();
    // Row 0 opens the colour sheet and the palette starts at row 1, so a row equal to the palette
    // size is still valid. With 12 colours, row 12 uses palette[11] and row 13 is ignored.
    if (row > palette.size()) return;
    indexPathSelectedSticker = {int(selectedStickerCategory), int(row)};
    if (row == 0) {
        // The 1 is the use that StickerTint checks for. The tint is set later, when the sheet
        // answers, so the sticker keeps its present colour until then.
        ColorPickerViewController::showColorPicker(std::make_shared<StickerTint>(self()), 1,
                                                   AppDelegate::shared()->tabBarController);
    } else if (auto sticker = selectedStickerView()) {
        sticker->setStickerTinitColor(palette[row - 1]);
    }
    collectionVwSticker->reloadData();
}

// ---- Select, delete, duplicate

void TemplateEditorViewController::stickerTapped(StickerView& tapped) {
    // shared_from_this needs a sticker that a shared pointer already owns; it throws for one that
    // is not.
    auto sticker = std::static_pointer_cast<StickerView>(tapped.shared_from_this());
    if (auto previous = selectedStickerView(); previous && previous != sticker) previous->hideStickerOption();
    // The selection is empty while hideAllOption runs, so closing the other panels cannot act on
    // the tapped sticker through selectedSticker. It is set again before the panel opens, which
    // reads the opacity from it.
    selectedSticker = nullptr;
    hideAllOption();
    selectedSticker = sticker;
    raiseLayer(sticker);
    showStickerOptionWithIsColor(sticker->isColorSticker());
}

void TemplateEditorViewController::stickerDeleting(StickerView&) {
    // The deletion works on the selected sticker, not on the one passed in, and does nothing
    // without a selection.
    auto sticker = selectedStickerView();
    if (!sticker) return;
    // The sticker leaves the list at once, while its view is still animating. The callback's own
    // pointer keeps the view alive until the animation ends.
    std::erase(arrayStickers, ui::ViewPtr(sticker));
    sticker->hideStickerOption();
    std::weak_ptr<TemplateEditorViewController> weak = self();
    layertools::popAway(sticker, [weak, sticker] {
        auto me = weak.lock();
        // Another sticker may have been selected during the animation. The panel then belongs to
        // that one and has to stay open.
        if (me && me->selectedSticker == sticker) me->doneStickerClick();
    });
}

void TemplateEditorViewController::stickerDuplicating(StickerView&) {
    auto source = selectedStickerView();
    if (!source) return;
    // The controls are hidden before the copy is taken. The copy then becomes the selection, so
    // the sliders and the colour strip act on it from here on.
    source->hideStickerOption();
    auto copy = source->getDuplicateSticker();
    selectedSticker = copy;
    copy->showStickerOption();
    addDuplicateLayer(copy);
}

// ---- Guides while a text or sticker moves

void TemplateEditorViewController::layerMovementStarted() { gridView->setHidden(false); }

void TemplateEditorViewController::layerMovementEnded() {
    // The start of a move shows just the grid, and the two lines come and go through
    // showAlignmentLine. Hiding all three here clears a line that was still showing when the
    // finger lifted.
    for (const auto& v : {viewAlignHorizontal, viewAlignVerticle, gridView}) v->setHidden(true);
}

void TemplateEditorViewController::showAlignmentLine(const ui::ViewPtr& line, bool shown) {
    if (!shown) {
        line->setHidden(true);
        return;
    }
    manageFrontViewsOfTemplate();
    // The feedback fires just on the change from hidden to shown, so repeated calls while the
    // layer stays aligned do not repeat it. The test has to come before the line is made visible.
    if (line->isHidden()) AppDelegate::shared()->haptikFeedback();
    line->setHidden(false);
}

}  // namespace velta
