#pragma once
// Drives a window the way a finger would, for screen tests: finds views
// (tag, accessibility value, title, class), taps, double taps, long
// presses, drags, swipes, pinches, rotates, types, and moves the run
// loop's virtual clock so touches, gestures, animations and transitions
// play out. Points are in window coordinates.
//
//   ui::TestDriver ui;
//   ui.show(ui::ScreenFactory::instantiate("Home", "HomeSelectionViewController"));
//   ui.tap(ui.findByTitle("Edit"));
//   ui.advance(1);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

class TestDriver {
public:
    // A window of the screen size; the run loop should be on its virtual clock.
    explicit TestDriver(foundation::Size screen = Window::defaultScreenSize());
    // Drives a window someone else shows (a host's). On the real clock,
    // advance() lets that much real time pass while the loop runs.
    explicit TestDriver(std::shared_ptr<Window> window);
    ~TestDriver();

    const std::shared_ptr<Window>& window() const { return window_; }
    // Makes `controller` the window's root, shows the window and settles.
    void show(std::shared_ptr<ViewController> controller);
    // The controller on top (the last presented, else the root).
    std::shared_ptr<ViewController> topViewController() const { return window_->topViewController(); }

    // ---- Finding (depth first, front-most last; visibleOnly skips hidden,
    // transparent and off-window views).
    ViewPtr findByTag(int tag, bool visibleOnly = true) const;
    ViewPtr findByAccessibilityValue(const std::string& value, bool visibleOnly = true) const;
    ViewPtr findByTitle(const std::string& title, bool visibleOnly = true) const;
    ViewPtr findByClass(const std::string& className, bool visibleOnly = true) const;
    std::vector<ViewPtr> findAll(const std::function<bool(const View&)>& match, bool visibleOnly = true) const;
    // The window point at the centre of a view.
    foundation::Point centerOf(const ViewPtr& view) const;

    // ---- Fingers
    void tap(foundation::Point point, int taps = 1);
    void tap(const ViewPtr& view) { tap(centerOf(view)); }
    void doubleTap(foundation::Point point) { tap(point, 2); }
    void longPress(foundation::Point point, double seconds = 1.0);
    // One finger from `from` to `to` in `steps` moves over `seconds`.
    void drag(foundation::Point from, foundation::Point to, double seconds = 0.3, int steps = 10);
    void swipe(foundation::Point from, foundation::Point to) { drag(from, to, 0.1, 4); }
    // Two fingers `spread` points apart about `center`, moving apart by `scale`.
    void pinch(foundation::Point center, double scale, double spread = 100, double seconds = 0.3, int steps = 10);
    // Two fingers turning by `radians` about `center`.
    void rotate(foundation::Point center, double radians, double spread = 100, double seconds = 0.3, int steps = 10);
    // Text to the first responder (a "\b" deletes backwards).
    void typeText(const std::string& text);

    // Raw touches (for recognisers with special timing).
    TouchPtr touchDown(foundation::Point point);
    void touchMove(const TouchPtr& touch, foundation::Point point);
    void touchUp(const TouchPtr& touch);
    void touchCancel(const TouchPtr& touch);
    void sendMoves(const TouchSet& touches, const std::vector<foundation::Point>& points);

    // ---- Clock and screen
    void advance(double seconds);
    // Runs what is due now and lays out.
    void settle();
    graphics::ImagePtr screenshot(double scale = 1.0);

private:
    void send(const TouchSet& touches);
    std::shared_ptr<Window> window_;
    int nextTouchId_ = 1;
};

}  // namespace ui
