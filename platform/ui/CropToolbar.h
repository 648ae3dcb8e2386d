#pragma once
// The crop screen's bottom bar: "Cancel" at the left, "Done" at the right
// and, between them, the icon buttons rotate anticlockwise, reset, rotate
// clockwise and aspect ratio (drawn as templates in the bar's white tint;
// their accessibility values are "RotateCounterclockwise", "Reset",
// "RotateClockwise" and "AspectRatio"). Hidden icon buttons leave no gap:
// the visible ones are spread evenly across the middle.

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace ui {

class CropToolbar : public View {
public:
    static constexpr double height = 44;

    explicit CropToolbar(foundation::Rect frame = {});
    const char* className() const override { return "CropToolbar"; }

    const ButtonPtr& doneButton() const { return done_; }
    const ButtonPtr& cancelButton() const { return cancel_; }
    const ButtonPtr& resetButton() const { return reset_; }
    const ButtonPtr& rotateCounterclockwiseButton() const { return rotateLeft_; }
    const ButtonPtr& rotateClockwiseButton() const { return rotateRight_; }
    const ButtonPtr& aspectRatioButton() const { return ratio_; }

protected:
    void layoutSubviews() override;

private:
    ButtonPtr done_, cancel_, reset_, rotateLeft_, rotateRight_, ratio_;
};

using CropToolbarPtr = std::shared_ptr<CropToolbar>;

}  // namespace ui
