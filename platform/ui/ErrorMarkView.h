#pragma once
// The mark the progress indicator shows with an error: a cross in a ring,
// drawn in `color`.

#include "platform/ui/View.h"

namespace ui {

class ErrorMarkView : public View {
public:
    explicit ErrorMarkView(foundation::Rect frame = {0, 0, 36, 36}) : View(frame) {}
    const char* className() const override { return "ErrorMarkView"; }

    graphics::Color color = graphics::Color::whiteColor();
    double lineWidth = 2;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;
};

}  // namespace ui
