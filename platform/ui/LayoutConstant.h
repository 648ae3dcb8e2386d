#pragma once
// A number a view's frame is computed from (a constraint's constant and
// multiplier, without a solver). Panels change it and lay out, inside an
// animation block to animate:
//
//   auto bottom = std::make_shared<ui::LayoutConstant>(-200);
//   panel->setFrameRule([bottom](foundation::Size s) { return foundation::Rect{0, s.height + bottom->constant() - 200, s.width, 200}; });
//   bottom->affects(panel);
//   bottom->setConstant(0);
//   ui::animate(0.3, [&] { root->layoutIfNeeded(); });

#include <memory>
#include <vector>

namespace ui {

class View;

class LayoutConstant {
public:
    explicit LayoutConstant(double constant = 0, double multiplier = 1)
        : constant_(constant), multiplier_(multiplier) {}

    double constant() const { return constant_; }
    void setConstant(double constant);
    // An aspect or size multiplier.
    double multiplier() const { return multiplier_; }
    void setMultiplier(double multiplier);
    // value * multiplier + constant.
    double apply(double value) const { return value * multiplier_ + constant_; }

    // Views whose frame rules read this value: a change asks their
    // superviews to lay out again.
    void affects(const std::shared_ptr<View>& view) { views_.push_back(view); }

private:
    void invalidate();
    double constant_;
    double multiplier_;
    std::vector<std::weak_ptr<View>> views_;
};

}  // namespace ui
