// The photo editor's bottom panels: where a panel sits (its bottom offset
// is 0 while it shows and -(bottom safe inset + its height) while parked
// below the screen), the 0.2 s + 0.2 s show and hide animations over the
// tool strip, and closing everything at once.

#include "editors/photo/ImageEditorViewController.h"
#include "kit/ProcessingOverlay.h"
#include "kit/FeaturedLabel.h"
#include "kit/PanelSwap.h"
#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"

namespace velta {

// ---- Panels

double ImageEditorViewController::hiddenBottom(const Panel& panel) const {
    return -(foundation::Device::current().safeAreaInsets.bottom + panel.height);
}

void ImageEditorViewController::placePanel(Panel& panel) {
    if (!isViewLoaded()) return;
    auto facts = foundation::Device::current();
    double safeBottom = view()->bounds().height() - facts.safeAreaInsets.bottom;
    panel.view->setFrame({0, safeBottom - panel.height - panel.bottom, view()->bounds().width(), panel.height});
    // A parked panel is out of sight: nothing finds or draws it there.
    if (panel.bottom != 0) panel.view->setAlpha(0);
}

ImageEditorViewController::Panel* ImageEditorViewController::panelFor(const ui::ViewPtr& view) {
    for (auto& panel : panels_)
        if (panel.view == view) return &panel;
    return nullptr;
}

const ImageEditorViewController::Panel* ImageEditorViewController::panelFor(const ui::ViewPtr& view) const {
    for (const auto& panel : panels_)
        if (panel.view == view) return &panel;
    return nullptr;
}

bool ImageEditorViewController::isPanelShown(const ui::ViewPtr& panel) const {
    auto* p = panelFor(panel);
    return p && p->bottom == 0;
}

void ImageEditorViewController::showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) {
    auto* slot = panelFor(panel);
    if (!slot) return;
    swapPanelViews(over, panel, kPanelAnimation);
    slot->bottom = 0;
    placePanel(*slot);
}

void ImageEditorViewController::hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) {
    std::weak_ptr<ImageEditorViewController> weak = self();
    swapPanelViews(panel, returning, kPanelAnimation, [weak, panel] {
        auto me = weak.lock();
        if (!me) return;
        if (auto* slot = me->panelFor(panel)) {
            slot->bottom = me->hiddenBottom(*slot);
            me->placePanel(*slot);
        }
    });
}

// A panel's Done: the title bar comes back and the strip returns.
void ImageEditorViewController::closePanel(const ui::ViewPtr& panel) {
    btnSave->setHidden(false);
    setTitleBarButtonsHidden(btnSave->isHidden());
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, panel);
}

void ImageEditorViewController::hideAllOption() {
    bool selection = selectedText || selectedSticker;
    hideLayerHandles();
    selectedText = nullptr;
    selectedSticker = nullptr;
    bool movedOther = false;
    for (auto& panel : panels_) {
        double hidden = hiddenBottom(panel);
        if (panel.bottom == hidden) continue;
        panel.bottom = hidden;
        placePanel(panel);
        if (panel.view != viewFilterIntensity) movedOther = true;
    }
    if (!selection && !movedOther) return;
    changeTitleTo("Edit");
    viewBottom->setTransform(foundation::AffineTransform::identity());
    viewBottom->setAlpha(1);
    for (const auto& button : {btnSave, btnBack, btnHelp, btnResizeMainView}) button->setHidden(false);
}

void ImageEditorViewController::hideLayerHandles() {
    for (const auto& layer : arrayStickers) {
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
