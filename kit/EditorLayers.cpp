/*
 * Keeps the canvas and `arrayStickers` in the same stacking order and gives the layer tools their
 * common panel, guide and duplicate behaviour. What differs between editors comes from the virtual
 * operations (canvas, guides, panels) and from `layerPolicy`. A raised layer goes to the front of
 * the canvas first and the fixed front views go over it afterwards, so those views stay on top.
 */
#include "kit/EditorLayers.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/FeaturedLabel.h"
#include "kit/PageBar.h"
#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"

namespace velta {

namespace {
constexpr double kPopAnimation = 0.1;
constexpr double kSettleAnimation = 0.2;
}  // namespace

std::shared_ptr<FeaturedLabel> EditorLayers::selectedLabel() const {
    return std::dynamic_pointer_cast<FeaturedLabel>(selectedText);
}

std::shared_ptr<StickerView> EditorLayers::selectedStickerView() const {
    return std::dynamic_pointer_cast<StickerView>(selectedSticker);
}

ui::ViewPtr EditorLayers::newLayerPanel(double height, const std::string& title) {
    auto panel = addLayerPanel(height, title);
    layerPanels_.push_back(panel);
    return panel;
}

bool EditorLayers::anyLayerPanelOpen() const {
    // Asks only about panels made through newLayerPanel; a panel the editor adds by calling
    // addLayerPanel directly is not counted.
    return std::any_of(layerPanels_.begin(), layerPanels_.end(),
                       [this](const ui::ViewPtr& p) { return isLayerPanelOpen(p); });
}

ui::ButtonPtr EditorLayers::addPanelButton(const ui::ViewPtr& panel, const std::string& title,
                                           std::function<void()> action) {
    bool leading = title == "Cancel";
    // The right-hand button keeps 8 points from the edge: a panel 390 wide puts its 80-point
    // button at x = 302.
    auto button = makeBarTitleButton(title, {leading ? 8 : panel->bounds().width() - 88, 0, 80, 40});
    if (!leading) button->setTag(layerPolicy.panelDoneTag);
    button->addTarget(ui::TouchUpInside, [action = std::move(action)](ui::Control&, ui::ControlEvent) { action(); });
    panel->addSubview(button);
    return button;
}

std::pair<ui::ButtonPtr, ui::ButtonPtr> EditorLayers::addCancelAndDone(const ui::ViewPtr& panel,
                                                                       const std::function<void()>& close) {
    return {addPanelButton(panel, "Cancel", close), addPanelButton(panel, "Done", close)};
}

void EditorLayers::raiseLayer(const ui::ViewPtr& layer) {
    layerCanvas().bringSubviewToFront(layer.get());
    raiseFrontViews();
    // Erasing before the push moves a listed layer to the end without a second entry. With
    // `listsTexts` off, a text is erased and not put back.
    std::erase(arrayStickers, layer);
    if (layerPolicy.listsTexts || !std::dynamic_pointer_cast<FeaturedLabel>(layer)) arrayStickers.push_back(layer);
}

void EditorLayers::removeLayer(const ui::ViewPtr& layer) {
    std::erase(arrayStickers, layer);
    layer->removeFromSuperview();
}

void EditorLayers::addDuplicateLayer(const ui::ViewPtr& copy) {
    layerCanvas().addSubview(copy);
    raiseLayer(copy);
    // The resting transform is read before the pop, so the second animation restores the copy's
    // own rotation and scale; the centre keeps its 10-point shift.
    auto rest = copy->transform();
    auto start = copy->center();
    ui::animate(kPopAnimation, [copy, rest, start] {
        copy->setTransform(rest.scaled(1.2, 1.2));
        copy->setCenter({start.x + 10, start.y + 10});
    }, [copy, rest](bool) { ui::animate(kSettleAnimation, [copy, rest] { copy->setTransform(rest); }); });
}

void EditorLayers::layerMovementStarted() { layerGuides().grid->setHidden(false); }

void EditorLayers::layerMovementEnded() {
    auto guides = layerGuides();
    for (const auto& v : {guides.horizontal, guides.vertical, guides.grid}) v->setHidden(true);
}

void EditorLayers::showAlignmentLine(const ui::ViewPtr& line, bool shown) {
    if (!shown) {
        line->setHidden(true);
        return;
    }
    raiseFrontViews();
    // The check must come before the line is shown: repeated calls during a drag then tick once,
    // not at each movement.
    if (line->isHidden()) AppDelegate::shared()->haptikFeedback();
    line->setHidden(false);
}

void EditorLayers::showGuide(bool vertical, bool shown) {
    auto guides = layerGuides();
    showAlignmentLine(vertical ? guides.vertical : guides.horizontal, shown);
}

bool EditorLayers::isTablet() const { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet; }

std::weak_ptr<ui::ValueTrackingSliderDataSource> EditorLayers::sliderSource() {
    // Empty when the editor is not a slider data source, so whoever uses it must lock and check
    // it.
    return std::dynamic_pointer_cast<ui::ValueTrackingSliderDataSource>(layerController());
}

void EditorLayers::logLayerLine(const std::string& text) const {
    foundation::logLine(layerPolicy.logName + ": " + text);
}

void EditorLayers::afterKeyboardDelay(std::function<void()> step) const {
    if (layerPolicy.keyboardDelay <= 0) step();
    else foundation::RunLoop::main().after(layerPolicy.keyboardDelay, std::move(step));
}

}  // namespace velta
