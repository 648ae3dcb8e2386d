/*
 * Posts tasks to a serial queue and checks that they run singly, in order and on another thread,
 * and that destroying the queue waits for those still pending.
 */
#include "platform/foundation/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace {

TEST(SerialQueue, RunsTasksOneAtATimeInOrderOffTheCallersThread) {
    foundation::SerialQueue queue("test");
    std::vector<int> order;  // only touched by the queue's thread
    std::atomic<int> running{0}, overlaps{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i) {
        queue.async([&, i] {
            // fetch_add returns the count before the increment, so anything but 0 means another
            // task is still inside.
            if (running.fetch_add(1) != 0) ++overlaps;
            if (std::this_thread::get_id() == caller) onCaller = true;
            // A pause in every tenth task gives a later one the chance to overtake, if the queue
            // allowed it.
            if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    // The vector has no lock, so it may be read here only once the tasks are done.
    queue.waitIdle();
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i) expected[i] = i;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(overlaps, 0);
    EXPECT_FALSE(onCaller);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, DestructionLetsPostedTasksFinish) {
    std::atomic<int> ran{0};
    {
        foundation::SerialQueue queue("test");
        for (int i = 0; i < 5; ++i)
            queue.async([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++ran;
            });
    }
    EXPECT_EQ(ran, 5);
}

}  // namespace
