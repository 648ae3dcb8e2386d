#pragma once
// Acts toward a program's window as a window manager does: asks whether
// it answers (a _NET_WM_PING message sent to the window comes back on the
// root window once the program's event loop has run, so a program whose
// main thread is stuck leaves it unanswered), and asks it to close.

#include <sys/types.h>

#include <chrono>
#include <string>

namespace walktest {

class TestWindowManager {
public:
    // Connects to X display `display` (":N").
    explicit TestWindowManager(const std::string& display);
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;

    bool connected() const { return display_ != nullptr; }
    // The top-level window of process `pid` that takes pings (found by its
    // _NET_WM_PID); 0 when it has none.
    unsigned long windowOf(pid_t pid);
    // Pings `window`: true once its answer is back, false when none came
    // within `limit`.
    bool answers(unsigned long window, std::chrono::milliseconds limit);
    // Asks `window` to close, as its close button does.
    void close(unsigned long window);

private:
    void* display_ = nullptr;  // the Xlib connection
    long serial_ = 0;
};

}  // namespace walktest
