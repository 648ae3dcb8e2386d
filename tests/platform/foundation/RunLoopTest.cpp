/*
 * Exercises the main run loop: timers, posted tasks, hand-over from background threads, and
 * stopping. The timer tests step a virtual clock with advance(), so they need no real waiting,
 * while the tests that switch that clock off run in real time. The background tests use atomics as
 * gates to hold a worker at a known point while the busy state is checked.
 */
#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "tests/support/AppTest.h"

using foundation::RunLoop;

class RunLoopTest : public testsupport::AppTest {};

TEST_F(RunLoopTest, DelaysRunInFireTimeOrderThenSchedulingOrder) {
    std::vector<std::string> order;
    loop().after(0.5, [&] { order.push_back("b@0.5"); });
    loop().after(0.1, [&] { order.push_back("a@0.1"); });
    loop().after(0.5, [&] { order.push_back("c@0.5"); });
    loop().after(1.0, [&] { order.push_back("d@1.0"); });

    advance(0.09);
    EXPECT_TRUE(order.empty());
    // The clock reaches 0.09 + 0.41 = 0.5, and a timer due exactly then fires. Of the two due at
    // 0.5, the one scheduled first goes first.
    advance(0.41);
    EXPECT_EQ(order, (std::vector<std::string>{"a@0.1", "b@0.5", "c@0.5"}));
    advance(0.5);
    EXPECT_EQ(order.back(), "d@1.0");
    EXPECT_DOUBLE_EQ(loop().now(), 1.0);
}

TEST_F(RunLoopTest, TaskPostedByTimerRunsBeforeNextTimerAndSeesItsTime) {
    std::vector<std::string> order;
    loop().after(0.1, [&] {
        order.push_back("t1");
        loop().async([&] { order.push_back("posted@" + std::to_string(loop().now()).substr(0, 3)); });
    });
    loop().after(0.2, [&] { order.push_back("t2"); });
    // One advance crosses both timers, yet the clock stops at each fire time on the way, so the
    // posted task reads 0.1 and not 1.
    advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"t1", "posted@0.1", "t2"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilInvalidated) {
    int fired = 0;
    auto timer = loop().schedule(0.25, true, [&](foundation::Timer& t) {
        // Firings fall at 0.25, 0.5 and 0.75. The third one invalidates the timer from inside its
        // own callback, so the long advance below adds none.
        if (++fired == 3) t.invalidate();
    });
    advance(0.6);
    EXPECT_EQ(fired, 2);
    advance(10);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(RunLoopTest, CancelledDelayNeverRuns) {
    bool ran = false;
    auto t = loop().after(0.2, [&] { ran = true; });
    t->invalidate();
    advance(1);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, BackgroundWorkHandsBackToMain) {
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    foundation::dispatchBackground([&] {
        foundation::dispatchMain([&] {
            ranOn = std::this_thread::get_id();
            done = true;
        });
    });
    // The posted task needs this thread to turn the loop, which runUntil does until the flag is
    // set.
    ASSERT_TRUE(loop().runUntil([&] { return done.load(); }, 5));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, BackgroundIsBusyFromQueuingUntilItsTaskEnds) {
    // Work left over from earlier would make the idle check below fail.
    foundation::waitForBackgroundIdle();
    EXPECT_FALSE(foundation::backgroundBusy());
    std::atomic<bool> release{false}, started{false};
    foundation::dispatchBackground([&] {
        started = true;
        while (!release) std::this_thread::yield();
    });
    EXPECT_TRUE(foundation::backgroundBusy());  // queued or running, never idle in between
    while (!started) std::this_thread::yield();
    EXPECT_TRUE(foundation::backgroundBusy());
    release = true;
    foundation::waitForBackgroundIdle();
    EXPECT_FALSE(foundation::backgroundBusy());
}

TEST_F(RunLoopTest, AThreadOfItsOwnIsBackgroundWorkWhileItsScopeLives) {
    foundation::waitForBackgroundIdle();
    std::atomic<bool> entered{false}, release{false};
    std::thread own([&] {
        foundation::BackgroundWork working;
        // Set after the scope object is built, so the busy check cannot come too early.
        entered = true;
        while (!release) std::this_thread::yield();
    });
    while (!entered) std::this_thread::yield();
    EXPECT_TRUE(foundation::backgroundBusy());
    release = true;
    // Joining waits for the lambda to return, and with it for the end of the scope object.
    own.join();
    EXPECT_FALSE(foundation::backgroundBusy());
}

TEST_F(RunLoopTest, RunOnMainAndWaitBlocksTheCallerUntilDone) {
    std::atomic<int> value{0};
    std::atomic<bool> workerSaw{false};
    foundation::dispatchBackground([&] {
        loop().runOnMainAndWait([&] { value = 42; });
        // Had the call returned before the task ran, this would store false and the wait below
        // would fail.
        workerSaw = (value == 42);
    });
    ASSERT_TRUE(loop().runUntil([&] { return workerSaw.load(); }, 5));
}

TEST_F(RunLoopTest, StopEndsRun) {
    loop().useVirtualClock(false);
    int turns = 0;
    // The second task is posted from within the first and stops the loop, so run() returns after
    // two turns.
    loop().async([&] { ++turns; loop().async([&] { ++turns; loop().stop(); }); });
    loop().run();
    EXPECT_EQ(turns, 2);
}

TEST_F(RunLoopTest, RealClockTimerThatFellBehindFiresOnceThenKeepsItsPace) {
    loop().useVirtualClock(false);
    int fired = 0;
    auto timer = loop().schedule(0.1, true, [&](foundation::Timer&) { ++fired; });
    std::this_thread::sleep_for(std::chrono::milliseconds(650));  // a long task holds the loop
    loop().drain();
    EXPECT_EQ(fired, 1) << "six missed firings collapse into one";
    // After 650 ms the next firing lies ahead of now; stepping just one interval on from the first
    // would leave it at 0.2, already past.
    EXPECT_GT(timer->fireTime(), loop().now());
    // The callback refers to a local counter, so the timer must not outlive this test.
    timer->invalidate();
}
