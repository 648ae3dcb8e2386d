#pragma once
// A transparent view laid over another that passes every touch landing on
// it to its receiver view (a shape veil over a zoomable picture: the veil
// is drawn on top, the picture underneath pans and zooms). Without a
// receiver it takes no touches at all.

#include <memory>

#include "platform/ui/View.h"

namespace ui {

class TouchForwardingView : public View {
public:
    explicit TouchForwardingView(foundation::Rect frame = {}) : View(frame) {}
    const char* className() const override { return "TouchForwardingView"; }

    void setReceiver(std::weak_ptr<View> receiver) { receiver_ = std::move(receiver); }
    ViewPtr receiver() const { return receiver_.lock(); }

    ViewPtr hitTest(foundation::Point point, const Event* event = nullptr) override;

private:
    std::weak_ptr<View> receiver_;
};

}  // namespace ui
