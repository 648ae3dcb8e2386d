#pragma once
// A view filled with a linear gradient: colours at locations (0..1; evenly
// spread when none are given) along the line from startPoint to endPoint,
// both in unit coordinates of the bounds (0,0 top left, 1,1 bottom right).
// setColors() with a duration blends from the colours shown to the new
// ones on the run loop's clock. Stands in for a gradient layer; the name
// GradientLayer means the same class.

#include <optional>
#include <vector>

#include "platform/ui/ProgressAnimation.h"
#include "platform/ui/View.h"

namespace ui {

class GradientView : public View {
public:
    explicit GradientView(foundation::Rect frame = {}) : View(frame) {}
    const char* className() const override { return "GradientView"; }

    const std::vector<graphics::Color>& colors() const { return colors_; }
    // A duration > 0 animates from the colours shown now (the same count
    // of colours is needed; otherwise they change at once).
    void setColors(std::vector<graphics::Color> colors, double duration = 0);
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations) { locations_ = std::move(locations); setNeedsDisplay(); }
    foundation::Point startPoint() const { return start_; }
    void setStartPoint(foundation::Point p) { start_ = p; setNeedsDisplay(); }
    foundation::Point endPoint() const { return end_; }
    void setEndPoint(foundation::Point p) { end_ = p; setNeedsDisplay(); }

    // The colours drawn now (between old and new while animating).
    std::vector<graphics::Color> presentationColors() const;
    // The stop locations used for `count` colours.
    std::vector<double> stopLocations(size_t count) const;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    std::vector<graphics::Color> colors_, fromColors_;
    std::vector<double> locations_;
    foundation::Point start_{0.5, 0}, end_{0.5, 1};
    ProgressAnimation blend_{1};
};

using GradientLayer = GradientView;

}  // namespace ui
