/*
 * Gives a test a freshly configured container and an emptied main loop, then lets background work
 * go idle before the loop is emptied again.
 */
#include "tests/support/AppTest.h"

#include <chrono>

namespace testsupport {

void AppTest::SetUp() {
    ASSERT_TRUE(foundation::Container::configure(tempDir_ / "container"));
    auto& l = foundation::RunLoop::main();
    l.bindToCurrentThread();
    l.reset();
    l.useVirtualClock(true);
}

void AppTest::TearDown() {
    foundation::waitForBackgroundIdle();
    foundation::RunLoop::main().reset();
}

bool AppTest::stepUntil(const std::function<bool()>& done, const std::function<void()>& step, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // `waited` counts 0.1 per step, so ten steps make one second.
    for (double waited = 0; waited < seconds || std::chrono::steady_clock::now() < deadline; waited += 0.1) {
        if (done()) return true;
        step();
    }
    return done();
}

}  // namespace testsupport
