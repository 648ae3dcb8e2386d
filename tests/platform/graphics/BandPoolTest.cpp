// The shared band pool: work split over it covers every row once, and a
// thread of its own still splitting work while the process exits does not
// find the pool gone (a player composing frames when the app quits).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/graphics/BandPool.h"

namespace {

void addOne(void* context, int begin, int end) {
    auto& rows = *static_cast<std::vector<std::atomic<int>>*>(context);
    for (int i = begin; i < end; ++i) ++rows[size_t(i)];
}

TEST(BandPoolTest, EveryRowOnce) {
    for (int bands : {1, 3, 16, 1000}) {
        std::vector<std::atomic<int>> rows(257);
        graphics::BandPool::shared().run(257, bands, addOne, &rows);
        for (const auto& row : rows) EXPECT_EQ(row.load(), 1) << bands << " bands";
    }
}

void exitWhileAThreadSplitsWork() {
    std::thread([] {
        std::vector<std::atomic<int>> rows(64);
        for (;;) graphics::BandPool::shared().run(64, 8, addOne, &rows);
    }).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::exit(0);
}

// A fresh process (the death-test style that starts the program again), so
// the pool is made there as it is in the app.
TEST(BandPoolDeathTest, AThreadStillUsingThePoolAtExitIsSafe) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileAThreadSplitsWork(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
