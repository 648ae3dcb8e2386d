/*
 * Drives a scroll view with simulated fingers and a hand-moved clock, then checks where the
 * content rests and which delegate calls arrived on the way. The fixture shows a 400 by 600 scroll
 * view over content 3000 high, so its offset runs from 0 to 2400, and the zoom tests put a small
 * zoomable view in its place. ScrollLog is the delegate: it lists the calls in order, counts the
 * frequent ones and can steer the resting place or name the view to zoom. Gliding, springing back
 * and animated moves progress with ui->advance, so a test has to advance the clock before it reads
 * a final offset.
 */
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/AppTest.h"

using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Writes what the scroll view reports, one word per call.
class ScrollLog : public ui::ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    // Scroll and zoom reports are counted and not listed, since their number depends on how many
    // steps a movement takes; in calls they would spoil the exact comparisons.
    int scrolls = 0;
    int zooms = 0;
    double endZoomScale = 0;
    ui::ViewPtr zoomView;
    std::function<void(Point&)> adjustTarget;

    void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(ui::ScrollView&, Point, Point& target) override {
        calls.push_back("willEndDragging");
        // The target comes by reference, so whatever the hook writes into it becomes the place
        // where the scroll view will rest.
        if (adjustTarget) adjustTarget(target);
    }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
    ui::ViewPtr viewForZooming(ui::ScrollView&) override { return zoomView; }
    void scrollViewWillBeginZooming(ui::ScrollView&, ui::View*) override { calls.push_back("willBeginZooming"); }
    void scrollViewDidZoom(ui::ScrollView&) override { ++zooms; }
    void scrollViewDidEndZooming(ui::ScrollView&, ui::View* view, double scale) override {
        // Checks that the view reported at the end is the one viewForZooming handed out, and makes
        // a mismatch visible in the log.
        calls.push_back(view == zoomView.get() ? "didEndZooming" : "didEndZooming(wrong view)");
        endZoomScale = scale;
    }
};

class ScrollViewTest : public controltest::ScreenTest {
protected:
    ScrollViewTest() : ScreenTest(Size{400, 800}) {}
    void SetUp() override {
        ScreenTest::SetUp();
        scroll = std::make_shared<ui::ScrollView>(Rect{0, 0, 400, 600});
        // As wide as the view itself, so there is no room to scroll sideways.
        scroll->setContentSize({400, 3000});
        log = std::make_shared<ScrollLog>();
        scroll->setDelegate(log);
        screen->view()->addSubview(scroll);
        ui->settle();
    }
    // A drag that stops before lifting (no fling).
    void slowDrag(Point from, Point to) {
        auto t = ui->touchDown(from);
        for (int i = 1; i <= 10; ++i) {
            ui->advance(0.03);
            ui->touchMove(t, {from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10});
        }
        // The finger rests for 0.3 seconds and then reports the same point again, so its speed at
        // the lift is nil and no glide follows. Without the rest the last steps would count as a
        // fling.
        ui->advance(0.3);
        ui->touchMove(t, to);
        ui->touchUp(t);
        ui->settle();
    }

    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<ScrollLog> log;
};

TEST_F(ScrollViewTest, SlowDragFollowsTheFingerAndDoesNotDecelerate) {
    slowDrag({200, 500}, {200, 300});
    EXPECT_NEAR(scroll->contentOffset().y, 200, 0.5);
    EXPECT_EQ(scroll->contentOffset().x, 0);  // content as wide as the view: no sideways motion
    EXPECT_GT(log->scrolls, 3);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"willBeginDragging", "willEndDragging", "didEndDragging"}));
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, FlingDeceleratesOnTheClockAndEndsWithinTheContent) {
    // A negative expectFinal means that no exact resting place is known and a lower bound is
    // checked instead.
    struct Case { const char* name; double rate; Point from, to; double expectFinal; };
    const Case cases[] = {
        {"normal rate glides far", ui::ScrollView::decelerationRateNormal, {200, 500}, {200, 300}, -1},
        {"towards the top stops at the edge", ui::ScrollView::decelerationRateNormal, {200, 100}, {200, 300}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts away from both edges, so that the content can glide either way; the log is
        // emptied after this so that it holds the fling alone.
        scroll->setContentOffset({0, 500});
        log->calls.clear();
        scroll->setDecelerationRate(c.rate);
        ui->swipe(c.from, c.to);
        // The clock hasn't moved since the lift, so the log ends with the start of the glide:
        // three dragging calls and willBeginDecelerating.
        ASSERT_EQ(log->calls.size(), 4u);
        EXPECT_EQ(log->calls[2], "didEndDragging(decelerate)");
        EXPECT_EQ(log->calls[3], "willBeginDecelerating");
        EXPECT_TRUE(scroll->isDecelerating());
        double early = scroll->contentOffset().y;
        ui->advance(0.2);
        double later = scroll->contentOffset().y;
        EXPECT_NE(early, later);  // still moving after the finger left
        ui->advance(10);
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_EQ(log->calls.back(), "didEndDecelerating");
        EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "didEndDecelerating"), 1);
        double y = scroll->contentOffset().y;
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 3000 - 600);
        // The first case starts at 500 and is dragged by 200, so passing 800 needs at least 100
        // points of gliding. The second is dragged from 500 to about 300 and its glide is cut off
        // at 0.
        if (c.expectFinal >= 0) EXPECT_EQ(y, c.expectFinal);
        else EXPECT_GT(y, 500 + 200 + 100);  // travelled well past the drag itself
    }
}

TEST_F(ScrollViewTest, FastDecelerationTravelsLessThanNormal) {
    double travelled[2];
    const double rates[2] = {ui::ScrollView::decelerationRateNormal, ui::ScrollView::decelerationRateFast};
    for (int i = 0; i < 2; ++i) {
        scroll->setContentOffset({0, 0});
        scroll->setDecelerationRate(rates[i]);
        ui->swipe({200, 500}, {200, 400});
        ui->advance(10);
        travelled[i] = scroll->contentOffset().y;
    }
    // The drag itself covers 100 points, so more than that proves that the fast rate still glides
    // a little.
    EXPECT_GT(travelled[1], 100);
    EXPECT_LT(travelled[1], travelled[0]);
}

TEST_F(ScrollViewTest, EdgesRubberBandOnlyWhenBouncing) {
    for (bool bounces : {true, false}) {
        SCOPED_TRACE(bounces ? "bounces" : "no bounce");
        scroll->setBounces(bounces);
        scroll->setContentOffset({0, 0});
        auto t = ui->touchDown({200, 100});
        for (int i = 1; i <= 10; ++i) {
            ui->advance(0.03);
            // Pulls the content down by 200 in all while it is already at its top, so the whole
            // movement goes beyond the edge.
            ui->touchMove(t, {200, 100.0 + 20 * i});
        }
        double during = scroll->contentOffset().y;
        if (bounces) {
            EXPECT_LT(during, -50);
            EXPECT_GT(during, -200);  // resisted: less than the finger's 200
        } else {
            EXPECT_EQ(during, 0);
        }
        // Holding still before the lift leaves no fling, so the only motion left is the spring
        // back to 0 in the bouncing case.
        ui->advance(0.3);
        ui->touchMove(t, {200, 300});
        ui->touchUp(t);
        ui->advance(5);
        EXPECT_EQ(scroll->contentOffset().y, 0);
    }
}

TEST_F(ScrollViewTest, DelegateMayMoveTheRestingPlace) {
    // Rounds the resting place to the nearest 100: a target of 460 would become 500.
    log->adjustTarget = [](Point& target) { target.y = std::round(target.y / 100) * 100; };
    ui->swipe({200, 500}, {200, 380});
    ui->advance(10);
    EXPECT_EQ(std::fmod(scroll->contentOffset().y, 100.0), 0);
    EXPECT_GT(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, PagingRestsOnWholePages) {
    scroll->setFrame({0, 0, 400, 600});
    // Five pages of 400 side by side, exactly as high as the view, so the movement is sideways
    // only.
    scroll->setContentSize({400 * 5, 600});
    scroll->setPagingEnabled(true);
    struct Case { const char* name; Point from, to; bool fling; double page; };
    // A page turns at half its width, 200, in a slow drag: 100 falls back and 250 turns. A fling
    // turns one page in its direction whatever its length, 80 or 380, and from page 0 there is
    // nothing to go back to.
    const Case cases[] = {
        {"short slow drag falls back", {300, 300}, {200, 300}, false, 0},
        {"slow drag past half turns", {350, 300}, {100, 300}, false, 1},
        {"short fling turns one page", {300, 300}, {220, 300}, true, 1},
        {"long fling still one page", {390, 300}, {10, 300}, true, 1},
        {"fling backwards from page 0 stays", {100, 300}, {300, 300}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset({0, 0});
        if (c.fling) ui->swipe(c.from, c.to);
        else slowDrag(c.from, c.to);
        ui->advance(5);
        EXPECT_EQ(scroll->contentOffset().x, c.page * 400);
        EXPECT_FALSE(scroll->isDecelerating());
    }
}

TEST_F(ScrollViewTest, SetContentOffsetAnimatedRunsOnTheClock) {
    // Nothing moves until the clock does. The offset is under way after 0.15 seconds and must have
    // arrived exactly by 0.35.
    scroll->setContentOffset({0, 1000}, true);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    ui->advance(0.15);
    EXPECT_GT(scroll->contentOffset().y, 100);
    EXPECT_LT(scroll->contentOffset().y, 900);
    ui->advance(0.2);
    EXPECT_EQ(scroll->contentOffset().y, 1000);
    EXPECT_EQ(log->calls, std::vector<std::string>{"didEndScrollingAnimation"});
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesTheLeastNeeded) {
    struct Case { Rect rect; double from, expect; };
    // The view shows 600 points. In the first row the rect ends at 1050, and 1050 less 600 gives
    // 450. From 500 the view shows 500 to 1100, which already holds 700 to 750. The last rect ends
    // at 3200 and would ask for 2600, but the furthest offset is 2400.
    const Case cases[] = {
        {{0, 1000, 50, 50}, 0, 450},      // below: its bottom meets the bottom edge
        {{0, 100, 50, 50}, 500, 100},     // above: its top meets the top edge
        {{0, 700, 50, 50}, 500, 500},     // already shown: no motion
        {{0, 2900, 50, 300}, 0, 2400},    // past the end: clamped to the content
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({0, c.from});
        scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll->contentOffset().y, c.expect) << c.rect.origin.y;
    }
}

TEST_F(ScrollViewTest, OneAxisScrollViewLeavesCrossDragsToTheOneAroundIt) {
    auto strip = std::make_shared<ui::ScrollView>(Rect{0, 100, 400, 100});
    // Its content is exactly as high as the strip, so the strip can take sideways drags and has no
    // use for vertical ones.
    strip->setContentSize({2000, 100});
    scroll->addSubview(strip);
    // The finger lands inside the strip, at y 100 to 200, yet the outer view moves by the full
    // 100. That lifts the strip to the top, where the next drag finds it.
    slowDrag({200, 150}, {200, 50});  // vertical drag on the strip
    EXPECT_NEAR(scroll->contentOffset().y, 100, 0.5);
    EXPECT_EQ(strip->contentOffset().x, 0);
    slowDrag({300, 50}, {100, 50});  // the strip is now at y 0..100 on screen
    EXPECT_NEAR(strip->contentOffset().x, 200, 0.5);
    EXPECT_NEAR(scroll->contentOffset().y, 100, 0.5);
}

TEST_F(ScrollViewTest, TwoFingerPanIgnoresOneFinger) {
    scroll->setPanRequiresTwoFingers(true);
    slowDrag({200, 500}, {200, 300});
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

class ZoomTest : public ScrollViewTest {
protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        content = std::make_shared<ui::View>(Rect{0, 0, 200, 300});
        scroll->addSubview(content);
        // At scale 1 the content size equals the view's own size, and later it has to grow with
        // the zoom.
        scroll->setContentSize({200, 300});
        scroll->setMinimumZoomScale(0.5);
        scroll->setMaximumZoomScale(4);
        log->zoomView = content;
    }
    std::shared_ptr<ui::View> content;
};

TEST_F(ZoomTest, PinchZoomsAboutTheFingersAndBouncesBackToTheLimit) {
    // The content point under the fingers stays under them.
    Point mid{100, 150};
    // The fingers pinch about (100, 150), the middle of the content. At scale 3 that point lies at
    // (300, 450) in the content, so an offset of about (200, 300) keeps it under them.
    ui->pinch(mid, 3.0);
    ui->advance(1);
    EXPECT_NEAR(scroll->zoomScale(), 3.0, 0.15);
    // Takes the fingers' place back into the content's own unscaled coordinates, where it should
    // still be about (100, 150).
    Point under = content->convertPointFrom(mid, nullptr);
    EXPECT_NEAR(under.x, 100, 2);
    EXPECT_NEAR(under.y, 150, 2);
    EXPECT_GT(scroll->contentOffset().x, 150);
    EXPECT_NEAR(scroll->contentSize().width, 200 * scroll->zoomScale(), 1e-6);
    EXPECT_EQ(log->calls.front(), "willBeginZooming");
    EXPECT_EQ(log->calls.back(), "didEndZooming");
    EXPECT_DOUBLE_EQ(log->endZoomScale, scroll->zoomScale());
    EXPECT_GT(log->zooms, 3);

    // From about 3 a further threefold pinch asks for about 9, well over the limit of 4.
    ui->pinch(mid, 3.0);  // past the maximum: springs back
    ui->advance(1);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 4.0);
    Point off = scroll->contentOffset();
    EXPECT_GE(off.x, 0);
    EXPECT_LE(off.x, scroll->maximumContentOffset().x);
}

TEST_F(ZoomTest, SetZoomScaleClampsAndCentresSmallContent) {
    scroll->setCentersZoomingView(true);
    struct Case { double asked, scale; Point center; };
    // On a side where the zoomed content is smaller than the bounds, its centre is that of the
    // bounds; otherwise it is half the zoomed size, which puts the content's edge at 0. Scale 3
    // gives 600 by 900 and so (300, 450).
    const Case cases[] = {
        {0.5, 0.5, {200, 300}},    // 100 x 150 centred in 400 x 600
        {0.1, 0.5, {200, 300}},    // below the minimum
        {3, 3, {300, 450}},        // 600 x 900: larger than the bounds, no centring
        {9, 4, {400, 600}},        // above the maximum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        scroll->setZoomScale(c.asked);
        // The scale asked for is absolute and not a factor on the current one, so the rows don't
        // depend on their order.
        EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.scale);
        EXPECT_DOUBLE_EQ(content->center().x, c.center.x);
        EXPECT_DOUBLE_EQ(content->center().y, c.center.y);
        EXPECT_DOUBLE_EQ(content->frame().width(), 200 * c.scale);
    }
}

TEST_F(ScrollViewTest, CentredContentCenterHoldsOnlyTheSmallerSidesInTheMiddle) {
    // The bounds are 400 x 600.
    struct Case { Size content; Point center; };
    // Each axis is worked out by itself as half of the larger of content and bounds: 100 by 900
    // gives 400 / 2 and 900 / 2, so (200, 450). Empty content counts as smaller both ways.
    const Case cases[] = {
        {{100, 150}, {200, 300}},    // smaller both ways
        {{100, 900}, {200, 450}},    // taller than the bounds: its top stays at 0
        {{1000, 300}, {500, 300}},   // wider than the bounds
        {{400, 600}, {200, 300}},    // exactly the bounds
        {{0, 0}, {200, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.width << " x " << c.content.height);
        scroll->setContentSize(c.content);
        const Point center = scroll->centredContentCenter();
        EXPECT_DOUBLE_EQ(center.x, c.center.x);
        EXPECT_DOUBLE_EQ(center.y, c.center.y);
    }
}

TEST_F(ZoomTest, AnimatedZoomEndsWithDidEndZooming) {
    // A zoom started by code reports its end but no willBeginZooming, which a pinch does report.
    scroll->setZoomScale(2, true);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    ui->advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(log->calls, std::vector<std::string>{"didEndZooming"});
}

TEST_F(ZoomTest, WithoutAZoomingViewPinchDoesNothing) {
    // The delegate now names no view to zoom, so the pinch must neither change the scale nor
    // report a beginning.
    log->zoomView = nullptr;
    ui->pinch({100, 150}, 2.0);
    ui->advance(1);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    EXPECT_TRUE(std::find(log->calls.begin(), log->calls.end(), "willBeginZooming") == log->calls.end());
}

}  // namespace
