/*
 * Plays scripted touches, typed text and clock time into one window and searches its view tree.
 * The one-finger gestures are built from touchDown, moves and touchUp, and touch times come from
 * the main run loop, so the advance() calls between events are what give a press or drag its
 * duration. Ids count up through nextTouchId_, which keeps the fingers of one driver distinct. The
 * scripted gestures end in settle(), so work that is already due has run and layout is current
 * when the caller looks at the views.
 */
#include "platform/ui/TestDriver.h"

#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureArena.h"

namespace ui {

using foundation::Point;

namespace {

double driverNow() { return foundation::RunLoop::main().now(); }

// Walks up the superviews, because a view with alpha 1 inside a hidden parent is still not on
// screen.
bool shown(const View& v) {
    for (const View* p = &v; p; p = p->superview())
        if (p->isHidden() || p->alpha() <= 0) return false;
    return true;
}

}  // namespace

TestDriver::TestDriver(foundation::Size screen)
    : window_(std::make_shared<Window>(foundation::Rect{{0, 0}, screen})) {}

TestDriver::TestDriver(std::shared_ptr<Window> window) : window_(std::move(window)) {}

TestDriver::~TestDriver() {
    // Touches are cancelled while the views that received them are still in place. The arena is
    // shared between drivers, so it is cleared last to keep this driver's gestures out of the next
    // one. A window passed in by a host loses its root controller here too.
    window_->cancelAllTouches();
    window_->setRootViewController(nullptr);
    GestureArena::shared().clear();
}

void TestDriver::show(std::shared_ptr<ViewController> controller) {
    window_->setRootViewController(std::move(controller));
    window_->makeKeyAndVisible();
    settle();
}

// ---- Finding

std::vector<ViewPtr> TestDriver::findAll(const std::function<bool(const View&)>& match, bool visibleOnly) const {
    std::vector<ViewPtr> found;
    std::function<void(const ViewPtr&)> walk = [&](const ViewPtr& v) {
        // Returning here prunes the whole subtree, since nothing below a hidden or transparent
        // view can show.
        if (visibleOnly && (v->isHidden() || v->alpha() <= 0)) return;
        if (match(*v)) found.push_back(v);
        for (auto& s : v->subviews()) walk(s);
    };
    walk(window_);
    if (visibleOnly) std::erase_if(found, [](auto& v) { return !shown(*v); });
    return found;
}

ViewPtr TestDriver::findByTag(int tag, bool visibleOnly) const {
    auto all = findAll([&](const View& v) { return v.tag() == tag; }, visibleOnly);
    // The walk lists a parent before its subviews and siblings in order, so the last match is the
    // one nearest the front. Of two siblings with the same tag, the later one wins.
    return all.empty() ? nullptr : all.back();
}

ViewPtr TestDriver::findByAccessibilityValue(const std::string& value, bool visibleOnly) const {
    auto all = findAll([&](const View& v) { return v.accessibilityValue() == value; }, visibleOnly);
    return all.empty() ? nullptr : all.back();
}

ViewPtr TestDriver::findByTitle(const std::string& title, bool visibleOnly) const {
    auto all = findAll([&](const View& v) { return v.title() == title || v.accessibilityLabel() == title; },
                       visibleOnly);
    return all.empty() ? nullptr : all.back();
}

ViewPtr TestDriver::findByClass(const std::string& className, bool visibleOnly) const {
    auto all = findAll([&](const View& v) { return className == v.className(); }, visibleOnly);
    return all.empty() ? nullptr : all.back();
}

Point TestDriver::centerOf(const ViewPtr& view) const {
    // A null view gives a default Point instead of failing, so a caller that must know whether the
    // view was found checks the pointer first.
    if (!view) return {};
    // Pending layout is applied first, otherwise the centre could come from an old frame.
    window_->layoutIfNeeded();
    auto b = view->bounds();
    return view->convertPointTo({b.midX(), b.midY()}, window_.get());
}

// ---- Fingers

void TestDriver::send(const TouchSet& touches) { window_->sendTouches(touches); }

TouchPtr TestDriver::touchDown(Point point) {
    // Due work and layout finish before the touch is sent, so it lands on the views as they now
    // stand.
    settle();
    auto t = std::make_shared<Touch>(nextTouchId_++, point, driverNow());
    send({t});
    return t;
}

void TestDriver::touchMove(const TouchPtr& touch, Point point) { sendMoves({touch}, {point}); }

void TestDriver::sendMoves(const TouchSet& touches, const std::vector<Point>& points) {
    // Stops at the shorter list. All touches then go out in one send, so two fingers move within
    // the same event.
    for (size_t i = 0; i < touches.size() && i < points.size(); ++i)
        touches[i]->moveTo(points[i], driverNow(), TouchPhase::Moved);
    send(touches);
}

void TestDriver::touchUp(const TouchPtr& touch) {
    // The location is passed back unchanged; only the time and the phase differ.
    touch->moveTo(touch->windowLocation(), driverNow(), TouchPhase::Ended);
    send({touch});
}

void TestDriver::touchCancel(const TouchPtr& touch) {
    touch->moveTo(touch->windowLocation(), driverNow(), TouchPhase::Cancelled);
    send({touch});
}

void TestDriver::tap(Point point, int taps) {
    for (int i = 0; i < taps; ++i) {
        // With two taps the finger goes down at 0, up at 0.05, down at 0.15 and up at 0.2 seconds.
        if (i > 0) advance(0.1);
        auto t = touchDown(point);
        t->setTapCount(i + 1);
        advance(0.05);
        touchUp(t);
    }
    settle();
}

void TestDriver::longPress(Point point, double seconds) {
    auto t = touchDown(point);
    advance(seconds);
    touchUp(t);
    settle();
}

void TestDriver::drag(Point from, Point to, double seconds, int steps) {
    // At least one step, as the step time and the fraction below both divide by it.
    steps = std::max(steps, 1);
    auto t = touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        // From x 0 to 100 in 10 steps, step 3 gives f = 0.3 and x = 30; the last step has f = 1
        // and lands on the end point.
        double f = double(i) / steps;
        touchMove(t, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touchUp(t);
    settle();
}

void TestDriver::pinch(Point c, double scale, double spread, double seconds, int steps) {
    steps = std::max(steps, 1);
    auto a = touchDown({c.x - spread / 2, c.y});
    // The second finger is built by hand because touchDown() would settle first and let the run
    // loop work between the two landings.
    auto b = std::make_shared<Touch>(nextTouchId_++, Point{c.x + spread / 2, c.y}, driverNow());
    send({b});
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        // With spread 100, scale 2 and 10 steps, half goes from 50 to 75 at step 5 and 100 at step
        // 10, leaving the fingers 200 apart.
        double half = spread / 2 * (1 + (scale - 1) * double(i) / steps);
        sendMoves({a, b}, {{c.x - half, c.y}, {c.x + half, c.y}});
    }
    a->moveTo(a->windowLocation(), driverNow(), TouchPhase::Ended);
    b->moveTo(b->windowLocation(), driverNow(), TouchPhase::Ended);
    send({a, b});
    settle();
}

void TestDriver::rotate(Point c, double radians, double spread, double seconds, int steps) {
    steps = std::max(steps, 1);
    double r = spread / 2;
    auto a = touchDown({c.x - r, c.y});
    auto b = std::make_shared<Touch>(nextTouchId_++, Point{c.x + r, c.y}, driverNow());
    send({b});
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        double angle = radians * double(i) / steps;
        // The fingers stay opposite each other at distance r from the centre, so their spread does
        // not change during the turn. With spread 100 and a quarter turn, b goes from 50 right of
        // the centre to 50 below it.
        double dx = r * std::cos(angle), dy = r * std::sin(angle);
        sendMoves({a, b}, {{c.x - dx, c.y - dy}, {c.x + dx, c.y + dy}});
    }
    a->moveTo(a->windowLocation(), driverNow(), TouchPhase::Ended);
    b->moveTo(b->windowLocation(), driverNow(), TouchPhase::Ended);
    send({a, b});
    settle();
}

void TestDriver::typeText(const std::string& text) {
    std::string run;
    for (char ch : text) {
        // Text before a backspace must be inserted before the deletion. "ab\bc" inserts "ab",
        // deletes once, then inserts "c". Gathering runs also keeps the bytes of a multi-byte
        // character together.
        if (ch == '\b') {
            if (!run.empty()) window_->insertText(run);
            run.clear();
            window_->deleteBackward();
        } else {
            run += ch;
        }
    }
    if (!run.empty()) window_->insertText(run);
    settle();
}

// ---- Clock and screen

void TestDriver::advance(double seconds) {
    auto& loop = foundation::RunLoop::main();
    if (loop.usesVirtualClock()) loop.advance(seconds);
    else loop.runUntil([] { return false; }, seconds);
    window_->layoutIfNeeded();
}

void TestDriver::settle() {
    foundation::RunLoop::main().drain();
    window_->layoutIfNeeded();
}

graphics::ImagePtr TestDriver::screenshot(double scale) { return window_->render(scale); }

}  // namespace ui
