#pragma once
// A row of stars showing a rating between minimumValue and maximumValue
// (the number of stars); a tap or drag sets it (whole stars, half stars,
// or exact fractions) and sends ValueChanged, on every move when continuous.

#include "platform/ui/Control.h"

namespace ui {

class StarRatingView : public Control {
public:
    explicit StarRatingView(foundation::Rect frame = {}) : Control(frame) {}
    const char* className() const override { return "StarRatingView"; }

    int maximumValue() const { return max_; }
    void setMaximumValue(int stars);
    double minimumValue() const { return min_; }
    void setMinimumValue(double value);
    double value() const { return value_; }
    // Clamped to the range; sends nothing.
    void setValue(double value);
    bool allowsHalfStars = false;
    bool accurateHalfStars = false;  // with half stars: any fraction
    bool continuous = true;
    double spacing = 5;
    graphics::Color tintColor = graphics::Color::rgba(1, 0.8, 0);
    graphics::Color emptyStarColor = graphics::Color::white(0.8);

    // The rating a touch at `x` stands for, and the frame of a star.
    double valueForX(double x) const;
    foundation::Rect starFrame(int index) const;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;

private:
    void follow(const Touch& touch, bool send);
    int max_ = 5;
    double min_ = 0;
    double value_ = 0;
};

}  // namespace ui
