/*
 * Keeps one process-wide overlay and at most one pending dismissal timer, and sends the public
 * calls that change them to the main thread. Showing goes through present(), which drops a pending
 * dismissal, reuses or replaces the overlay and sets its content again. Hiding leaves the overlay
 * in the shared state, so the queries check whether it is still on screen.
 */
#include "platform/ui/ProgressHUD.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Utf8.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

struct State {
    std::shared_ptr<Overlay> overlay;
    std::shared_ptr<foundation::Timer> dismissTimer;
};

State& state() {
    static State s;
    return s;
}

void cancelTimer() {
    auto& s = state();
    if (s.dismissTimer) s.dismissTimer->invalidate();
    s.dismissTimer.reset();
}

void present(const std::string& text, std::optional<double> progress, bool blocksTouches, bool error = false) {
    Window* window = Window::keyWindow();
    if (!window) return;
    auto& s = state();
    // A dismissal left over from an earlier show would otherwise hide the new content early.
    cancelTimer();
    // An overlay that is fading out or sits in another window is not reused; a fresh one takes its
    // place.
    if (!s.overlay || s.overlay->isLeaving() || s.overlay->window() != window)
        s.overlay = std::make_shared<Overlay>(OverlayPlacement::Center);
    s.overlay->setText(text);
    s.overlay->setBlocksTouches(blocksTouches);
    s.overlay->setProgress(progress);
    s.overlay->setSpinning(!progress && !error);
    s.overlay->setShowsErrorMark(error);
    s.overlay->showIn(*window);
}

void dismissLater(double seconds) {
    cancelTimer();
    state().dismissTimer = foundation::RunLoop::main().after(std::max(seconds, 0.0), [] {
        state().dismissTimer.reset();
        if (auto o = state().overlay) o->hide();
    });
}

}  // namespace

void ProgressHUD::show(const std::string& text, bool blocksTouches) {
    foundation::performOnMain([=] { present(text, std::nullopt, blocksTouches); });
}

void ProgressHUD::showProgress(double progress, const std::string& text, bool blocksTouches) {
    // NaN and infinity count as 0; clamp alone would let NaN through.
    double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0;
    foundation::performOnMain([=] { present(text, p, blocksTouches); });
}

void ProgressHUD::showError(const std::string& message) {
    foundation::performOnMain([message] {
        present(message, std::nullopt, false, true);
        // Without a key window present() returns early, so the timer starts only if an overlay
        // shows.
        if (ProgressHUD::isVisible()) dismissLater(errorDisplayDuration(message));
    });
}

double ProgressHUD::errorDisplayDuration(const std::string& message) {
    // 50 UTF-16 units give 0.5 + 3 = 3.5 s; 10 give 1.1 s, raised to 2.
    return std::clamp(0.5 + 0.06 * double(foundation::utf16Length(message)), 2.0, 5.0);
}

void ProgressHUD::dismiss() {
    foundation::performOnMain([] {
        cancelTimer();
        if (auto o = state().overlay) o->hide();
    });
}

void ProgressHUD::dismissAfter(double seconds) {
    foundation::performOnMain([seconds] { dismissLater(seconds); });
}

bool ProgressHUD::isVisible() {
    auto& o = state().overlay;
    return o && o->superview() && !o->isLeaving();
}

std::string ProgressHUD::text() { return isVisible() ? state().overlay->text() : std::string(); }

std::optional<double> ProgressHUD::progress() { return isVisible() ? state().overlay->progress() : std::nullopt; }

bool ProgressHUD::isShowingError() { return isVisible() && state().overlay->showsErrorMark(); }

}  // namespace ui
