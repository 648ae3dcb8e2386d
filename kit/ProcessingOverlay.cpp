#include "kit/ProcessingOverlay.h"

namespace velta {

void addProcessingOverlay(ui::View& root, ui::ViewPtr& overlay, std::shared_ptr<ui::CircularProgressView>& circle) {
    overlay = std::make_shared<ui::View>(root.bounds());
    overlay->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.5));
    overlay->setHidden(true);
    root.addSubview(overlay);
    circle = std::make_shared<ui::CircularProgressView>(
        foundation::Rect{root.bounds().midX() - 50, root.bounds().midY() - 50, 100, 100});
    overlay->addSubview(circle);
}

void showProcessingOverlay(ui::View& root, const ui::ViewPtr& overlay, ui::CircularProgressView& circle) {
    circle.setValue(0);
    root.bringSubviewToFront(overlay.get());
    overlay->setHidden(false);
}

void hideProcessingOverlay(ui::View& root, const ui::ViewPtr& overlay) {
    root.sendSubviewToBack(overlay.get());
    overlay->setHidden(true);
}

}  // namespace velta
