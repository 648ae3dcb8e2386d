#pragma once
// A row or column of views: the arranged subviews share the length along
// the axis equally, `spacing` points apart, and fill the view across it.
// The pattern maker's designs 1, 4 and 5 are built from two levels of them.

#include "platform/ui/View.h"

namespace velta {

class PatternStackView : public ui::View {
public:
    enum class Axis { Horizontal, Vertical };

    explicit PatternStackView(foundation::Rect frame = {}, Axis axis = Axis::Horizontal) : ui::View(frame), axis_(axis) {}
    const char* className() const override { return "PatternStackView"; }

    Axis axis() const { return axis_; }
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);
    // The arranged subviews are the view's subviews, in order.
    const std::vector<ui::ViewPtr>& arrangedSubviews() const { return subviews(); }

    void layoutSubviews() override;

private:
    Axis axis_;
    double spacing_ = 0;
};

}  // namespace velta
