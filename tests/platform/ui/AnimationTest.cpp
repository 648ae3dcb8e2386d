/*
 * Checks view animations on a virtual clock, where a test can stop at an exact moment. A property
 * set inside an animation block takes its end value at once, while the presentation values follow
 * the curve as time advances. Completions arrive on a later turn of the loop, with true for an
 * animation that ran out and false for one that was replaced or removed. The cases go from single
 * curves through springs, keyframes and layout to repeating animations.
 */
#include "platform/ui/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/ui/LayoutConstant.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"

using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;
using graphics::Color;
using ui::View;

namespace {

using std::numbers::pi;

// Collects the finished flags in the order in which the completions ran, so one comparison checks
// their number, order and result.
class AnimationTest : public testsupport::AppTest {
protected:
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
    std::vector<bool> completions;
    ui::Completion record() {
        return [this](bool finished) { completions.push_back(finished); };
    }
};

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

    // A quarter of the linear second: x is 25 of 100 and alpha has gone from 1 to 0.75. The view
    // had no background before, so the red fades in from clear and its own alpha is 0.25.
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
    // After the 1 s delay, 0.9 + 0.6 s is 0.5 s into a 2 s run, a quarter of the way. The centre
    // travels 100 points, so ease-in should show about 9.3 of them, with one point of tolerance.
    // The last 1.5 s end the run exactly.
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

    // With no duration the end value shows at once, but the completion still waits for the loop.
    ui::animate(0, [&] { view->setAlpha(0.5); }, record());
    EXPECT_EQ(view->presentationAlpha(), 0.5);
    EXPECT_TRUE(completions.empty());  // completions always come on a later turn
    loop().drain();
    EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(AnimationTest, ALaterAnimationTakesOverFromWhatIsShown) {
    ui::animate(1.0, 0, ui::CurveLinear, [&] { view->setAlpha(0); }, record());
    advance(0.5);
    // The new run starts from the shown 0.5, not from the model's 0. Half a second later it is
    // midway between 0.5 and 1, at 0.75, and the replaced animation has reported false.
    ui::animate(1.0, 0, ui::CurveLinear, [&] { view->setAlpha(1); }, record());
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-9);  // no jump
    advance(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-9);
    EXPECT_EQ(completions, (std::vector<bool>{false}));
    advance(0.5);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_EQ(view->presentationAlpha(), 1);

    ui::animate(1.0, [&] { view->setAlpha(0.2); }, record());
    // Removing an animation shows the model value immediately. Its completion still comes, with
    // false.
    view->removeAllAnimations();
    EXPECT_EQ(view->presentationAlpha(), 0.2);
    advance(1);
    EXPECT_EQ(completions.back(), false);
}

TEST_F(AnimationTest, SpringOvershootsAndLandsExactly) {
    double peak = 0;
    // The centre goes from 50 to 150, so a peak above 155 is an overshoot of more than 5 percent
    // of the way. Twenty steps of 0.05 s cover the whole second and sample the curve closely
    // enough to catch it.
    ui::animateSpring(1.0, 0, 0.3, 0, 0, [&] { view->setCenter({150, 50}); }, record());
    for (int i = 0; i < 20; ++i) {
        advance(0.05);
        peak = std::max(peak, view->presentationCenter().x);
    }
    EXPECT_GT(peak, 155);  // a light damping overshoots the target
    // The comparison is exact, so the last frame has to be the target itself and not a point of
    // the spring curve close to it.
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
    // The keyframes are added in reverse order on purpose. Their start times decide the sequence:
    // alpha falls to 0 in the first half and rises to 1 in the second.
    ui::animateKeyframes(1.0, 0, 0, [&] {
        ui::addKeyframe(0.5, 0.5, [&] { view->setAlpha(1); });
        ui::addKeyframe(0, 0.5, [&] { view->setAlpha(0); });
    }, record());
    // The model takes the value of the keyframe that is latest in time, although the block that
    // sets 0 was added after it.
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
    // Halfway, the angle is 45 degrees and the scale 2. Blending the matrix entries instead would
    // give a = 0.5 and b = 1.5, which is about 72 degrees and a scale of about 1.58.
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
    // The rule subtracts the constant from the bottom position. With -200 the top edge is 800 -
    // 200 + 200 = 800, and with 0 it is 600.
    panel->setFrameRule([bottom](Size s) { return Rect{0, s.height - 200 - bottom->constant(), s.width, 200}; });
    bottom->affects(panel);
    root->addSubview(panel);
    root->layoutIfNeeded();
    EXPECT_EQ(panel->frame().origin.y, 800);  // below the screen

    bottom->setConstant(0);
    // The constant was changed before the block, but the frame moves when layout runs. Laying out
    // inside the block is what makes the move an animation, with 700 shown at half time.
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
    // The picture has to show the presented alpha and not the model's 0. Two steps of 255 allow
    // for rounding in the pixels.
    EXPECT_NEAR(image->colorAt(50, 50).a, 0.5, 2.0 / 255);
    advance(0.5);
    EXPECT_EQ(ui::snapshot(*view, 1)->colorAt(50, 50).a, 0);
}

TEST_F(AnimationTest, RepeatsAndReversesOnTheClockThenShowsTheEnd) {
    struct Case {
        const char* name;
        unsigned options;
        double count;  // 0: not asked
        std::vector<std::pair<double, double>> alphaAt;  // seconds from the start, shown alpha
        double finishedAfter;
    };
    // Alpha goes from 1 to 0 linearly over one second per play.
    const Case cases[] = {
        {"autoreverse plays there and back once", ui::Autoreverse, 0,
         {{0.25, 0.75}, {1.0, 0.0}, {1.25, 0.25}, {1.75, 0.75}}, 2.0},
        {"two plays", ui::Repeat, 2, {{0.5, 0.5}, {1.25, 0.75}, {1.75, 0.25}}, 2.0},
        {"a play and a half", ui::Repeat, 1.5, {{1.25, 0.75}, {1.45, 0.55}}, 1.5},
        {"three reversing plays", ui::Repeat | ui::Autoreverse, 3, {{0.5, 0.5}, {1.5, 0.5}, {3.0, 0.0}, {4.0, 1.0}, {5.25, 0.25}}, 6.0},
    };
    // In "a play and a half" the second play is a quarter through at 1.25 s, so alpha is 0.75, and
    // everything stops at 1.5 s. A reversing play takes 2 s, so three take 6 s. At 5.25 s the
    // third is 1.25 s in, on its way back, with alpha at 0.25.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions.clear();
        view->setAlpha(1);
        // The clock runs on from case to case, so the times in the table are counted from here.
        double start = loop().now();
        ui::animate(1.0, 0, ui::CurveLinear | c.options, [&] {
            // Without a count, Autoreverse alone plays there and back one time.
            if (c.count > 0) ui::setAnimationRepeatCount(c.count);
            view->setAlpha(0);
        }, record());
        EXPECT_EQ(view->alpha(), 0);  // the model holds the end value at once
        for (auto [at, alpha] : c.alphaAt) {
            advance(start + at - loop().now());
            EXPECT_NEAR(view->presentationAlpha(), alpha, 1e-9) << "at " << at;
        }
        EXPECT_TRUE(completions.empty());
        // Stops 0.01 s before the expected end and then steps 0.01 s past it, which pins the
        // completion to that short span.
        advance(start + c.finishedAfter - loop().now() - 0.01);
        EXPECT_TRUE(completions.empty());
        advance(0.02);
        EXPECT_EQ(completions, (std::vector<bool>{true}));
        EXPECT_FALSE(view->isAnimating());
        EXPECT_EQ(view->presentationAlpha(), 0);  // after the last play: the end value, even when reversing
    }
}

TEST_F(AnimationTest, APulseRepeatsForEverUntilItIsStopped) {
    // A button that pulses: scale to 1.1 and back, for ever.
    for (double count : {0.0, std::numeric_limits<double>::infinity()}) {
        // Repeat without a count and an infinite count must behave alike, so both go through the
        // same checks.
        SCOPED_TRACE(count);
        completions.clear();
        view->setTransform({});
        ui::animate(0.25, 0, ui::AllowUserInteraction | ui::Repeat | ui::Autoreverse | ui::CurveLinear, [&] {
            if (count > 0) ui::setAnimationRepeatCount(count);
            view->setTransform(AffineTransform::scale(1.1, 1.1));
        }, record());
        // Half of a 0.25 s play shows half of the added 0.1, so the scale is 1.05. There and back
        // takes 0.5 s.
        advance(0.125);
        EXPECT_NEAR(view->presentationTransform().a, 1.05, 1e-9);
        advance(999.875);  // a thousand seconds from the start: 2000 whole plays, back at the start of one
        // The tolerance is wider than above because the position within a play is worked out from
        // a much larger time.
        EXPECT_NEAR(view->presentationTransform().a, 1.0, 1e-6);
        advance(0.25);
        EXPECT_NEAR(view->presentationTransform().a, 1.1, 1e-6);
        EXPECT_TRUE(view->isAnimating());
        EXPECT_TRUE(completions.empty());

        // Stopping the pulse leaves the model value of 1.1 in place. The zero advance gives the
        // loop a turn, so that the completion can report false.
        view->removeAllAnimations();
        advance(0);
        EXPECT_EQ(completions, (std::vector<bool>{false}));
        EXPECT_EQ(view->presentationTransform().a, 1.1);
    }
    // A window keeps drawing a pulse but counts as settled with only a pulse running.
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 200, 200});
    window->addSubview(view);
    ui::animate(0.25, 0, ui::Repeat | ui::Autoreverse, [&] { view->setTransform(AffineTransform::scale(1.2, 1.2)); });
    // Code that waits for a window to settle needs the second question, because an endless pulse
    // would keep the first one true for ever. The short fade added below counts as ending until
    // its 0.25 s are over.
    EXPECT_TRUE(window->hasAnimations());
    EXPECT_FALSE(window->hasEndingAnimations());
    ui::animate(0.25, [&] { view->setAlpha(0.5); });
    EXPECT_TRUE(window->hasEndingAnimations());
    advance(0.3);
    EXPECT_FALSE(window->hasEndingAnimations());
    EXPECT_TRUE(window->hasAnimations());
    view->removeAllAnimations();
    advance(0);
    completions.clear();

    // A pulse that changes nothing still finishes, after one play.
    ui::animate(0.25, 0, ui::Repeat, [&] { view->setAlpha(view->alpha()); }, record());
    // The single play of 0.25 s is over by now. There was no change to repeat, so the completion
    // reports true and nothing keeps running.
    advance(0.3);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    EXPECT_FALSE(view->isAnimating());

    // A new animation of the same property replaces the pulse and ends it too.
    completions.clear();
    // The fade further up left alpha at 0.5. Without this line the pulse to 0.5 would change
    // nothing and would end after one play instead of being replaced.
    view->setAlpha(1);
    ui::animate(0.25, 0, ui::Repeat | ui::Autoreverse, [&] { view->setAlpha(0.5); }, record());
    // The pulse reports false first, because it was replaced, and the 0.1 s animation reports true
    // when it ends.
    ui::animate(0.1, [&] { view->setAlpha(1); }, record());
    advance(0.2);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(AnimationTest, RepeatCountOutsideABlockOrInKeyframesChangesNothing) {
    ui::setAnimationRepeatCount(5);  // no block open: ignored
    ui::animate(1.0, 0, ui::CurveLinear, [&] { view->setAlpha(0); }, record());
    // Just past one play of 1 s. Had the count of 5 carried over into this block, the completion
    // would still be missing.
    advance(1.01);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    ui::animateKeyframes(1.0, 0, 0, [&] {
        ui::setAnimationRepeatCount(3);
        // One keyframe fills the whole second, so a count of 3 taken up here would also show as a
        // late completion.
        ui::addKeyframe(0, 1, [&] { view->setAlpha(1); });
    }, record());
    advance(1.01);
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
    EXPECT_FALSE(view->isAnimating());
}

}  // namespace
