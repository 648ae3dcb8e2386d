#include "platform/ui/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/ui/LayoutConstant.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/support/AppTest.h"

using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;
using graphics::Color;
using ui::View;

namespace {

constexpr double pi = std::numbers::pi;

class AnimationTest : public testsupport::AppTest {
protected:
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
    std::vector<bool> completions;
    ui::Completion record() {
        return [this](bool finished) { completions.push_back(finished); };
    }
};

}  // namespace

TEST_F(AnimationTest, PropertiesHoldTheEndAtOnceAndShowTheCurveOnTheClock) {
    ui::animate(1.0, 0, ui::CurveLinear, [&] {
        view->setFrame({100, 0, 100, 100});
        view->setAlpha(0);
        view->setBackgroundColor(Color::rgba(1, 0, 0));
    }, record());
    EXPECT_EQ(view->frame(), (Rect{100, 0, 100, 100}));  // the model value
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->presentationFrame(), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(view->presentationAlpha(), 1);

    advance(0.25);
    EXPECT_NEAR(view->presentationFrame().origin.x, 25, 1e-9);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-9);
    EXPECT_NEAR(view->presentationBackgroundColor()->a, 0.25, 1e-9);
    EXPECT_TRUE(completions.empty());

    advance(0.75);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->presentationFrame(), (Rect{100, 0, 100, 100}));
    EXPECT_EQ(view->presentationAlpha(), 0);
}

TEST_F(AnimationTest, CurvesDelayAndZeroDuration) {
    struct Case {
        unsigned options;
        double atQuarter;  // progress a quarter of the way through
    };
    const Case cases[] = {
        {ui::CurveLinear, 0.25},
        {ui::CurveEaseIn, 0.093},
        {ui::CurveEaseOut, 0.378},
        {ui::CurveEaseInOut, 0.129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        auto v = std::make_shared<View>(Rect{0, 0, 10, 10});
        ui::animate(2.0, 1.0, c.options, [&] { v->setCenter({105, 5}); });
        advance(0.9);
        EXPECT_EQ(v->presentationCenter().x, 5);  // still in the delay
        advance(0.6);
        EXPECT_NEAR(v->presentationCenter().x - 5, 100 * c.atQuarter, 1.0);
        advance(1.5);
        EXPECT_EQ(v->presentationCenter().x, 105);
    }

    ui::animate(0, [&] { view->setAlpha(0.5); }, record());
    EXPECT_EQ(view->presentationAlpha(), 0.5);
    EXPECT_TRUE(completions.empty());  // completions always come on a later turn
    loop().drain();
    EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, ALaterAnimationTakesOverFromWhatIsShown) {
    ui::animate(1.0, 0, ui::CurveLinear, [&] { view->setAlpha(0); }, record());
    advance(0.5);
    ui::animate(1.0, 0, ui::CurveLinear, [&] { view->setAlpha(1); }, record());
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);  // no jump
    advance(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-9);
    EXPECT_EQ(completions, (std::vector<bool>{false}));
    advance(0.5);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_EQ(view->presentationAlpha(), 1);

    ui::animate(1.0, [&] { view->setAlpha(0.2); }, record());
    view->removeAllAnimations();
    EXPECT_EQ(view->presentationAlpha(), 0.2);
    advance(1);
    EXPECT_EQ(completions.back(), false);
}

TEST_F(AnimationTest, SpringOvershootsAndLandsExactly) {
    double peak = 0;
    ui::animateSpring(1.0, 0, 0.3, 0, 0, [&] { view->setCenter({150, 50}); }, record());
    for (int i = 0; i < 20; ++i) {
        advance(0.05);
        peak = std::max(peak, view->presentationCenter().x);
    }
    EXPECT_GT(peak, 155);  // a light damping overshoots the target
    EXPECT_EQ(view->presentationCenter().x, 150);
    EXPECT_EQ(completions, (std::vector<bool>{true}));

    // Critically damped: no overshoot, same exact end.
    peak = 0;
    ui::animateSpring(1.0, 0, 1.0, 0, 0, [&] { view->setCenter({250, 50}); });
    for (int i = 0; i < 20; ++i) {
        advance(0.05);
        peak = std::max(peak, view->presentationCenter().x);
    }
    EXPECT_LE(peak, 250);
    EXPECT_EQ(view->presentationCenter().x, 250);
}

TEST_F(AnimationTest, KeyframesRunInTheirSlots) {
    ui::animateKeyframes(1.0, 0, 0, [&] {
        ui::addKeyframe(0.5, 0.5, [&] { view->setAlpha(1); });
        ui::addKeyframe(0, 0.5, [&] { view->setAlpha(0); });
    }, record());
    EXPECT_EQ(view->alpha(), 1);
    advance(0.25);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
    advance(0.25);
    EXPECT_NEAR(view->presentationAlpha(), 0, 1e-9);
    advance(0.25);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);
    EXPECT_TRUE(completions.empty());
    advance(0.25);
    EXPECT_EQ(view->presentationAlpha(), 1);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, TransformsTurnAndScaleRatherThanBlendMatrices) {
    ui::animate(1.0, 0, ui::CurveLinear,
                [&] { view->setTransform(AffineTransform::rotation(pi / 2).concat(AffineTransform::scale(3, 3))); });
    advance(0.5);
    AffineTransform t = view->presentationTransform();
    EXPECT_NEAR(std::atan2(t.b, t.a), pi / 4, 1e-9);
    EXPECT_NEAR(std::hypot(t.a, t.b), 2, 1e-9);  // halfway from 1 to 3, never through 0
    advance(0.5);
    EXPECT_EQ(view->presentationTransform(), view->transform());
}

TEST_F(AnimationTest, LayoutConstantChangesAnimateWhenLaidOutInABlock) {
    auto root = std::make_shared<View>(Rect{0, 0, 400, 800});
    auto panel = std::make_shared<View>();
    auto bottom = std::make_shared<ui::LayoutConstant>(-200);
    panel->setFrameRule([bottom](Size s) { return Rect{0, s.height - 200 - bottom->constant(), s.width, 200}; });
    bottom->affects(panel);
    root->addSubview(panel);
    root->layoutIfNeeded();
    EXPECT_EQ(panel->frame().origin.y, 800);  // below the screen

    bottom->setConstant(0);
    ui::animate(0.4, 0, ui::CurveLinear, [&] { root->layoutIfNeeded(); }, record());
    EXPECT_EQ(panel->frame().origin.y, 600);
    advance(0.2);
    EXPECT_NEAR(panel->presentationFrame().origin.y, 700, 1e-9);
    advance(0.2);
    EXPECT_EQ(panel->presentationFrame().origin.y, 600);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, SnapshotsDrawWhatTheClockShows) {
    view->setBackgroundColor(Color::rgba(0, 0, 0));
    ui::animate(1.0, 0, ui::CurveLinear, [&] { view->setAlpha(0); });
    advance(0.5);
    auto image = ui::snapshot(*view, 1);
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->colorAt(50, 50).a, 0.5, 2.0 / 255);
    advance(0.5);
    EXPECT_EQ(ui::snapshot(*view, 1)->colorAt(50, 50).a, 0);
}
