// What the template editor gives the kit's layer tools: its canvas
// `viewTemplate` and the views kept in front of it, its panels over the
// tool menu (each Done tagged kPanelDoneTag), "Save" and "Back", which hide
// while a tool is open, and the font store. The differences from the other
// editors are in `layerPolicy`; the strips of the tools answer inside the
// editor's one collection data source.

#include <algorithm>

#include "kit/FeaturedLabel.h"
#include "platform/ui/Animation.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

// Stickers may be animated; the picker hides Save and Back. The text tool
// panel is 210 high and its menu's Done parks it; dimmed means grey.
const EditorLayerPolicy kTemplateLayers{.logName = "template editor", .fontMenuIcon = "Text",
    .menuDoneParksToolPanel = true, .textToolPanelHeight = 210, .dimmed = graphics::Color::white(0.2),
    .animatedStickers = true, .barHiddenWhilePicking = true, .pickerFromNavigation = true,
    .reloadAfterColourSheet = true, .panelDoneTag = TemplateEditorViewController::kPanelDoneTag,
    .watermarkRowKey = "WatermarkIndex"};

}  // namespace

void TemplateEditorViewController::adoptLayerPolicy() { layerPolicy = kTemplateLayers; }

std::shared_ptr<ui::ViewController> TemplateEditorViewController::layerController() { return self(); }

void TemplateEditorViewController::resizeLayerPanel(const ui::ViewPtr& panel, double height) {
    auto* slot = panelFor(panel);
    if (!slot) return;
    if (!isPanelOpen(panel)) {
        slot->height = height;
        parkPanel(panel);
    } else if (slot->height != height) {
        slot->height = height;
        ui::animate(kPanelAnimation, [this, slot] { placePanel(*slot); });
    }
}

std::shared_ptr<ui::Toolbar> TemplateEditorViewController::keyboardToolBar() const { return EditorTextPanel::toolBar; }

// ---- Strips of the text and sticker tools

std::optional<int> TemplateEditorViewController::layerStripCount(ui::CollectionView& view) const {
    if (auto count = textStripCount(view)) return count;
    return stickerStripCount(view);
}

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::layerStripCell(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    if (auto cell = stickerStripCell(view, path)) return cell;
    return textStripCell(view, path);
}

bool TemplateEditorViewController::layerStripSelect(ui::CollectionView& view, ui::IndexPath path) {
    size_t row = size_t(std::max(0, path.item));
    return textStripSelect(view, row) || stickerStripSelect(view, row);
}

std::optional<foundation::Size> TemplateEditorViewController::layerStripItemSize(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    if (auto size = stickerStripItemSize(view)) return size;
    return textStripItemSize(view, path);
}

}  // namespace velta
