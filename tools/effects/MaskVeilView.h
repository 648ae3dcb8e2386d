#pragma once
// The veil over the shape crop: its whole bounds filled black at
// kVeilAlpha with the mask path cut out of it (the even-odd fill of the
// bounds rectangle and the mask path together). It takes no touches.

#include "platform/graphics/Path.h"
#include "platform/ui/View.h"

namespace velta {

class MaskVeilView : public ui::View {
public:
    static constexpr double kVeilAlpha = 0.7;

    explicit MaskVeilView(foundation::Rect frame = {});
    const char* className() const override { return "MaskVeilView"; }

    // The veil's path: a rectangle of the bounds with `mask` appended.
    const graphics::Path& path() const { return path_; }
    const graphics::Path& maskPath() const { return mask_; }
    void setMaskPath(const graphics::Path& mask);

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    graphics::Path mask_, path_;
};

}  // namespace velta
