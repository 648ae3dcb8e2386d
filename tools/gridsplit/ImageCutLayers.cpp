// What the grid split editor gives the kit's layer tools: its canvas
// `viewMain`, the guides shown while a layer moves, its panels over the
// bottom menu and its title-bar buttons, which hide while a tool is open.

#include "kit/FeaturedLabel.h"
#include "kit/StickerView.h"
#include "kit/TextPanelPolicies.h"
#include "platform/ui/FlowLayout.h"
#include "tools/gridsplit/ImageCutViewController.h"
#include "store/StoreListViewController.h"

namespace velta {

// The policy is chosen in the constructor, so it is in place before any view is built.
ImageCutViewController::ImageCutViewController() { layerPolicy = textPanelPolicy(TextPanelScreen::GridSplit); }

std::shared_ptr<ui::ViewController> ImageCutViewController::layerController() { return self(); }

// The alignment guides: a faint grid and the centre lines, hidden until a
// layer moves. The layout's own grid lines stay as they are.
void ImageCutViewController::buildGuides() {
    viewGuides = std::make_shared<GridView>();
    // The guides cover the whole canvas, so they must let touches through to the layers below.
    viewGuides->setUserInteractionEnabled(false);
    viewGuides->setHidden(true);
    viewGuides->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height}; });
    viewMain->addSubview(viewGuides);
    viewAlignVerticle = std::make_shared<ui::View>();
    // Half a point back centres the one-point line: on a canvas 300 wide it runs from 149.5 to
    // 150.5.
    viewAlignVerticle->setFrameRule([](foundation::Size s) { return foundation::Rect{s.width / 2 - 0.5, 0, 1, s.height}; });
    viewAlignHorizontal = std::make_shared<ui::View>();
    viewAlignHorizontal->setFrameRule(
        [](foundation::Size s) { return foundation::Rect{0, s.height / 2 - 0.5, s.width, 1}; });
    for (const auto& line : {viewAlignVerticle, viewAlignHorizontal}) {
        line->setBackgroundColor(graphics::Color::rgba(1, 0.84, 0));
        line->setUserInteractionEnabled(false);
        line->setHidden(true);
        viewMain->addSubview(line);
    }
}

void ImageCutViewController::raiseFrontViews() {
    // The order counts: each view goes in front of the one before, so the centre lines end above
    // the grid. Layers added to the canvas after buildGuides() would otherwise cover the guides.
    for (const auto& view : {viewGuides, viewAlignVerticle, viewAlignHorizontal}) viewMain->bringSubviewToFront(view.get());
}

std::shared_ptr<ui::CollectionView> ImageCutViewController::makeLayerStrip(foundation::Rect frame,
                                                                          foundation::Size itemSize) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize(itemSize);
    layout->setMinimumLineSpacing(12);
    layout->setSectionInset({0, 12, 0, 12});
    auto strip = std::make_shared<ui::CollectionView>(frame, layout);
    strip->setBackgroundColor(graphics::Color::clear());
    strip->setShowsHorizontalScrollIndicator(false);
    // The strip is answered by this controller, like the screen's other lists; layerStripCount()
    // and layerStripSelect() tell the layer strips apart from those.
    auto me = self();
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    return strip;
}

ui::ViewPtr ImageCutViewController::addLayerPanel(double height, const std::string&) {
    // The frame gives only the panel's size. Its height is also handed to panels_, which does the
    // showing, hiding and resizing from then on.
    auto panel = std::make_shared<ui::View>(foundation::Rect{0, 0, view()->bounds().width(), height});
    panel->setBackgroundColor(graphics::Color::rgba(0.08, 0.08, 0.09, 1));
    view()->addSubview(panel);
    panels_.add(panel, height);
    return panel;
}

void ImageCutViewController::showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) {
    panels_.show(panel, over, kPanelAnimation);
}

void ImageCutViewController::hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) {
    panels_.hide(returning, panel, kPanelAnimation);
}

void ImageCutViewController::resizeLayerPanel(const ui::ViewPtr& panel, double height) {
    // Goes through panels_ rather than setting the frame, so that the height recorded by add() is
    // not bypassed.
    panels_.setHeight(panel, height, kPanelAnimation);
}

void ImageCutViewController::setLayerBarHidden(bool hidden) {
    // Each button is dereferenced without a check, so all four must exist before a tool opens or
    // closes.
    for (const auto& button : {btnBack, btnDone, btnPreview, btnInstruction}) button->setHidden(hidden);
}

void ImageCutViewController::openFontStore() { StoreListViewController::pushFontStore(navigationController()); }

// Texts are not listed here, only stickers: the canvas holds them all.
void ImageCutViewController::hideLayerHandles() {
    // Walks the canvas itself, so no separate list of layers has to be kept in step. Subviews that
    // are neither stickers nor labels, such as the guides, are passed over.
    for (const auto& layer : viewMain->subviews()) {
        if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) sticker->hideStickerOption();
        else if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) label->hideEditingHandles();
    }
}

// ---- The layer tools' strips inside this screen's list answers

std::optional<int> ImageCutViewController::layerStripCount(ui::CollectionView& view) {
    // An empty result means the view is not a text strip, which differs from a text strip with 0
    // items; only the former moves on to the stickers. If neither knows the view, the caller gets
    // an empty result too.
    if (auto count = textStripCount(view)) return count;
    return stickerStripCount(view);
}

bool ImageCutViewController::layerStripSelect(ui::CollectionView& view, ui::IndexPath path) {
    auto count = layerStripCount(view);
    // False tells the caller that the list is not a layer strip and the tap is still unhandled.
    if (!count) return false;
    // The strip is ours even when the row is out of range, so the tap counts as handled and
    // nothing is selected. With 5 items, rows 0 to 4 pass.
    if (path.item < 0 || path.item >= *count) return true;
    const size_t row = size_t(path.item);
    // Same order as in layerStripCount(): text first, and stickers only when the text tools
    // decline.
    if (!textStripSelect(view, row)) stickerStripSelect(view, row);
    return true;
}

}  // namespace velta
