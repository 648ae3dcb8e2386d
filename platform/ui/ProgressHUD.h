#pragma once
// The progress indicator: a box in the middle of the key window with a
// spinner (or a progress ring) and an optional text ("Processing..",
// "Loading.." ... are the callers'), blocking touches by default while it
// shows. One indicator at a time: showing again updates it. Dismissal
// fades it out on the run loop's clock, at once or after a delay. Callable
// from any thread (the work happens on the main thread).
//
// An error shows an error mark with its message instead of the spinner,
// takes the place of whatever the indicator showed, lets touches through
// (nothing stays blocked after a failure) and goes away by itself after
// errorDisplayDuration() of its message.

#include <optional>
#include <string>

#include "platform/ui/Overlay.h"

namespace ui {

class ProgressHUD {
public:
    static void show(const std::string& text = "", bool blocksTouches = true);
    // A ring at `progress` (0..1) instead of the spinner.
    static void showProgress(double progress, const std::string& text = "", bool blocksTouches = true);
    static void showError(const std::string& message);
    static void dismiss();
    static void dismissAfter(double seconds);
    // The style shown from the next show on; the toasts share it
    // (Overlay::setDefaultStyle). Dark unless set.
    static void setDefaultStyle(OverlayStyle style) { Overlay::setDefaultStyle(style); }

    // On the main thread: whether it shows (not leaving), its text and progress.
    static bool isVisible();
    static std::string text();
    static std::optional<double> progress();
    static bool isShowingError();
    // How long an error stays: 0.06 s a character plus half a second, at
    // least 2 s and at most 5 s.
    static double errorDisplayDuration(const std::string& message);
};

}  // namespace ui
