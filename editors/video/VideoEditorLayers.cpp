// What the video editor gives the kit's layer tools: its canvas `viewMain`
// with the views kept in front of the layers (caption, guides, watermark),
// its panels over the tool menu, its title, and Save, Back and Help, which
// hide while a tool is open. The differences from the other editors are in
// `layerPolicy`; the tools' strips answer inside the editor's one
// collection data source.

#include "editors/video/VideoEditorViewController.h"
#include "kit/FeaturedLabel.h"
#include "kit/GridView.h"
#include "kit/StickerView.h"
#include "store/StoreListViewController.h"

namespace velta {

namespace {

// Stickers may be animated and the picker comes from the navigation stack;
// the keyboard opens 0.2 s after its menu item or a favourite; a text left
// at its placeholder counts as blank; a new text goes under the front views.
const EditorLayerPolicy kVideoLayers{.logName = "video editor", .fontMenuIcon = "Text",
    .fallbackFontName = "Helvetica", .newTextUnderFrontViews = true, .keyboardDelay = 0.2,
    .placeholderCountsAsBlank = true, .animatedStickers = true, .pickerFromNavigation = true};

}  // namespace

// ---- Building and set-up

void VideoEditorViewController::buildLayerTools() {
    layerPolicy = kVideoLayers;
    buildStickerPanel();
    buildTextPanels();
}

void VideoEditorViewController::setupLayerTools() {
    viewStickerSetup();
    viewTextSetup();
    memeSetup();
    if (draft && draft->draftVideo) restoreLayersFromDraft();
}

EditorLayers::Guides VideoEditorViewController::layerGuides() {
    return {gridView, viewAlignVerticle, viewAlignHorizontal};
}

// The strip's cells take their sizes from the tools (sizeForItem).
std::shared_ptr<ui::CollectionView> VideoEditorViewController::makeLayerStrip(foundation::Rect frame,
                                                                             foundation::Size) {
    return makeStrip(frame);
}

ui::ViewPtr VideoEditorViewController::addLayerPanel(double height, const std::string& title) {
    auto panel = std::make_shared<ui::View>(foundation::Rect{0, 0, view()->bounds().width(), height});
    panel->setBackgroundColor(graphics::Color::rgba(0.08, 0.08, 0.09, 1));
    panel->setAccessibilityLabel(title + " panel");
    view()->addSubview(panel);
    panels_.add(panel, height);
    return panel;
}

void VideoEditorViewController::resizeLayerPanel(const ui::ViewPtr& panel, double height) {
    panels_.setHeight(panel, height, kPanelAnimation);
}

void VideoEditorViewController::openFontStore() { StoreListViewController::pushFontStore(navigationController()); }

// ---- Selection

void VideoEditorViewController::closeLayerSelection() {
    if (selectedText) doneKeyboardMenuClick();
    if (selectedSticker) doneStickerClick();
}

// ---- Strips

std::optional<int> VideoEditorViewController::layerStripCount(ui::CollectionView& view) {
    if (auto count = textStripCount(view)) return count;
    return stickerStripCount(view);
}

}  // namespace velta
