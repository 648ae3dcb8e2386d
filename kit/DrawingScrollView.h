#pragma once
// A scroll view over a drawing: touches always reach the content (a
// one-finger stroke draws), and a touch that begins while the scroll view
// is being dragged ends there instead of starting a stroke.

#include "platform/ui/ScrollView.h"

namespace velta {

class DrawingScrollView : public ui::ScrollView {
public:
    explicit DrawingScrollView(foundation::Rect frame = {});
    const char* className() const override { return "DrawingScrollView"; }

    // Both answer true for every content view.
    bool touchesShouldBegin(const ui::TouchSet& touches, const ui::Event& event, const ui::View* contentView) const;
    bool touchesShouldCancelInContentView(const ui::View* contentView) const;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
};

}  // namespace velta
