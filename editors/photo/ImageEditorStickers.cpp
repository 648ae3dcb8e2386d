// The photo editor's sticker layers: the picker and its answer, the
// sticker panel (opacity, size, colour), the editor's answers to a sticker
// layer, and the cut-out creator's entry and answer.
//
// A picked file that cannot be read (or reads as an empty picture) gives
// no layer: it is skipped with a log line and the other picks are placed.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "editors/photo/ImageEditorViewController.h"
#include "kit/GridView.h"
#include "editors/photo/PhotoCanvasRatio.h"
#include "kit/LayerTools.h"
#include "kit/ColorPickerViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/NewStickerViewController.h"
#include "kit/StickerPlacement.h"
#include "kit/StickerView.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "kit/StickerCreatorCallback.h"
#include "tools/effects/StickerCreatorOpening.h"
#include "tools/effects/StickerCreatorViewController.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

constexpr double kFullColourPanelHeight = 150;
constexpr double kOneColourPanelHeight = 216;
constexpr double kPopAnimation = 0.1;
constexpr double kSettleAnimation = 0.2;
constexpr double kSizeMinimum = 0.1, kSizeMaximum = 1;

// The picker answers with this editor's weak reference, so the sheet does
// not keep the editor alive.
class PickedStickers : public StickerViewControllerDelegate {
public:
    explicit PickedStickers(std::weak_ptr<ImageEditorViewController> editor) : editor_(std::move(editor)) {}
    bool respondsToDidFinishPickingStickersWithArray() const override { return true; }
    void stickerViewControllerDidFinishPickingStickersWithArray(
        const std::vector<std::shared_ptr<StickerClass>>& stickers) override {
        if (auto editor = editor_.lock()) editor->stickerViewControllerDidFinishPickingStickersWithArray(stickers);
    }

private:
    std::weak_ptr<ImageEditorViewController> editor_;
};

}  // namespace

std::shared_ptr<StickerView> ImageEditorViewController::selectedStickerView() const {
    return std::dynamic_pointer_cast<StickerView>(selectedSticker);
}

// ---- Panel

void ImageEditorViewController::buildStickerPanel() {
    double width = view()->bounds().width();
    viewSticker = std::make_shared<ui::View>(Rect{0, 0, width, kOneColourPanelHeight});
    viewSticker->setBackgroundColor(Color::rgba(0.08, 0.08, 0.09, 1));
    btnCancelSticker = makeTitleButton("Cancel", {8, 0, 80, 40});
    btnDoneSticker = makeTitleButton("Done", {width - 88, 0, 80, 40});
    lblStickerOpacity = std::make_shared<ui::Label>(Rect{16, 44, width - 32, 24});
    lblStickerOpacity->setTextColor(Color::whiteColor());
    sliderStickerOpacity = rangeSlider({30, 70, width / 2 - 40, 36}, "Sticker Opacity", 0, 1);
    sliderStickerSize = rangeSlider({width / 2 + 10, 70, width / 2 - 40, 36}, "Sticker Size", kSizeMinimum, kSizeMaximum);
    collectionVwStickerCategory = makeStrip({0, 112, 100, 50}, {90, 50});
    collectionVwStickerCategory->registerCellClass<FilterCollectionViewCell>("filterCategoryCell");
    collectionVwSticker = makeStrip({100, 106, width - 100, 70}, {50, 70});
    collectionVwSticker->registerCellClass<FilterCollectionViewCell>("filterCell");
    for (const ui::ViewPtr& v : {ui::ViewPtr(btnCancelSticker), ui::ViewPtr(btnDoneSticker), ui::ViewPtr(lblStickerOpacity),
                                 ui::ViewPtr(sliderStickerOpacity), ui::ViewPtr(sliderStickerSize),
                                 ui::ViewPtr(collectionVwStickerCategory), ui::ViewPtr(collectionVwSticker)})
        viewSticker->addSubview(v);
    view()->addSubview(viewSticker);
    panels_.push_back({viewSticker, kOneColourPanelHeight, 0});
    panels_.back().bottom = hiddenBottom(panels_.back());  // parked below the screen
    for (const auto& button : {btnCancelSticker, btnDoneSticker}) onTap(button, &ImageEditorViewController::doneStickerClick);
    std::weak_ptr<ImageEditorViewController> weak = self();
    sliderStickerOpacity->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderStickerOpacityChanged();
    };
    sliderStickerSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderStickerSizeChanged();
    };
}

void ImageEditorViewController::setPanelHeight(const ui::ViewPtr& panel, double height) {
    auto* slot = panelFor(panel);
    if (!slot || slot->height == height) return;
    bool shown = slot->bottom == 0;
    slot->height = height;
    if (!shown) slot->bottom = hiddenBottom(*slot);
    if (!shown) {
        placePanel(*slot);
        return;
    }
    ui::animate(kSettleAnimation, [this, slot] { placePanel(*slot); });
}

void ImageEditorViewController::viewStickerSetup() {
    adoptStrips({collectionVwStickerCategory, collectionVwSticker});
    arrayStickerCategory.clear();
    selectedStickerCategory = 0;
    indexPathSelectedSticker = {0, -1};
    auto book = graphics::Font("CircularStd-Book", 17);
    btnDoneSticker->setTitleFont(book);
    btnCancelSticker->setTitleFont(book);
    lblStickerOpacity->setFont(book);
    lblStickerOpacity->setText("Sticker Opacity");
    std::weak_ptr<ui::ValueTrackingSliderDataSource> source =
        std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self());
    for (const auto& slider : {sliderStickerOpacity, sliderStickerSize}) {
        slider->setDataSource(source);
        slider->setDefaultValue(slider->minimumValue());
    }
}

// ---- Picking

void ImageEditorViewController::showStickerPicker() {
    btnSave->setHidden(false);
    setTitleBarButtonsHidden(false);
    auto picker = std::dynamic_pointer_cast<NewStickerViewController>(
        ui::ScreenFactory::instantiate("Sticker", "NewStickerViewController"));
    if (!picker) {
        foundation::logLine("photo editor: the sticker picker is not available");
        return;
    }
    picker->setDeletage(std::make_shared<PickedStickers>(self()));
    picker->isSingleSelection = false;
    picker->isGifSupported = false;
    auto nav = std::make_shared<ui::NavigationController>(picker);
    nav->view()->setBackgroundColor(Color::clear());
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    nav->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    present(nav, false);
}

void ImageEditorViewController::stickerViewControllerDidFinishPickingStickersWithArray(
    const std::vector<std::shared_ptr<StickerClass>>& items) {
    double side = foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet ? 200 : 100;
    Rect canvas = viewMain->bounds();
    std::shared_ptr<StickerView> last;
    bool lastIsColour = false;
    for (const auto& item : items) {
        if (!item || !item->strUrl) continue;
        fs::path file = *item->strUrl;
        bool isColour = item->strColor.value_or("1") == "1";
        auto sticker = StickerView::initWithStickerPath(file, isColour, {0, 0, side, side});
        auto frame = pickedStickerFrame(sticker->hasPicture() ? sticker->stickerImage()->size() : Size{}, side);
        if (!frame) {
            foundation::logLine("photo editor: skipped a sticker whose picture cannot be read: " + file.string());
            continue;
        }
        sticker->setFrame(*frame);
        sticker->setStickerPath(stickerPathForPickedFile(file));
        sticker->setDelegate(std::static_pointer_cast<StickerViewDelegate>(self()));
        sticker->setMinimumStickerSize(canvas.width() * sliderStickerSize->minimumValue());
        viewMain->addSubview(sticker);
        manageFrontViewsOfMainView();
        double dx = double(generateRandomNowithRange(10)), dy = double(generateRandomNowithRange(10));
        sticker->setCenter({canvas.width() / 2 + dx, canvas.height() / 2 + dy});
        arrayStickers.push_back(sticker);
        last = sticker;
        lastIsColour = isColour;
    }
    if (!last) return;
    if (auto previous = selectedStickerView(); previous && previous != last) previous->hideStickerOption();
    selectedSticker = last;
    last->showStickerOption();
    showStickerOptionWithIsColor(lastIsColour);
}

void ImageEditorViewController::showStickerOptionWithIsColor(bool isColor) {
    changeTitleTo("Sticker");
    btnSave->setHidden(true);
    setTitleBarButtonsHidden(true);
    if (auto sticker = selectedStickerView()) sliderStickerOpacity->setValue(sticker->stickerImageView->alpha());
    collectionVwSticker->setHidden(isColor);
    collectionVwStickerCategory->setHidden(isColor);
    lblStickerOpacity->setHidden(!isColor);
    if (!isColor) {
        arrayStickerCategory = {"COLOR"};
        indexPathSelectedSticker = {int(selectedStickerCategory), 0};
        collectionVwStickerCategory->reloadData();
        collectionVwSticker->reloadData();
    }
    double height = isColor ? kFullColourPanelHeight : kOneColourPanelHeight;
    if (!isPanelShown(viewSticker)) {
        if (auto* slot = panelFor(viewSticker)) {
            slot->height = height;
            slot->bottom = hiddenBottom(*slot);
        }
        showOptionViewWithAnimation(viewSticker, viewBottom);
    } else {
        setPanelHeight(viewSticker, height);
    }
}

// ---- Sliders

void ImageEditorViewController::sliderStickerOpacityChanged() {
    if (auto sticker = selectedStickerView()) sticker->stickerImageView->setAlpha(sliderStickerOpacity->value());
}

void ImageEditorViewController::sliderStickerSizeChanged() {
    if (auto sticker = selectedStickerView())
        layertools::resizeSticker(*sticker, viewMain->bounds().width() * sliderStickerSize->value());
}

void ImageEditorViewController::stickerPinching(StickerView& sticker) {
    layertools::followStickerPinch(*this, sticker, viewMain->bounds().width());
}

// ---- Colour strip

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::stickerStripCell(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    return layertools::stickerStripCell(*this, view, path);
}

void ImageEditorViewController::selectStickerColor(size_t row) {
    indexPathSelectedSticker = {int(selectedStickerCategory), int(row)};
    if (row == 0) {
        auto delegate = std::static_pointer_cast<ColorPickerDelegate>(self());
        ColorPickerViewController::showColorPicker(delegate, 1, AppDelegate::shared()->tabBarController);
        return;
    }
    auto palette = AppDelegate::shared()->getAllColor();
    if (row - 1 >= palette.size()) return;
    if (auto sticker = selectedStickerView()) sticker->setStickerTinitColor(palette[row - 1]);
    collectionVwSticker->reloadData();
}

void ImageEditorViewController::colorPicked(const graphics::Color& color, ColorPickerViewController&) {
    if (auto sticker = selectedStickerView()) sticker->setStickerTinitColor(color);
}

// ---- Done, select, delete, duplicate

void ImageEditorViewController::doneStickerClick() {
    btnSave->setHidden(false);
    setTitleBarButtonsHidden(false);
    if (auto sticker = selectedStickerView()) sticker->hideStickerOption();
    selectedSticker = nullptr;
    changeTitleTo("Edit");
    if (isPanelShown(viewSticker)) hideOptionViewWithAnimation(viewBottom, viewSticker);
}

void ImageEditorViewController::stickerTapped(StickerView& tapped) {
    auto sticker = std::static_pointer_cast<StickerView>(tapped.shared_from_this());
    if (auto previous = selectedStickerView(); previous && previous != sticker) previous->hideStickerOption();
    selectedSticker = nullptr;
    hideAllOption();
    selectedSticker = sticker;
    sticker->showStickerOption();
    raiseLayer(sticker);
    showStickerOptionWithIsColor(sticker->isColorSticker());
}

void ImageEditorViewController::stickerDeleting(StickerView&) {
    auto sticker = selectedStickerView();
    if (!sticker) return;
    std::erase(arrayStickers, ui::ViewPtr(sticker));
    sticker->hideStickerOption();
    std::weak_ptr<ImageEditorViewController> weak = self();
    layertools::popAway(sticker, [weak, sticker] {
        auto me = weak.lock();
        if (me && me->selectedSticker == sticker) me->doneStickerClick();
    });
}

void ImageEditorViewController::stickerDuplicating(StickerView&) {
    auto source = selectedStickerView();
    if (!source) return;
    source->hideStickerOption();
    auto copy = source->getDuplicateSticker();
    selectedSticker = copy;
    copy->showStickerOption();
    addDuplicateLayer(copy);
}

// ---- Alignment guides while a layer moves

void ImageEditorViewController::layerMovementStarted() { gridView->setHidden(false); }

void ImageEditorViewController::layerMovementEnded() {
    for (const ui::ViewPtr& v : {viewAlignHorizontal, viewAlignVerticle, ui::ViewPtr(gridView)}) v->setHidden(true);
}

void ImageEditorViewController::showAlignmentLine(const ui::ViewPtr& line, bool shown) {
    if (!shown) {
        line->setHidden(true);
        return;
    }
    manageFrontViewsOfMainView();
    if (line->isHidden()) AppDelegate::shared()->haptikFeedback();
    line->setHidden(false);
}

// ---- Cut-out creator

void ImageEditorViewController::showStickerCreator() {
    std::weak_ptr<ImageEditorViewController> weak = self();
    auto receiver = std::make_shared<StickerCreatorCallback>([weak](const graphics::ImagePtr& sticker, ui::ViewController&) {
        if (auto editor = weak.lock()) editor->stickerCreatedFromImage(sticker);
    });
    auto creator = StickerCreatorOpening::makeCreator(image, receiver);
    if (!creator) {
        foundation::logLine("photo editor: the cut-out creator is not available");
        return;
    }
    creator->saveAutomatically = true;
    if (auto* nav = navigationController()) nav->pushViewController(creator, true);
}

// The cut-out replaces the photo, shown unfiltered until the next edit.
void ImageEditorViewController::stickerCreatedFromImage(const graphics::ImagePtr& cutOut) {
    if (!cutOut || cutOut->pixelWidth() <= 0 || cutOut->pixelHeight() <= 0) return;
    image = cutOut;
    mainImage = cutOut->copy();
    subImage = cutOut->copy();
    mainImageSize = PhotoCanvasRatio::fitted(subImage->size(), viewMain->bounds().size);
    mainImageView->setTransform(foundation::AffineTransform::identity());
    mainImageView->setBounds({0, 0, mainImageSize.width, mainImageSize.height});
    mainImageView->setCenter({viewMain->bounds().midX(), viewMain->bounds().midY()});
    mainImageView->setImage(mainImage);
    mainImageView->setClipsToBounds(true);
    ui::Shadow none;
    none.offset = {0, 0};
    none.radius = 0;
    mainImageView->setShadow(none);
    adjustments = PhotoAdjustments{};
    lutImageForFilter = nullptr;
    lutImageForOverlay = nullptr;
    if (auto* nav = navigationController()) nav->popToViewController(this, true);
}

}  // namespace velta
