/*
 * Composites a copy of the backdrop, the overlay picture and the eraser strokes in one
 * transparency layer each time the view draws. The change methods store a value and ask for a
 * redraw, while touches in eraser mode extend path_, which draw strokes again in full every time.
 */
#include "kit/BlendingView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Device.h"
#include "platform/graphics/Context.h"
#include "platform/ui/ViewRenderer.h"

namespace velta {

using foundation::Rect;

namespace {

constexpr double kEraserWidth = 10;
constexpr double kEraserBlur = 10;
constexpr double kEraserOffsets[8][2] = {{2.5, 2.5}, {-2.5, -2.5}, {2.5, -2.5}, {-2.5, 2.5},
                                         {2.5, 0},   {-2.5, 0},    {0, 2.5},    {0, -2.5}};

// NaN is caught first because std::clamp would hand it back unchanged; it becomes fully opaque.
double clampedAlpha(double alpha) { return std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0); }

}  // namespace

std::shared_ptr<BlendingView> BlendingView::initWithImage(graphics::ImagePtr image, int32_t blendingMode,
                                                          double alpha) {
    auto view = std::make_shared<BlendingView>();
    // A clear background, so that the erased parts of the layer show the canvas and not a fill.
    view->setBackgroundColor(graphics::Color::clear());
    view->imageToBlend = std::move(image);
    view->blendMode = blendingMode;
    view->alphaBlend = clampedAlpha(alpha);
    return view;
}

void BlendingView::changeAlphaBlend(double alpha) {
    alphaBlend = clampedAlpha(alpha);
    setNeedsDisplay();
}

void BlendingView::changeBlendMode(int32_t mode) {
    blendMode = mode;
    setNeedsDisplay();
}

void BlendingView::changeImageToBlend(graphics::ImagePtr image) {
    imageToBlend = std::move(image);
    setNeedsDisplay();
}

// The range check comes before the cast, so an unknown number never becomes an enum value. The
// field keeps the number as given: 40 stays 40 but draws as Normal.
graphics::BlendMode BlendingView::blendModeFor(int32_t mode) {
    constexpr int32_t kLast = static_cast<int32_t>(graphics::BlendMode::PlusLighter);
    return mode >= 0 && mode <= kLast ? static_cast<graphics::BlendMode>(mode) : graphics::BlendMode::Normal;
}

graphics::ImagePtr BlendingView::captureView(const ui::View& view, const Rect& frame, double scale) const {
    // Written as a negated test so that NaN falls back to the screen's scale too, along with zero
    // and negatives.
    if (!(scale > 0)) scale = foundation::Device::current().scale;
    return ui::snapshot(view, Rect{frame.origin, bounds().size}, scale);
}

void BlendingView::draw(graphics::Context& context, const Rect&) {
    const Rect b = bounds();
    context.beginTransparencyLayer();
    // The layer starts empty, so without this copy the blend mode would have no colours to mix
    // with.
    if (auto beneath = ui::snapshotBeneath(*this, context.scale())) context.drawImage(*beneath, b);
    if (imageToBlend) {
        context.save();
        context.setBlendMode(blendModeFor(blendMode));
        context.setAlpha(alphaBlend);
        context.drawImage(*imageToBlend, b);
        context.restore();
    }
    if (!path_.isEmpty()) {
        context.save();
        context.setLineWidth(kEraserWidth);
        context.setLineCap(graphics::LineCap::Round);
        // Clear removes the copied backdrop together with the overlay, and the real canvas shows
        // through the hole.
        context.setBlendMode(graphics::BlendMode::Clear);
        for (const auto& offset : kEraserOffsets) {
            context.setShadow({offset[0], offset[1]}, kEraserBlur, graphics::Color::rgba(0, 0, 0, 1.0 / 3.0));
            context.strokePath(path_);
        }
        context.restore();
    }
    context.endTransparencyLayer();
}

void BlendingView::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
    if (!isEraserMode || touches.empty()) return;
    // Starts a separate piece of the path, so a new stroke is not joined to the last. The redraw
    // waits for the first move.
    path_.moveTo(touches.front()->locationIn(this));
}

void BlendingView::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
    if (!isEraserMode || touches.empty()) return;
    path_.lineTo(touches.front()->locationIn(this));
    setNeedsDisplay();
}

void BlendingView::touchesEnded(const ui::TouchSet&, const ui::Event&) {}

void BlendingView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    touchesEnded(touches, event);
}

}  // namespace velta
