/*
 * Supplies the guides, strips and panels that layer tools ask an editor for. The three guide views
 * are made on the first layerGuides call and kept in guides_; raiseFrontViews then places them on
 * the canvas and does nothing before they exist. Panel calls pass through to panels_, with one
 * shared phase value for showing, hiding and resizing.
 */
#include "kit/PanelLayerHost.h"

#include "kit/EditorStrip.h"
#include "kit/GridView.h"

namespace velta {

namespace {

constexpr double kPanelPhase = 0.2;
const graphics::Color kPanelColor = graphics::Color::rgba(0.08, 0.08, 0.09, 1);
const graphics::Color kGuideColor = graphics::Color::rgba(1, 0.84, 0, 1);

// Starts hidden with an empty frame, since raiseFrontViews sets its place. Interaction is off so
// that the line doesn't take touches meant for the layers beneath it.
ui::ViewPtr guideLine() {
    auto line = std::make_shared<ui::View>(foundation::Rect{});
    line->setBackgroundColor(kGuideColor);
    line->setUserInteractionEnabled(false);
    line->setHidden(true);
    return line;
}

}  // namespace

EditorLayers::Guides PanelLayerHost::layerGuides() {
    // The grid stands for all three views, which are assigned together. The assignment must come
    // before raiseFrontViews, which returns early while the grid is unset. Later calls return the
    // same views without raising them again.
    if (!guides_.grid) {
        auto grid = std::make_shared<GridView>();
        grid->setUserInteractionEnabled(false);
        grid->setHidden(true);
        guides_ = {grid, guideLine(), guideLine()};
        raiseFrontViews();
    }
    return guides_;
}

// A scrolled canvas counts its offset: the guides cover what it shows.
void PanelLayerHost::raiseFrontViews() {
    if (!guides_.grid) return;
    auto& canvas = layerCanvas();
    const auto seen = canvas.bounds();
    guides_.grid->setFrame(seen);
    // Half a point back centres the one-point line. With visible bounds at (0, 200) and size 300
    // by 400, the vertical line sits at x 149.5 from y 200, and the horizontal one at y 399.5.
    guides_.vertical->setFrame({seen.midX() - 0.5, seen.minY(), 1, seen.height()});
    guides_.horizontal->setFrame({seen.minX(), seen.midY() - 0.5, seen.width(), 1});
    // The last view raised ends up on top, so this order puts both lines over the grid. A view is
    // added only when its parent isn't the current canvas, which covers the first placement and a
    // canvas that has been replaced.
    for (const auto& view : {guides_.grid, guides_.vertical, guides_.horizontal}) {
        if (view->superview() != &canvas) canvas.addSubview(view);
        canvas.bringSubviewToFront(view.get());
    }
}

std::shared_ptr<ui::CollectionView> PanelLayerHost::makeLayerStrip(foundation::Rect frame, foundation::Size itemSize) {
    auto strip = makeEditorStrip(frame, itemSize);
    strip->setDataSource(sharedOf<ui::CollectionViewDataSource>(this));
    strip->setDelegate(sharedOf<ui::CollectionViewDelegate>(this));
    return strip;
}

ui::ViewPtr PanelLayerHost::addLayerPanel(double height, const std::string& title) {
    auto host = panels_.host();
    // Without a host view the panel starts with zero width.
    auto panel = std::make_shared<ui::View>(foundation::Rect{0, 0, host ? host->bounds().width() : 0, height});
    panel->setBackgroundColor(kPanelColor);
    panel->setAccessibilityLabel(title);
    panels_.add(panel, height);
    return panel;
}

void PanelLayerHost::showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) {
    panels_.show(panel, over, kPanelPhase);
}

// The arguments run opposite to the show call: the view coming back is first and the panel going
// away second.
void PanelLayerHost::hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) {
    panels_.hide(returning, panel, kPanelPhase);
}

void PanelLayerHost::resizeLayerPanel(const ui::ViewPtr& panel, double height) {
    panels_.setHeight(panel, height, kPanelPhase);
}

}  // namespace velta
