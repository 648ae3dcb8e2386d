// The photo editor's bottom panels (kept by the kit's OptionPanels): the
// 0.2 s + 0.2 s show and hide animations over the tool strip, and closing
// everything at once.

#include "editors/photo/ImageEditorViewController.h"
#include "kit/ProcessingOverlay.h"
#include "kit/FeaturedLabel.h"
#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"

namespace velta {

// ---- Panels

bool ImageEditorViewController::isPanelShown(const ui::ViewPtr& panel) const { return panels_.isShown(panel); }

// The panel that comes in is named first and the view it replaces second. Hiding takes them the
// other way round, the returning view first; both are the same type, so a swap would compile
// unnoticed.
void ImageEditorViewController::showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) {
    panels_.show(panel, over, kPanelAnimation);
}

void ImageEditorViewController::hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) {
    panels_.hide(returning, panel, kPanelAnimation);
}

// A panel's Done: the title bar comes back and the strip returns.
void ImageEditorViewController::closePanel(const ui::ViewPtr& panel) {
    btnSave->setHidden(false);
    setTitleBarButtonsHidden(btnSave->isHidden());
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, panel);
}

void ImageEditorViewController::hideAllOption() {
    // Read before the two pointers are cleared below; the early return depends on whether
    // something was selected.
    bool selection = selectedText || selectedSticker;
    hideLayerHandles();
    selectedText = nullptr;
    selectedSticker = nullptr;
    bool movedOther = false;
    // The intensity panel does not count: it opens over the filter panel without moving the tool
    // strip, so parking it alone needs no reset.
    for (const auto& parked : panels_.parkAll()) movedOther = movedOther || parked != viewFilterIntensity;
    if (!selection && !movedOther) return;
    changeTitleTo("Edit");
    // Panels are parked here without the hide animation, so the tool strip's shift and fade have
    // to be undone by hand, or it would stay out of sight.
    viewBottom->setTransform(foundation::AffineTransform::identity());
    viewBottom->setAlpha(1);
    for (const auto& button : {btnSave, btnBack, btnHelp, btnResizeMainView}) button->setHidden(false);
}

void ImageEditorViewController::hideLayerHandles() {
    for (const auto& layer : arrayStickers) {
        // The list mixes stickers and text labels, so the cast finds out which kind of handles to
        // hide; other layers are passed over.
        if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) sticker->hideStickerOption();
        else if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) label->hideEditingHandles();
    }
}

void ImageEditorViewController::showProgreeViewForDownloading() {
    showProcessingOverlay(*view(), processingView, *circleProgress);
}

void ImageEditorViewController::hideProgressView() {
    hideProcessingOverlay(*view(), processingView);
}

}  // namespace velta
