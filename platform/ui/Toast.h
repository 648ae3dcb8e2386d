#pragma once
// A short message near the bottom of the key window that goes away by
// itself after `duration` seconds on the run loop's clock. While it shows
// it blocks touches unless told not to. A new toast replaces the one on
// screen. Callable from any thread (the work happens on the main thread).

#include <string>

#include "platform/ui/Overlay.h"

namespace ui {

class Toast {
public:
    static constexpr double kDefaultDuration = 2.0;

    static void show(const std::string& text, double duration = kDefaultDuration, bool blocksTouches = true);
    static void dismiss();
    // The style shown from the next show on; the progress indicator shares it
    // (Overlay::setDefaultStyle). Dark unless set.
    static void setDefaultStyle(OverlayStyle style) { Overlay::setDefaultStyle(style); }
    // On the main thread: whether a toast shows (not leaving) and its text.
    static bool isVisible();
    static std::string text();
};

}  // namespace ui
