#pragma once
// An X display for tests that put the app in a real window: the one named
// by $VELTA_TEST_DISPLAY when it is set (scripts/run-tests.sh starts one
// Xvfb for the whole run), else an Xvfb of this object's own, started on a
// free display number and stopped by the destructor.
//
//   testsupport::XvfbDisplay display;
//   ASSERT_TRUE(display.ok()) << display.error();
//   ... // run the program with "DISPLAY=" + display.name()
//
// The screen (1024 x 1024) is tall enough for the phone-shaped window at
// one pixel a point.

#include <sys/types.h>

#include <string>

namespace testsupport {

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return !name_.empty(); }
    // ":N", the value for $DISPLAY; empty when no display could be had.
    const std::string& name() const { return name_; }
    // Why there is none.
    const std::string& error() const { return error_; }

    static constexpr const char* kScreen = "1024x1024x24";

private:
    void start();
    void stop();

    std::string name_, error_;
    pid_t pid_ = -1;
};

}  // namespace testsupport
