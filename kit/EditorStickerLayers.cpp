/*
 * Handles the stickers of an editor's canvas from picking to deletion. Picked files become
 * StickerViews on the canvas and in `arrayStickers`, and the last one placed becomes
 * `selectedSticker`, which the sliders and the colour strip act on. The panel has two forms:
 * slider titles for a full-colour sticker, colour strips for a one-colour sticker.
 * buildStickerPanel must run before viewStickerSetup and the other operations that touch the
 * panel, since it creates the views they use.
 */
#include "kit/EditorStickerLayers.h"

#include <algorithm>
#include <tuple>

#include "app/AppDelegate.h"
#include "kit/ColorPickerViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/LayerTools.h"
#include "kit/NewStickerViewController.h"
#include "kit/StickerPlacement.h"
#include "kit/StickerView.h"
#include "model/StickerClass.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

constexpr double kFullColourPanelHeight = 150;
// The one-colour form is taller because its strips sit under the sliders: the colour strip ends at
// 106 + 70 = 176, below the edge of a 150-point panel.
constexpr double kOneColourPanelHeight = 216;
// Fractions of the canvas width: on a canvas 400 wide the slider runs from 40 to 400 points.
constexpr double kSizeMinimum = 0.1, kSizeMaximum = 1;

// The picker holds its delegate strongly; this reaches the tools weakly.
class PickedStickers : public StickerViewControllerDelegate {
public:
    explicit PickedStickers(std::weak_ptr<EditorStickerLayers> tools) : tools_(std::move(tools)) {}
    bool respondsToDidFinishPickingStickersWithArray() const override { return true; }
    bool respondsToDidFinishPickingSticker() const override { return true; }
    void stickerViewControllerDidFinishPickingStickersWithArray(
        const std::vector<std::shared_ptr<StickerClass>>& stickers) override {
        if (auto tools = tools_.lock()) tools->stickerViewControllerDidFinishPickingStickersWithArray(stickers);
    }
    void stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& sticker) override {
        if (auto tools = tools_.lock()) tools->stickerViewControllerDidFinishPickingSticker(sticker);
    }
    void stickerViewControllerDidCancel() override {
        if (auto tools = tools_.lock()) tools->stickerPickerClosedWithoutPick();
    }

private:
    std::weak_ptr<EditorStickerLayers> tools_;
};

// The colour sheet's answer for a sticker tint (used for 1).
class StickerTint : public ColorPickerDelegate {
public:
    explicit StickerTint(std::weak_ptr<EditorLayers> layers) : layers_(std::move(layers)) {}
    void colorPicked(const graphics::Color& color, ColorPickerViewController& sheet) override {
        auto layers = layers_.lock();
        // Looked up when the colour arrives, so the tint goes to the sticker selected at that
        // moment. An answer for another use, a closed editor or no selection changes nothing.
        auto sticker = layers && sheet.usedFor == 1 ? layers->selectedStickerView() : nullptr;
        if (sticker) sticker->setStickerTinitColor(color);
    }

private:
    std::weak_ptr<EditorLayers> layers_;
};

}  // namespace

// ---- Panel

void EditorStickerLayers::buildStickerPanel() {
    auto& host = layers();
    viewSticker = host.newLayerPanel(kOneColourPanelHeight, "Sticker");
    double width = viewSticker->bounds().width();
    // The buttons and sliders store closures made from this pointer and are themselves held by
    // this object, so a strong pointer here would form a cycle.
    std::weak_ptr<EditorStickerLayers> weak = host.sharedOf(this);
    std::tie(btnCancelSticker, btnDoneSticker) = host.addCancelAndDone(viewSticker, [weak] {
        if (auto me = weak.lock()) me->doneStickerClick();
    });
    // Each of the two sliders side by side has its title over it, so they
    // do not read as one slider with two thumbs.
    lblStickerOpacity = std::make_shared<ui::Label>(foundation::Rect{30, 44, width / 2 - 40, 24});
    lblStickerOpacity->setTextColor(graphics::Color::whiteColor());
    lblStickerOpacity->setText("Sticker Opacity");
    lblStickerSize = std::make_shared<ui::Label>(foundation::Rect{width / 2 + 10, 44, width / 2 - 40, 24});
    lblStickerSize->setTextColor(graphics::Color::whiteColor());
    lblStickerSize->setText("Sticker Size");
    sliderStickerOpacity = layertools::rangeSlider({30, 70, width / 2 - 40, 36}, "Sticker Opacity", 0, 1);
    sliderStickerSize =
        layertools::rangeSlider({width / 2 + 10, 70, width / 2 - 40, 36}, "Sticker Size", kSizeMinimum, kSizeMaximum);
    collectionVwStickerCategory = host.makeLayerStrip({0, 112, 100, 50}, {90, 50});
    collectionVwStickerCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwSticker = host.makeLayerStrip({100, 106, width - 100, 70}, {50, 70});
    collectionVwSticker->registerCellClass<FilterCollectionViewCell>("filterCell");
    for (const ui::ViewPtr& v : {ui::ViewPtr(lblStickerOpacity), ui::ViewPtr(lblStickerSize),
                                 ui::ViewPtr(sliderStickerOpacity),
                                 ui::ViewPtr(sliderStickerSize), ui::ViewPtr(collectionVwStickerCategory),
                                 ui::ViewPtr(collectionVwSticker)})
        viewSticker->addSubview(v);
    sliderStickerOpacity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderStickerOpacityChanged();
    };
    sliderStickerSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderStickerSizeChanged();
    };
}

void EditorStickerLayers::viewStickerSetup() {
    arrayStickerCategory.clear();
    selectedStickerCategory = 0;
    // Row -1 is no row of the strip, so no colour counts as chosen until the panel opens for a
    // one-colour sticker.
    indexPathSelectedSticker = {0, -1};
    layers().parkLayerPanel(viewSticker);
    auto book = graphics::Font("CircularStd-Book", 17);
    btnDoneSticker->setTitleFont(book);
    btnCancelSticker->setTitleFont(book);
    lblStickerOpacity->setFont(book);
    lblStickerOpacity->setText("Sticker Opacity");
    lblStickerSize->setFont(book);
    auto source = layers().sliderSource();
    for (const auto& slider : {sliderStickerOpacity, sliderStickerSize}) {
        slider->setDataSource(source);
        slider->setDefaultValue(slider->minimumValue());
    }
}

void EditorStickerLayers::showStickerOptionWithIsColor(bool isColor) {
    auto& host = layers();
    host.showToolTitle("Sticker");
    host.setLayerBarHidden(true);
    // The slider takes the opacity of the selected sticker, which is why callers set
    // `selectedSticker` before this call; without a selection it keeps its old value.
    if (auto sticker = host.selectedStickerView()) sliderStickerOpacity->setValue(sticker->stickerImageView->alpha());
    collectionVwSticker->setHidden(isColor);
    collectionVwStickerCategory->setHidden(isColor);
    lblStickerOpacity->setHidden(!isColor);
    lblStickerSize->setHidden(!isColor);
    if (!isColor) {
        arrayStickerCategory = {"COLOR"};
        // Row 0 is the colour sheet's, so a palette colour chosen for the previous sticker is not
        // carried over as the choice for this one.
        indexPathSelectedSticker = {int(selectedStickerCategory), 0};
        collectionVwStickerCategory->reloadData();
        collectionVwSticker->reloadData();
    }
    openStickerPanel(isColor ? kFullColourPanelHeight : kOneColourPanelHeight);
}

void EditorStickerLayers::openStickerPanel(double height) {
    auto& host = layers();
    // Read before the resize. A panel that is already open only changes height; a parked one takes
    // the height at once and then slides in.
    bool open = host.isLayerPanelOpen(viewSticker);
    host.resizeLayerPanel(viewSticker, height);
    if (!open) host.showOptionViewWithAnimation(viewSticker, host.layerToolMenu());
}

void EditorStickerLayers::doneStickerClick() {
    auto& host = layers();
    host.setLayerBarHidden(false);
    // The handles are hidden while the selection still names the sticker; after the reset on the
    // next line there would be nothing to reach them by.
    if (auto sticker = host.selectedStickerView()) sticker->hideStickerOption();
    host.selectedSticker = nullptr;
    host.showToolTitle("Edit");
    if (host.isLayerPanelOpen(viewSticker)) host.hideOptionViewWithAnimation(host.layerToolMenu(), viewSticker);
}

// ---- Picking

void EditorStickerLayers::showStickerPicker() {
    auto& host = layers();
    host.setLayerBarHidden(host.layerPolicy.barHiddenWhilePicking);
    auto picker = std::dynamic_pointer_cast<NewStickerViewController>(
        ui::ScreenFactory::instantiate("Sticker", "NewStickerViewController"));
    if (!picker) {
        host.logLayerLine("the sticker picker is not available");
        // The bar may have been hidden above, so a picker that fails to load must bring it back
        // just as a cancelled one does.
        stickerPickerClosedWithoutPick();
        return;
    }
    picker->setDeletage(std::make_shared<PickedStickers>(host.sharedOf(this)));
    picker->isSingleSelection = false;
    picker->isGifSupported = host.layerPolicy.animatedStickers;
    auto nav = std::make_shared<ui::NavigationController>(picker);
    nav->view()->setBackgroundColor(graphics::Color::clear());
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    nav->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    presentPicker(nav);
}

void EditorStickerLayers::presentPicker(const ui::ViewControllerPtr& nav) {
    auto editor = layers().layerController();
    // An editor outside a navigation controller gets null here and presents the picker itself,
    // even when the policy asks for navigation.
    auto* own = layers().layerPolicy.pickerFromNavigation ? editor->navigationController() : nullptr;
    if (own) own->present(nav, false);
    else editor->present(nav, false);
}

// Nothing was placed: the buttons the picker hid come back, unless a panel
// that hides them is open.
void EditorStickerLayers::stickerPickerClosedWithoutPick() {
    auto& host = layers();
    if (host.layerPolicy.barHiddenWhilePicking && !host.anyLayerPanelOpen()) host.setLayerBarHidden(false);
}

void EditorStickerLayers::stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& item) {
    stickerViewControllerDidFinishPickingStickersWithArray({item});
}

void EditorStickerLayers::stickerViewControllerDidFinishPickingStickersWithArray(
    const std::vector<std::shared_ptr<StickerClass>>& items) {
    auto& host = layers();
    double side = host.isTablet() ? 200 : 100;
    std::shared_ptr<StickerView> last;
    bool lastIsColour = false;
    // Items without a file or with an unreadable picture are skipped and the rest still go in.
    // From files A, B and C with C unreadable, A and B are placed, B becomes the selection and the
    // panel opens in B's form.
    for (const auto& item : items) {
        auto sticker = item && item->strUrl ? placePickedSticker(*item, side) : nullptr;
        if (!sticker) continue;
        last = sticker;
        lastIsColour = sticker->isColorSticker();
    }
    if (!last) {
        stickerPickerClosedWithoutPick();
        return;
    }
    if (auto previous = host.selectedStickerView(); previous && previous != last) previous->hideStickerOption();
    host.selectedSticker = last;
    last->showStickerOption();
    showStickerOptionWithIsColor(lastIsColour);
}

// One picked file as a layer near the canvas's centre; none when its
// picture cannot be read.
std::shared_ptr<StickerView> EditorStickerLayers::placePickedSticker(const StickerClass& item, double side) {
    auto& host = layers();
    std::filesystem::path file = *item.strUrl;
    // A record without a colour value counts as full colour; only a value other than "1" makes a
    // one-colour sticker, the kind whose panel offers tints.
    bool isColour = item.strColor.value_or("1") == "1";
    auto sticker = StickerView::initWithStickerPath(file, isColour, {0, 0, side, side});
    // An unreadable picture goes in as an empty size. When no frame comes back, the sticker is
    // dropped before it reaches the canvas or the list.
    auto frame = pickedStickerFrame(sticker->hasPicture() ? sticker->stickerImage()->size() : foundation::Size{}, side);
    if (!frame) {
        host.logLayerLine("skipped a sticker whose picture cannot be read: " + file.string());
        return nullptr;
    }
    foundation::Rect canvas = host.layerCanvas().bounds();
    sticker->setFrame(*frame);
    sticker->setStickerPath(stickerPathForPickedFile(file));
    sticker->setDelegate(host.sharedOf<StickerViewDelegate>(this));
    // Uses the size slider's minimum, so a canvas 400 wide gives 400 x 0.1 = 40 points. It is
    // worked out once, from the canvas's width at the time of placing.
    sticker->setMinimumStickerSize(canvas.width() * sliderStickerSize->minimumValue());
    host.layerCanvas().addSubview(sticker);
    host.raiseFrontViews();
    // The random shift makes it unlikely that stickers placed by the same pick lie exactly on one
    // another.
    double dx = double(generateRandomNowithRange(10)), dy = double(generateRandomNowithRange(10));
    sticker->setCenter({canvas.width() / 2 + dx, canvas.height() / 2 + dy});
    host.arrayStickers.push_back(sticker);
    return sticker;
}

// ---- Sliders

void EditorStickerLayers::sliderStickerOpacityChanged() {
    if (auto sticker = layers().selectedStickerView())
        sticker->stickerImageView->setAlpha(sliderStickerOpacity->value());
}

void EditorStickerLayers::sliderStickerSizeChanged() {
    // The slider's value is a share of the canvas width: 0.5 on a canvas 400 wide asks for 200
    // points. stickerPinching does the reverse division.
    if (auto sticker = layers().selectedStickerView())
        layertools::resizeSticker(*sticker, layers().layerCanvas().bounds().width() * sliderStickerSize->value());
}

// The size slider follows a pinch of the selected sticker.
void EditorStickerLayers::stickerPinching(StickerView& sticker) {
    double width = layers().layerCanvas().bounds().width();
    // A pinch on another sticker must not move the slider, and a canvas not yet laid out has no
    // width to divide by.
    if (layers().selectedSticker.get() != &sticker || width <= 0) return;
    sliderStickerSize->setValue(sticker.bounds().width() / width);
}

// ---- Kind and colour strips

std::optional<int> EditorStickerLayers::stickerStripCount(const ui::CollectionView& view) const {
    if (&view == collectionVwStickerCategory.get()) return int(arrayStickerCategory.size());
    // One more than the palette, for the colour sheet's row: 12 colours give 13 rows, 0 to 12.
    if (&view == collectionVwSticker.get()) return int(AppDelegate::shared()->getAllColor().size() + 1);
    return std::nullopt;
}

std::shared_ptr<ui::CollectionViewCell> EditorStickerLayers::stickerStripCell(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    // Null tells the editor that the strip is neither of these two, so it can answer for its other
    // strips itself.
    if (!stickerStripCount(view)) return nullptr;
    return layertools::stickerStripCell(*this, view, path);
}

bool EditorStickerLayers::stickerStripSelect(const ui::CollectionView& view, size_t row) {
    if (&view == collectionVwStickerCategory.get()) selectStickerCategory(row);
    else if (&view == collectionVwSticker.get()) selectStickerColor(row);
    else return false;
    return true;
}

std::optional<foundation::Size> EditorStickerLayers::stickerStripItemSize(const ui::CollectionView& view) const {
    if (&view == collectionVwSticker.get()) return foundation::Size{50, 70};
    if (&view == collectionVwStickerCategory.get()) return foundation::Size{90, 50};
    return std::nullopt;
}

void EditorStickerLayers::selectStickerCategory(size_t row) {
    if (row >= arrayStickerCategory.size()) return;
    selectedStickerCategory = row;
    collectionVwSticker->setContentOffset({0, 0});
    collectionVwStickerCategory->reloadData();
    collectionVwSticker->reloadData();
}

// Row 0 opens the colour sheet; row n tints with palette colour n - 1.
void EditorStickerLayers::selectStickerColor(size_t row) {
    auto& host = layers();
    auto palette = AppDelegate::shared()->getAllColor();
    // Equal is allowed because row 0 is extra: with 12 colours, row 12 is the last and reads
    // palette[11].
    if (row > palette.size()) return;
    indexPathSelectedSticker = {int(selectedStickerCategory), int(row)};
    if (row == 0) {
        ColorPickerViewController::showColorPicker(std::make_shared<StickerTint>(host.sharedOf(&host)), 1,
                                                   AppDelegate::shared()->tabBarController);
        // The sheet only opens here and its colour comes later through StickerTint. Without the
        // policy flag the strip is left as drawn until its next reload.
        if (!host.layerPolicy.reloadAfterColourSheet) return;
    } else if (auto sticker = host.selectedStickerView()) {
        sticker->setStickerTinitColor(palette[row - 1]);
    }
    collectionVwSticker->reloadData();
}

// ---- Select, delete, duplicate

void EditorStickerLayers::stickerTapped(StickerView& tapped) {
    auto& host = layers();
    auto sticker = std::static_pointer_cast<StickerView>(tapped.shared_from_this());
    if (auto previous = host.selectedStickerView(); previous && previous != sticker) previous->hideStickerOption();
    // hideAllOption ends the selection, so the tapped sticker is recorded only after it; set
    // earlier, it could be lost and the panel would open with nothing to act on.
    host.selectedSticker = nullptr;
    host.hideAllOption();
    host.selectedSticker = sticker;
    sticker->showStickerOption();
    host.raiseLayer(sticker);
    showStickerOptionWithIsColor(sticker->isColorSticker());
}

void EditorStickerLayers::stickerDeleting(StickerView&) {
    auto& host = layers();
    auto sticker = host.selectedStickerView();
    if (!sticker) return;
    // Off the list at once, while the view stays on the canvas for the animation; code that walks
    // `arrayStickers` meanwhile no longer meets it.
    std::erase(host.arrayStickers, ui::ViewPtr(sticker));
    sticker->hideStickerOption();
    std::weak_ptr<EditorStickerLayers> weak = host.sharedOf(this);
    layertools::popAway(sticker, [weak, sticker] {
        auto me = weak.lock();
        // If another sticker was selected during the animation, the panel now belongs to that one
        // and stays open.
        if (me && me->layers().selectedSticker == sticker) me->doneStickerClick();
    });
}

void EditorStickerLayers::stickerDuplicating(StickerView&) {
    auto& host = layers();
    auto source = host.selectedStickerView();
    if (!source) return;
    source->hideStickerOption();
    auto copy = source->getDuplicateSticker();
    // The copy becomes the selection without reopening the panel, so the sliders and the colour
    // strip act on it from here on.
    host.selectedSticker = copy;
    copy->showStickerOption();
    host.addDuplicateLayer(copy);
}

}  // namespace velta
