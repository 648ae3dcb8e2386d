#pragma once
// Places each item at a rectangle the caller lists (one list per section),
// scaled by `scale`. Sections follow each other downwards (or side by side
// for Horizontal), each starting where the one before ends. Items with no
// rectangle are not shown.

#include <vector>

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/FlowLayout.h"

namespace ui {

class FrameListLayout : public CollectionViewLayout {
public:
    const std::vector<std::vector<foundation::Rect>>& frames() const { return frames_; }
    void setFrames(std::vector<std::vector<foundation::Rect>> frames) { frames_ = std::move(frames); invalidateLayout(); }
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s; invalidateLayout(); }
    ScrollDirection stacking() const { return stacking_; }
    void setStacking(ScrollDirection d) { stacking_ = d; invalidateLayout(); }

    void prepare() override;

private:
    std::vector<std::vector<foundation::Rect>> frames_;
    double scale_ = 1;
    ScrollDirection stacking_ = ScrollDirection::Vertical;
};

}  // namespace ui
