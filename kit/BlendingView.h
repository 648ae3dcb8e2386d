#pragma once
// An overlay picture blended with whatever lies beneath the view on the
// canvas, with a blend mode and an opacity, which a finger wipes away in
// eraser mode.
//
// Drawing (the whole bounds), inside one transparency layer so the eraser
// clears only this view's own drawing:
//   1. the picture of what lies beneath the view (ui::snapshotBeneath: the
//      superviews and earlier siblings, never this view itself);
//   2. `imageToBlend` stretched over the bounds with `blendMode` at
//      `alphaBlend`;
//   3. the eraser: `path` stroked 10 points wide with round caps in the
//      clear blend mode, eight times, with a shadow of blur 10 offset by
//      (2.5, 2.5), (-2.5, -2.5), (2.5, -2.5), (-2.5, 2.5), (2.5, 0),
//      (-2.5, 0), (0, 2.5), (0, -2.5): a soft-edged band through which the
//      canvas shows without the blend.
// `blendMode` holds the platform's blend mode numbers (0 normal, 1 multiply,
// 2 screen ... 27 plus lighter, in the order of graphics::BlendMode); a
// number outside them draws as normal. The opacity is clamped to 0..1.
//
// Touches do something only in eraser mode: a touch starts a stroke at its
// place, moves extend it and redraw. Strokes are never cleared; switching
// the eraser off keeps them.

#include <cstdint>
#include <memory>

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/ui/View.h"

namespace velta {

class BlendingView : public ui::View {
public:
    static std::shared_ptr<BlendingView> initWithImage(graphics::ImagePtr image, int32_t blendingMode, double alpha);
    const char* className() const override { return "BlendingView"; }

    graphics::ImagePtr imageToBlend;
    int32_t blendMode = 0;
    double alphaBlend = 1;
    bool isEraserMode = false;

    void changeAlphaBlend(double alpha);
    void changeBlendMode(int32_t mode);
    void changeImageToBlend(graphics::ImagePtr image);
    void setIsEraserMode(bool on) { isEraserMode = on; }

    // A picture of `view` (and its subviews) from `frame`'s origin (the
    // view's bounds coordinates), the size of this view's bounds, at `scale`
    // pixels a point (0: the screen's).
    graphics::ImagePtr captureView(const ui::View& view, const foundation::Rect& frame, double scale = 0) const;

    // The mode a stored number stands for.
    static graphics::BlendMode blendModeFor(int32_t mode);
    // The eraser strokes so far, in the view's coordinates.
    const graphics::Path& eraserPath() const { return path_; }

    bool drawsContent() const override { return true; }
    bool drawsWhatLiesBeneath() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    graphics::Path path_;
};

}  // namespace velta
