// What the free collage gives the kit's layer tools: its canvas `viewMain`
// and the views kept in front of the layers, its panels over the tool
// strip, its title and the title-bar buttons that hide while a tool is
// open. The differences from the other editors are in `layerPolicy`.

#include "editors/collage/FreeCollageViewController.h"
#include "kit/GridView.h"
#include "platform/ui/GestureRecognizer.h"
#include "store/StoreListViewController.h"

namespace velta {

namespace {

// Texts: a new text goes under the front views, the keyboard opens 0.2 s
// after its menu item; the watermark is
// tracked under the collage's own key and placed at its picture's size.
const EditorLayerPolicy kCollageLayers{.logName = "free collage", .newTextUnderFrontViews = true, .keyboardDelay = 0.2,
                                       .watermarkRowKey = "WatermarkIndex"};

}  // namespace

void FreeCollageViewController::adoptLayerPolicy() { layerPolicy = kCollageLayers; }

std::shared_ptr<ui::ViewController> FreeCollageViewController::layerController() { return self(); }

EditorLayers::Guides FreeCollageViewController::layerGuides() {
    return {gridView, viewAlignVerticle, viewAlignHorizontal};
}

std::shared_ptr<ui::CollectionView> FreeCollageViewController::makeLayerStrip(foundation::Rect frame,
                                                                             foundation::Size itemSize) {
    auto strip = makeStrip(frame, itemSize);
    adoptStrips({strip});
    return strip;
}

// A panel of the tool's, parked below the screen.
ui::ViewPtr FreeCollageViewController::addLayerPanel(double height, const std::string&) {
    auto panel = std::make_shared<ui::View>(foundation::Rect{0, 0, view()->bounds().width(), height});
    panel->setBackgroundColor(graphics::Color::rgba(0.08, 0.08, 0.09, 1));
    view()->addSubview(panel);
    panels_.add(panel, height);
    return panel;
}

void FreeCollageViewController::parkLayerPanel(const ui::ViewPtr& panel) { panels_.park(panel); }

void FreeCollageViewController::resizeLayerPanel(const ui::ViewPtr& panel, double height) {
    panels_.setHeight(panel, height, kPanelAnimation);
}

// While a layer shows its handles the photos take no touches, so the
// layer's own gestures get them.
void FreeCollageViewController::enablePhotoGestures(bool enabled) {
    for (const auto& photo : arrayImagesOnMainView)
        for (const auto& gesture : photo->gestureRecognizers()) gesture->setEnabled(enabled);
}

void FreeCollageViewController::openFontStore() { StoreListViewController::pushFontStore(navigationController()); }

}  // namespace velta
