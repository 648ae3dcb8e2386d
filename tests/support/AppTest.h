#pragma once
// Base fixture for tests that need the app's world: a temporary container
// configured as the current one, and the main run loop bound to this thread
// on a virtual clock starting at 0.

#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
    const foundation::Container& container() { return foundation::Container::current(); }
    // Moves the virtual clock on, running what falls due.
    void advance(double seconds) { loop().advance(seconds); }
    // Calls `step` (which lets a tenth of a second of virtual time pass)
    // until `done`. Gives up only once `seconds` have gone on the virtual
    // clock and on the wall clock both: background work (decoding, writing
    // movies) runs in real time, and a busy machine must not fail the wait.
    static bool stepUntil(const std::function<bool()>& done, const std::function<void()>& step, double seconds);

    TempDir tempDir_;
};

}  // namespace testsupport
