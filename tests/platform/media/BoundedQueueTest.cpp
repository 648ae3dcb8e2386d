/*
 * Checks a blocking queue of fixed capacity, first on one thread and then between a producer and a
 * consumer. Items come out in the order they went in, a full queue holds the producer back, and
 * closing ends the waiting while queued items can still be taken.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/media/BoundedQueue.h"

using media::BoundedQueue;

TEST(BoundedQueueTest, HoldsNoMoreThanItsCapacityAndKeepsOrder) {
    BoundedQueue<int> queue(3);
    for (int i = 0; i < 3; ++i) {
        int item = i;
        EXPECT_TRUE(queue.tryPush(item));
    }
    int extra = 3;
    EXPECT_FALSE(queue.tryPush(extra)) << "a full queue takes nothing more";
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.pop(), 0);
    // The same variable is offered again and 3 comes out below, so a refused tryPush must leave
    // its argument intact.
    EXPECT_TRUE(queue.tryPush(extra)) << "a pop makes room for one";
    EXPECT_FALSE(queue.tryPush(extra));
    for (int want : {1, 2, 3}) EXPECT_EQ(queue.pop(), want);
}

TEST(BoundedQueueTest, AProducerFasterThanItsConsumerNeverGetsAhead) {
    BoundedQueue<int> queue(2);
    constexpr int kItems = 500;
    std::thread producer([&] {
        for (int i = 0; i < kItems; ++i) ASSERT_TRUE(queue.push(i));
        queue.close();
    });
    std::vector<int> seen;
    size_t largest = 0;
    // The optional is tested for holding a value, so item 0 does not end the loop; a closed and
    // drained queue does.
    while (auto item = queue.pop()) {
        largest = std::max(largest, queue.size());
        seen.push_back(*item);
    }
    producer.join();
    ASSERT_EQ(seen.size(), static_cast<size_t>(kItems));
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_LE(largest, queue.capacity());
}

TEST(BoundedQueueTest, CloseReleasesAWaitingProducerAndConsumerAndDrainsWhatIsLeft) {
    // A producer waiting on a full queue gives up when it is closed.
    BoundedQueue<int> full(1);
    ASSERT_TRUE(full.push(1));
    bool pushed = true;
    std::thread producer([&] { pushed = full.push(2); });
    // The slot stays taken until after the join, so push must fail whether the close comes before
    // or during its wait.
    full.close();
    producer.join();
    EXPECT_FALSE(pushed);
    EXPECT_EQ(full.pop(), 1) << "what was queued before the close still comes out";
    EXPECT_EQ(full.pop(), std::nullopt);

    // A consumer waiting on an empty queue gets nothing when it is closed.
    BoundedQueue<int> empty(4);
    // Starts with a value, so that nullopt below can only come from pop().
    std::optional<int> got = 7;
    std::thread consumer([&] { got = empty.pop(); });
    empty.close();
    consumer.join();
    EXPECT_EQ(got, std::nullopt);
    int late = 3;
    EXPECT_FALSE(empty.push(late));
    EXPECT_FALSE(empty.tryPush(late));
}
