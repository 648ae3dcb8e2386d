// What the photo editor gives the kit's layer tools: its canvas `viewMain`
// and the five views kept in front of the layers, its panels over the tool
// strip, its title ("Sticker", "Watermark", back to "Edit"), the title-bar
// buttons that hide while a tool is open, and the end of typing in a meme
// caption. The differences from the other editors are in `layerPolicy`.

#include "kit/GridView.h"
#include "editors/photo/ImageEditorViewController.h"
#include "kit/FeaturedLabel.h"
#include "platform/ui/Animation.h"
#include "store/StoreListViewController.h"

namespace velta {

namespace {

// Texts: a placeholder counts as blank, meme captions take the keyboard,
// the keyboard opens 0.2 s after its menu item. The watermark is 30 points
// high, tracked under "WatermarkPhotoIndex", its tool marked seen.
const EditorLayerPolicy kPhotoLayers{.logName = "photo editor", .fallbackFontName = "Helvetica",
    .newTextUnderFrontViews = true, .keyboardDelay = 0.2, .placeholderCountsAsBlank = true, .memeCaptions = true,
    .watermarkSeenKey = "WatermarkImageEditor", .watermarkHeight = 30, .paintEditedWatermark = true,
    .watermarkSetupTick = true};

}  // namespace

void ImageEditorViewController::adoptLayerPolicy() { layerPolicy = kPhotoLayers; }

std::shared_ptr<ui::ViewController> ImageEditorViewController::layerController() { return self(); }

EditorLayers::Guides ImageEditorViewController::layerGuides() {
    return {gridView, viewAlignVerticle, viewAlignHorizontal};
}

std::shared_ptr<ui::CollectionView> ImageEditorViewController::makeLayerStrip(foundation::Rect frame,
                                                                              foundation::Size itemSize) {
    auto strip = makeStrip(frame, itemSize);
    adoptStrips({strip});
    return strip;
}

// A panel of the tool's, parked below the screen.
ui::ViewPtr ImageEditorViewController::addLayerPanel(double height, const std::string&) {
    auto panel = std::make_shared<ui::View>(foundation::Rect{0, 0, view()->bounds().width(), height});
    panel->setBackgroundColor(graphics::Color::rgba(0.08, 0.08, 0.09, 1));
    view()->addSubview(panel);
    panels_.add(panel, height);
    return panel;
}

void ImageEditorViewController::parkLayerPanel(const ui::ViewPtr& panel) { panels_.park(panel); }

void ImageEditorViewController::setPanelHeight(const ui::ViewPtr& panel, double height) {
    panels_.setHeight(panel, height, kPanelAnimation);
}

void ImageEditorViewController::openFontStore() { StoreListViewController::pushFontStore(navigationController()); }

// A meme caption goes back to its edge of the canvas, or away when empty.
void ImageEditorViewController::typingEnded(FeaturedLabel& label) {
    if (!label.isMeme()) return;
    label.hideEditingHandles();
    placeMeme(label);
    if (!label.text().empty()) return;
    removeLayer(std::static_pointer_cast<FeaturedLabel>(label.shared_from_this()));
    selectedText = nullptr;
}

}  // namespace velta
