// What the video collage gives the kit's layer tools: its canvas `viewMain`
// with two alignment guides and a grid kept in front of the layers, panels
// that slide in over the bottom menu, and the strips of those panels. The
// differences from the other editors that share the text panel are in the
// text panel's row for this screen.

#include "editors/videocollage/VideoCollageLayers.h"

#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "kit/EditorStrip.h"
#include "kit/FeaturedLabel.h"
#include "kit/GridView.h"
#include "kit/StickerView.h"
#include "kit/TextPanelPolicies.h"
#include "platform/ui/GestureRecognizer.h"
#include "store/StoreListViewController.h"

namespace velta {

namespace {

constexpr double kLayerPanelPhase = 0.2;
constexpr int64_t kFontStoreSection = 4;
const graphics::Color kLayerPanelColor = graphics::Color::rgba(0.08, 0.08, 0.09, 1);
const graphics::Color kLayerGuideColor = graphics::Color::rgba(1, 0.84, 0, 1);

ui::ViewPtr guideLine(foundation::Rect frame) {
    auto line = std::make_shared<ui::View>(frame);
    line->setBackgroundColor(kLayerGuideColor);
    line->setUserInteractionEnabled(false);
    line->setHidden(true);
    return line;
}

}  // namespace

VideoCollageLayers::VideoCollageLayers(VideoCollageViewController& screen) : screen_(screen) {
    layerPolicy = textPanelPolicy(TextPanelScreen::VideoCollage);
    layerPolicy.pickerFromNavigation = true;  // the sticker picker comes over the whole stack
    panels_.setHost(screen_.view());
}

std::shared_ptr<ui::ViewController> VideoCollageLayers::layerController() { return screen_.shared_from_this(); }

ui::View& VideoCollageLayers::layerCanvas() { return *screen_.viewMain; }

// The grid and the guides are put on the canvas when a layer first moves.
EditorLayers::Guides VideoCollageLayers::layerGuides() {
    if (!guides_.grid) {
        auto grid = std::make_shared<GridView>();
        grid->setUserInteractionEnabled(false);
        grid->setHidden(true);
        guides_ = {grid, guideLine({}), guideLine({})};
        raiseFrontViews();
    }
    return guides_;
}

// The grid and the guides over the canvas at its current size, in front.
void VideoCollageLayers::raiseFrontViews() {
    if (!guides_.grid) return;
    auto& canvas = layerCanvas();
    auto size = canvas.bounds().size;
    guides_.grid->setFrame({{0, 0}, size});
    guides_.vertical->setFrame({size.width / 2 - 0.5, 0, 1, size.height});
    guides_.horizontal->setFrame({0, size.height / 2 - 0.5, size.width, 1});
    for (const auto& view : {guides_.grid, guides_.vertical, guides_.horizontal}) {
        if (view->superview() != &canvas) canvas.addSubview(view);
        canvas.bringSubviewToFront(view.get());
    }
}

std::shared_ptr<ui::CollectionView> VideoCollageLayers::makeLayerStrip(foundation::Rect frame,
                                                                      foundation::Size itemSize) {
    auto strip = makeEditorStrip(frame, itemSize);
    auto me = sharedOf(this);
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    return strip;
}

ui::ViewPtr VideoCollageLayers::addLayerPanel(double height, const std::string& title) {
    auto host = screen_.view();
    auto panel = std::make_shared<ui::View>(foundation::Rect{0, 0, host->bounds().width(), height});
    panel->setBackgroundColor(kLayerPanelColor);
    panel->setAccessibilityLabel(title);
    host->addSubview(panel);
    panels_.add(panel, height);
    return panel;
}

void VideoCollageLayers::showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) {
    panels_.show(panel, over, kLayerPanelPhase);
}

void VideoCollageLayers::hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) {
    panels_.hide(returning, panel, kLayerPanelPhase);
}

void VideoCollageLayers::resizeLayerPanel(const ui::ViewPtr& panel, double height) {
    panels_.setHeight(panel, height, kLayerPanelPhase);
}

ui::ViewPtr VideoCollageLayers::layerToolMenu() { return screen_.viewBottom; }

void VideoCollageLayers::hideAllOption() { screen_.hideAllOption(); }

void VideoCollageLayers::openFontStore() {
    StoreListViewController::pushSection(screen_.navigationController(), kFontStoreSection);
}

void VideoCollageLayers::closeLayerSelection() {
    bool open = !panels_.parkAll().empty();
    endTextSelection();
    if (auto sticker = selectedStickerView()) sticker->hideStickerOption();
    selectedSticker = nullptr;
    if (!open) return;
    screen_.viewBottom->setTransform(foundation::AffineTransform::identity());
    screen_.viewBottom->setAlpha(1);
}

void VideoCollageLayers::prepareForSnapshot() {
    closeLayerSelection();
    for (const auto& layer : arrayStickers) {
        if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) sticker->hideStickerOption();
        else if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) label->hideEditingHandles();
    }
}

// The cell containers and everything in them.
void VideoCollageLayers::enableCellTouches(bool enabled) {
    int first = VideoCollageRules::kCellTagBase;
    for (const auto& view : layerCanvas().subviews()) {
        if (view->tag() < first) continue;
        for (const auto& gesture : view->gestureRecognizers()) gesture->setEnabled(enabled);
        for (const auto& inner : view->subviews())
            for (const auto& gesture : inner->gestureRecognizers()) gesture->setEnabled(enabled);
    }
}

// ---- Strips

int VideoCollageLayers::numberOfItems(ui::CollectionView& view, int) {
    if (auto count = textStripCount(view)) return *count;
    return stickerStripCount(view).value_or(0);
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageLayers::cellForItem(ui::CollectionView& view,
                                                                       ui::IndexPath path) {
    if (auto cell = textStripCell(view, path)) return cell;
    return stickerStripCell(view, path);
}

void VideoCollageLayers::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item < 0) return;
    if (!textStripSelect(view, size_t(path.item))) stickerStripSelect(view, size_t(path.item));
}

std::optional<foundation::Size> VideoCollageLayers::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                                ui::IndexPath path) {
    if (auto size = textStripItemSize(view, path)) return size;
    return stickerStripItemSize(view);
}

}  // namespace velta
