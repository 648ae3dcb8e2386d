/*
 * Plays synthetic fingers through a test driver against gesture recognisers on one target view,
 * and checks which states they report and which touches the view still hears. Each test attaches
 * recognisers whose action writes to a StateLog, while the target, itself a TouchLog, records the
 * raw phases. Comparing the two shows who won a touch: a recogniser that takes it leaves the view
 * with "cancelled" in place of "ended". Waiting and holding are simulated by advancing the
 * driver's clock, so timing rules such as the long press and the double tap are exact.
 */
#include "platform/ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/RotationGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using ui::GestureRecognizer;
using ui::GestureState;

namespace {

using std::numbers::pi;

// Records the raw touch phases a view hears.
class TouchLog : public ui::View {
public:
    using View::View;
    std::vector<std::string> phases;
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override { phases.push_back("began"); }
    void touchesMoved(const ui::TouchSet&, const ui::Event&) override {
        // Runs of moves count once, so the expected lists do not depend on how many steps a drag
        // is cut into.
        if (phases.empty() || phases.back() != "moved") phases.push_back("moved");
    }
    void touchesEnded(const ui::TouchSet&, const ui::Event&) override { phases.push_back("ended"); }
    void touchesCancelled(const ui::TouchSet&, const ui::Event&) override { phases.push_back("cancelled"); }
};

// Records the states a recogniser reports, Changed collapsed.
struct StateLog {
    std::vector<GestureState> states;
    // The returned action keeps a pointer to this log, so the log must outlive the recogniser's
    // last report. Tests that attach in a loop remove the recogniser before the round's log goes
    // away.
    GestureRecognizer::Action action() {
        return [this](GestureRecognizer& r) {
            // Only a Changed straight after another is dropped: Began, Changed, Changed, Ended is
            // kept as Began, Changed, Ended.
            if (r.state() == GestureState::Changed && !states.empty() && states.back() == GestureState::Changed) return;
            states.push_back(r.state());
        };
    }
};

// A delegate with fixed answers that a test can flip between gestures. The defaults let touches in
// and let gestures begin, but refuse simultaneous recognition.
class Allow : public ui::GestureRecognizerDelegate {
public:
    bool receive = true, simultaneous = false, begin = true;
    bool shouldReceiveTouch(GestureRecognizer&, const ui::Touch&) override { return receive; }
    bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return simultaneous; }
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
};

class GestureTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        driver = std::make_unique<ui::TestDriver>(foundation::Size{400, 800});
        screen = std::make_shared<ui::ViewController>();
        driver->show(screen);
        target = std::make_shared<TouchLog>(Rect{50, 50, 300, 300});
        screen->view()->addSubview(target);
    }
    void TearDown() override {
        // The driver goes before the base fixture is torn down; left to the member's destructor it
        // would go only afterwards.
        driver.reset();
        AppTest::TearDown();
    }
    template <class R>
    std::shared_ptr<R> attach(StateLog& log) {
        auto r = std::make_shared<R>(log.action());
        target->addGestureRecognizer(r);
        return r;
    }

    std::unique_ptr<ui::TestDriver> driver;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<TouchLog> target;
    // The centre of the target, whose frame runs from 50 to 350 both ways.
    const Point mid{200, 200};
};

using S = std::vector<GestureState>;
const GestureState Began = GestureState::Began, Changed = GestureState::Changed, Ended = GestureState::Ended,
                   Cancelled = GestureState::Cancelled;

TEST_F(GestureTest, TapRecognisesAndTakesTheTouchFromTheView) {
    StateLog log;
    attach<ui::TapGestureRecognizer>(log);
    driver->tap(mid);
    EXPECT_EQ(log.states, (S{Ended}));
    // The tap is recognised on the lift, so the view gets "cancelled" where "ended" would have
    // come.
    EXPECT_EQ(target->phases, (std::vector<std::string>{"began", "cancelled"}));

    driver->tap({10, 10});  // outside the view
    EXPECT_EQ(log.states.size(), 1u);

    // A finger that wanders off is not a tap.
    driver->drag(mid, {mid.x + 100, mid.y}, 0.1, 5);
    EXPECT_EQ(log.states.size(), 1u);
}

TEST_F(GestureTest, SingleTapWaitsForTheDoubleTapToFail) {
    StateLog single, twice;
    auto one = attach<ui::TapGestureRecognizer>(single);
    auto two = attach<ui::TapGestureRecognizer>(twice);
    two->setNumberOfTapsRequired(2);
    // Makes the single tap wait on the double tap: it may report only once two has failed.
    one->requireToFail(two);

    driver->tap(mid);
    EXPECT_TRUE(single.states.empty());  // held while a second tap may come
    // Half a second without a second tap makes the double tap fail, which releases the held single
    // tap.
    driver->advance(0.5);
    EXPECT_EQ(single.states, (S{Ended}));
    EXPECT_TRUE(twice.states.empty());

    driver->doubleTap(mid);
    driver->advance(1);
    EXPECT_EQ(twice.states, (S{Ended}));
    EXPECT_EQ(single.states, (S{Ended}));  // no second single tap

    // Without the requirement the single tap fires on the first tap and the
    // double tap still fires on the second.
    StateLog loose;
    // Only the waiting recogniser is removed; two stays attached, so its log goes on to a second
    // Ended below.
    target->removeGestureRecognizer(one.get());
    auto free = attach<ui::TapGestureRecognizer>(loose);
    driver->doubleTap(mid);
    driver->advance(1);
    // One entry for two taps: the loose recogniser takes the first, and the second goes to the
    // double tap alone.
    EXPECT_EQ(loose.states, (S{Ended}));
    EXPECT_EQ(twice.states, (S{Ended, Ended}));
}

TEST_F(GestureTest, LongPressReportsItsStates) {
    StateLog log;
    auto press = attach<ui::LongPressGestureRecognizer>(log);
    press->setMinimumPressDuration(0.5);

    auto t = driver->touchDown(mid);
    driver->advance(0.4);
    EXPECT_TRUE(log.states.empty());
    // 0.4 s is short of the 0.5 s required and 0.6 s is past it, so Began comes from the clock,
    // with no touch event.
    driver->advance(0.2);
    EXPECT_EQ(log.states, (S{Began}));
    // Once the press has begun the finger may travel: 40 points here only report Changed, whereas
    // 30 points before it begins, further down, make it fail.
    driver->touchMove(t, {mid.x + 40, mid.y});
    driver->touchMove(t, {mid.x + 60, mid.y});
    driver->touchUp(t);
    EXPECT_EQ(log.states, (S{Began, Changed, Ended}));
    // The target starts at x 50, so window x 260 is 210 in its coordinates.
    EXPECT_EQ(press->locationIn(target.get()).x, mid.x + 60 - 50);

    log.states.clear();
    driver->tap(mid);  // too short
    driver->advance(1);
    auto moving = driver->touchDown(mid);
    driver->touchMove(moving, {mid.x + 30, mid.y});  // beyond the allowed movement
    driver->advance(1);
    driver->touchUp(moving);
    EXPECT_TRUE(log.states.empty());
}

TEST_F(GestureTest, PanTranslationVelocityAndReset) {
    StateLog log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    auto zoomed = std::make_shared<ui::View>(Rect{0, 0, 100, 100});
    // Drawn at twice its size, so 150 points in the window are 75 in this view's own coordinates.
    zoomed->setTransform(AffineTransform::scale(2, 2));
    target->addSubview(zoomed);

    Point end;
    Point endInZoomed;
    Point velocity;
    // Copies the values out on every report, so after the drag these hold what the pan measured at
    // its last one.
    pan->addTarget([&](GestureRecognizer&) {
        end = pan->translationIn(nullptr);
        endInZoomed = pan->translationIn(zoomed.get());
        velocity = pan->velocityIn(nullptr);
    });
    driver->drag({100, 100}, {250, 130}, 0.3, 15);
    EXPECT_EQ(log.states, (S{Began, Changed, Ended}));
    EXPECT_NEAR(end.x, 150, 1e-9);
    EXPECT_NEAR(end.y, 30, 1e-9);
    EXPECT_NEAR(endInZoomed.x, 75, 1e-9);  // the view is drawn twice as large
    EXPECT_NEAR(endInZoomed.y, 15, 1e-9);
    EXPECT_NEAR(velocity.x, 500, 1);       // 150 points in 0.3 s
    EXPECT_NEAR(velocity.y, 100, 1);

    // Resetting the translation in the action yields increments that add up.
    double sum = 0;
    // This action joins the earlier ones, which stay attached. Each report adds what has moved
    // since the last reset, and the parts sum to the full 80 points from 100 to 180, so nothing is
    // lost at the start of the pan.
    pan->addTarget([&](GestureRecognizer&) {
        sum += pan->translationIn(nullptr).x;
        pan->setTranslation({0, 0}, nullptr);
    });
    driver->drag({100, 100}, {180, 100}, 0.2, 8);
    EXPECT_NEAR(sum, 80, 1e-9);

    // A still finger is no pan.
    log.states.clear();
    driver->tap(mid);
    EXPECT_TRUE(log.states.empty());
}

TEST_F(GestureTest, PinchAndRotationMeasureTwoFingers) {
    StateLog pinchLog, rotationLog;
    auto pinch = attach<ui::PinchGestureRecognizer>(pinchLog);
    auto allow = std::make_shared<Allow>();
    allow->simultaneous = true;
    // Only the pinch has a delegate, and its consent is enough for both recognisers to run
    // together.
    pinch->setDelegate(allow);
    auto rotation = attach<ui::RotationGestureRecognizer>(rotationLog);

    double lastScale = 0, lastRotation = 0;
    pinch->addTarget([&](GestureRecognizer&) { lastScale = pinch->scale(); });
    rotation->addTarget([&](GestureRecognizer&) { lastRotation = rotation->rotation(); });
    driver->pinch(mid, 2.0, 100);
    EXPECT_EQ(pinchLog.states, (S{Began, Changed, Ended}));
    EXPECT_NEAR(lastScale, 2.0, 1e-9);
    // A straight spread turns nothing, so the rotation stays silent even though it would be
    // allowed to join.
    EXPECT_TRUE(rotationLog.states.empty());

    driver->rotate(mid, pi / 4, 100);
    EXPECT_EQ(rotationLog.states, (S{Began, Changed, Ended}));
    EXPECT_NEAR(lastRotation, pi / 4, 1e-9);

    // Rebasing the scale mid-gesture: the next change multiplies from 1.
    std::vector<double> seen;
    // Each report is then the ratio to the one before. Multiplied together the ratios cancel down
    // to the final distance over the first, 1.5.
    pinch->addTarget([&](GestureRecognizer&) {
        seen.push_back(pinch->scale());
        pinch->setScale(1);
    });
    driver->pinch(mid, 1.5, 100, 0.3, 5);
    double product = 1;
    for (double s : seen) product *= s;
    EXPECT_NEAR(product, 1.5, 1e-9);
}

TEST_F(GestureTest, OnlyOneRecognisesUnlessTheDelegateAllowsBoth) {
    struct Case {
        bool simultaneous;
        bool bothBegin;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.simultaneous);
        StateLog pinchLog, rotationLog;
        auto pinch = attach<ui::PinchGestureRecognizer>(pinchLog);
        auto rotation = attach<ui::RotationGestureRecognizer>(rotationLog);
        auto allow = std::make_shared<Allow>();
        allow->simultaneous = c.simultaneous;
        rotation->setDelegate(allow);

        // Spread and turn at once.
        auto a = driver->touchDown({150, 200});
        auto b = driver->touchDown({250, 200});
        for (int i = 1; i <= 10; ++i) {
            driver->advance(0.03);
            // Both fingers start 50 points from (200,200). The last step has them turned by 0.5
            // radians at 100 points, twice the spread, so either gesture alone has ample cause to
            // begin.
            double angle = 0.05 * i, r = 50 * (1 + 0.1 * i);
            // Both fingers move in one event, so no recogniser sees one moved and the other still
            // in its old place.
            driver->sendMoves({a, b}, {{200 - r * std::cos(angle), 200 - r * std::sin(angle)},
                                       {200 + r * std::cos(angle), 200 + r * std::sin(angle)}});
        }
        driver->touchUp(a);
        driver->touchUp(b);
        bool pinchBegan = !pinchLog.states.empty(), rotationBegan = !rotationLog.states.empty();
        // Which of the two wins is left open; without consent it must be exactly one.
        EXPECT_TRUE(pinchBegan || rotationBegan);
        EXPECT_EQ(pinchBegan && rotationBegan, c.bothBegin);
        // The target is shared by both rounds while the logs belong to one, so the recognisers
        // have to come off here.
        target->removeGestureRecognizer(pinch.get());
        target->removeGestureRecognizer(rotation.get());
    }
}

TEST_F(GestureTest, SwipeRecognisesAllowedDirectionsOnly) {
    struct Case {
        unsigned directions;
        Point to;
        bool recognised;
    };
    // Every swipe starts at mid, (200,200), so the second column is where the finger lifts:
    // (100,200) is 100 points to the left. Directions are bits, and a recogniser set to left and
    // right accepts either.
    const Case cases[] = {
        {ui::SwipeRight, {300, 200}, true},
        {ui::SwipeRight, {100, 200}, false},
        {ui::SwipeLeft | ui::SwipeRight, {100, 200}, true},
        {ui::SwipeUp, {200, 100}, true},
        {ui::SwipeDown, {200, 100}, false},
        {ui::SwipeRight, {300, 300}, false},  // diagonal
        {ui::SwipeRight, {220, 200}, false},  // too short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.directions << " to " << c.to.x << "," << c.to.y);
        StateLog log;
        auto swipe = attach<ui::SwipeGestureRecognizer>(log);
        swipe->setDirection(c.directions);
        driver->swipe(mid, c.to);
        EXPECT_EQ(!log.states.empty(), c.recognised);
        target->removeGestureRecognizer(swipe.get());
    }
    // Too slow is a drag, not a swipe.
    StateLog slow;
    attach<ui::SwipeGestureRecognizer>(slow);
    // 150 points in 2 s is only 75 points a second.
    driver->drag(mid, {350, 200}, 2.0, 40);
    EXPECT_TRUE(slow.states.empty());
}

TEST_F(GestureTest, DelegateGatesTouchesAndBeginning) {
    StateLog log;
    auto tap = attach<ui::TapGestureRecognizer>(log);
    auto allow = std::make_shared<Allow>();
    tap->setDelegate(allow);

    // A refused touch never reaches the recogniser, so nothing is taken from the view and it hears
    // the touch through to "ended".
    allow->receive = false;
    driver->tap(mid);
    EXPECT_TRUE(log.states.empty());
    EXPECT_EQ(target->phases, (std::vector<std::string>{"began", "ended"}));  // the view keeps its touch

    allow->receive = true;
    // Here the recogniser does get the touch, and the refusal comes when it wants to begin; it
    // reports no state at all.
    allow->begin = false;
    driver->tap(mid);
    EXPECT_TRUE(log.states.empty());

    allow->begin = true;
    driver->tap(mid);
    // The refusal held for that tap only: the delegate is asked again for the next one.
    EXPECT_EQ(log.states, (S{Ended}));
}

TEST_F(GestureTest, DisablingStopsRecognitionAndCancelsARunningPan) {
    StateLog log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    pan->setEnabled(false);
    driver->drag({100, 100}, {200, 100});
    EXPECT_TRUE(log.states.empty());

    pan->setEnabled(true);
    auto t = driver->touchDown({100, 100});
    driver->touchMove(t, {150, 100});
    driver->touchMove(t, {160, 100});
    EXPECT_EQ(log.states, (S{Began, Changed}));
    // Disabling reports Cancelled within the call itself, without waiting for another touch event.
    // The rest of that finger's sequence is then ignored, so the count stays at three.
    pan->setEnabled(false);
    EXPECT_EQ(log.states, (S{Began, Changed, Cancelled}));
    driver->touchMove(t, {200, 100});
    driver->touchUp(t);
    EXPECT_EQ(log.states.size(), 3u);
}

TEST_F(GestureTest, ViewsLoseTheirTouchesWhenARecogniserBeginsUnlessTold) {
    StateLog log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    driver->drag({100, 100}, {200, 100}, 0.3, 20);  // the first 5-point move reaches the view
    // 100 points in 20 steps are 5 each. The first is too small for a pan, so the view hears it;
    // then the pan begins and the view's touch is cancelled.
    EXPECT_EQ(target->phases, (std::vector<std::string>{"began", "moved", "cancelled"}));

    target->phases.clear();
    // The pan still runs, but the view now keeps its touch to the end.
    pan->setCancelsTouchesInView(false);
    driver->drag({100, 100}, {200, 100}, 0.3, 20);
    EXPECT_EQ(target->phases, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(GestureTest, TouchesReachTheViewUnderTheTransformedPoint) {
    // Upright, the bar covers x 240 to 260 and y 60 to 260 in the window.
    auto bar = std::make_shared<TouchLog>(Rect{150, 150, 200, 20});  // turned upright about (250, 160)
    bar->setTransform(AffineTransform::rotation(pi / 2));
    screen->view()->addSubview(bar);
    StateLog log;
    auto tap = std::make_shared<ui::TapGestureRecognizer>(log.action());
    bar->addGestureRecognizer(tap);
    Point where;
    tap->addTarget([&](GestureRecognizer& r) { where = r.locationIn(bar.get()); });

    driver->tap({250, 90});  // above the untransformed bar, inside the turned one
    EXPECT_EQ(log.states, (S{Ended}));
    // The tap is 70 points above the centre. Turned back by a quarter, that is 70 to the left of
    // it along the bar: 100 - 70 = 30, at half its height, 10.
    EXPECT_NEAR(where.x, 30, 1e-9);
    EXPECT_NEAR(where.y, 10, 1e-9);
    driver->tap({330, 160});  // inside the untransformed bar only: reaches the view below
    EXPECT_EQ(log.states.size(), 1u);
    EXPECT_EQ(target->phases.back(), "ended");
}

}  // namespace
