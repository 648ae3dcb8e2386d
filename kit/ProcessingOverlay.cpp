/*
 * Builds the overlay once into two pointers the caller holds, then shows and hides that same view
 * by changing its place among the root's subviews together with its hidden flag.
 */
#include "kit/ProcessingOverlay.h"

#include "platform/ui/Button.h"

namespace velta {

namespace {

constexpr double kCircleSide = 100, kStopWidth = 120, kStopHeight = 44, kStopGap = 20;

}  // namespace

void addProcessingOverlay(ui::View& root, ui::ViewPtr& overlay, std::shared_ptr<ui::CircularProgressView>& circle,
                          std::function<void()> stop) {
    // Frames are worked out once from these bounds: at 320 by 480 the circle starts at (110, 190)
    // and the button at (100, 310), 20 points below the circle.
    const auto b = root.bounds();
    overlay = std::make_shared<ui::View>(b);
    overlay->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.5));
    overlay->setHidden(true);
    root.addSubview(overlay);
    circle = std::make_shared<ui::CircularProgressView>(
        foundation::Rect{b.midX() - kCircleSide / 2, b.midY() - kCircleSide / 2, kCircleSide, kCircleSide});
    overlay->addSubview(circle);
    auto cancel = std::make_shared<ui::Button>(
        foundation::Rect{b.midX() - kStopWidth / 2, b.midY() + kCircleSide / 2 + kStopGap, kStopWidth, kStopHeight});
    cancel->setTitle("Cancel");
    cancel->setTitleColor(graphics::Color::whiteColor());
    cancel->addTarget(ui::TouchUpInside, [stop = std::move(stop)](ui::Control&, ui::ControlEvent) {
        if (stop) stop();
    });
    overlay->addSubview(cancel);
}

void showProcessingOverlay(ui::View& root, const ui::ViewPtr& overlay, ui::CircularProgressView& circle) {
    // Reset before the overlay is revealed, so the last download's progress never shows.
    circle.setValue(0);
    root.bringSubviewToFront(overlay.get());
    overlay->setHidden(false);
}

void hideProcessingOverlay(ui::View& root, const ui::ViewPtr& overlay) {
    root.sendSubviewToBack(overlay.get());
    overlay->setHidden(true);
}

}  // namespace velta
