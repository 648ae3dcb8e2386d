#pragma once
// What a scroll view tells the object that follows it (all optional).
// Velocities are in points per millisecond, as layouts that snap expect.

#include <memory>

#include "platform/foundation/Geometry.h"

namespace ui {

class ScrollView;
class View;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // The finger lifted; `target` is where the content will come to rest and
    // may be changed.
    virtual void scrollViewWillEndDragging(ScrollView&, foundation::Point /*velocity*/,
                                           foundation::Point& /*target*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    // An animated setContentOffset / scrollRectToVisible / zoom finished.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}

    // The subview that zooming scales (nullptr: the view does not zoom).
    virtual std::shared_ptr<View> viewForZooming(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
};

}  // namespace ui
