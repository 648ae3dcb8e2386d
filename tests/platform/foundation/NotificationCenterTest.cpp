/*
 * Exercises registration, delivery and teardown of observers, both synchronously and through the
 * main loop. The tests register callbacks that record into locals, post, and compare the record;
 * the token from addObserver is what keeps an observer registered, so each test holds or drops
 * tokens deliberately. post() delivers before it returns, while postOnMain() leaves delivery to a
 * later turn of the loop, which the last two tests run by hand.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationNames.h"
#include "tests/support/AppTest.h"

using namespace foundation;
namespace names = foundation::notifications;

// The two ints are used only for their addresses, which stand for distinct senders.
TEST(NotificationCenterTest, DeliversByNameAndSenderInOrderWithUserInfo) {
    NotificationCenter center;
    std::vector<std::string> heard;
    int itemA = 0, itemB = 0;
    auto t1 = center.addObserver(names::kKeyboardWillShow, [&](const Notification& n) {
        const Rect* frame = n.value<Rect>(names::kKeyboardFrameEndKey);
        heard.push_back("first:" + (frame ? std::to_string(static_cast<int>(frame->size.height)) : "none"));
        EXPECT_EQ(n.value<std::string>(names::kKeyboardFrameEndKey), nullptr) << "wrong type reads as absent";
        EXPECT_EQ(n.value<Rect>("missing"), nullptr);
    });
    auto t2 = center.addObserver(names::kKeyboardWillShow, [&](const Notification&) { heard.push_back("second"); });
    // Hears all four posts below, whatever their name or sender. It is registered before onlyA, so
    // for itemA's post its entry comes first.
    auto all = center.addObserver("", [&](const Notification& n) { heard.push_back("all:" + n.name); });
    auto onlyA = center.addObserver(names::kPlayerItemDidPlayToEndTime,
                                    [&](const Notification&) { heard.push_back("itemA ended"); }, &itemA);

    center.post(names::kKeyboardWillShow, {{std::string(names::kKeyboardFrameEndKey), Rect(0, 508, 390, 336)}});
    center.post(names::kPlayerItemDidPlayToEndTime, {}, &itemB);
    center.post(names::kPlayerItemDidPlayToEndTime, {}, &itemA);
    center.post(names::kReloadDrafts);

    // Delivery follows registration order. The post from itemB reaches only the catch-all, because
    // onlyA filters on &itemA; that is why the end-time name appears twice in a row before "itemA
    // ended".
    EXPECT_EQ(heard, (std::vector<std::string>{"first:336", "second", "all:KeyboardWillShow",
                                               "all:PlayerItemDidPlayToEndTime", "all:PlayerItemDidPlayToEndTime",
                                               "itemA ended", "all:ReloadDrafts"}));
}

// Changes made inside a callback act on the running post in different ways: a removed observer is
// skipped if its turn has not come, while an added one waits for the next post. So the first post
// gives first, second and the next gives second, late.
TEST(NotificationCenterTest, ObserversMayRemoveAndAddDuringPost) {
    NotificationCenter center;
    std::vector<std::string> heard;
    ObserverToken first, second, third, late;
    first = center.addObserver("X", [&](const Notification&) {
        heard.push_back("first");
        // The callback goes on using its captures after removing itself, so the centre must keep a
        // running callback alive until it returns.
        first.remove();   // itself
        third = {};       // a later one, by dropping its token
        late = center.addObserver("X", [&](const Notification&) { heard.push_back("late"); });
    });
    second = center.addObserver("X", [&](const Notification&) { heard.push_back("second"); });
    third = center.addObserver("X", [&](const Notification&) { heard.push_back("third"); });

    center.post("X");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    center.post("X");
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "late"}));
    EXPECT_EQ(center.observerCount(), 2u);
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(second.isActive());
}

TEST(NotificationCenterTest, TokenLifetimeControlsRegistration) {
    int calls = 0;
    // Held by pointer so that the centre can be destroyed while a token is still in scope.
    auto center = std::make_unique<NotificationCenter>();
    {
        auto scoped = center->addObserver("X", [&](const Notification&) { ++calls; });
        center->post("X");
    }
    center->post("X");
    EXPECT_EQ(calls, 1);

    ObserverToken moved = center->addObserver("X", [&](const Notification&) { ++calls; });
    ObserverToken target = std::move(moved);
    EXPECT_FALSE(moved.isActive());
    center->post("X");
    EXPECT_EQ(calls, 2);
    // Adding 100 makes a stray call to the Y observer stand out from the X observer's steps of
    // one. Assigning over the token ends the old registration, so the next X post leaves calls at
    // 2 and one observer remains.
    target = center->addObserver("Y", [&](const Notification&) { calls += 100; });  // replaces: the X observer goes
    center->post("X");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(center->observerCount(), 1u);

    center.reset();  // a token may outlive its centre
    EXPECT_FALSE(target.isActive());
    target.remove();
}

// Three threads post without pause while this one registers and drops 300 observers. How many
// calls land depends on scheduling, so the total is not checked, only that nothing is left
// registered and no call comes after removal.
TEST(NotificationCenterTest, ConcurrentPostsAndRemovalsAreSafe) {
    NotificationCenter center;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> posters;
    for (int i = 0; i < 3; ++i)
        posters.emplace_back([&] {
            while (!stop) center.post("tick");
        });
    for (int i = 0; i < 300; ++i) {
        auto token = center.addObserver("tick", [&](const Notification&) { ++calls; });
        // Gives the posters a chance to hit the observer while its token is alive; the token goes
        // at the end of each pass.
        std::this_thread::yield();
    }
    stop = true;
    // Joining comes before `after` is read, so no callback still running in a poster can change
    // the count between the two reads.
    for (auto& t : posters) t.join();
    EXPECT_EQ(center.observerCount(), 0u);
    int after = calls;
    center.post("tick");
    EXPECT_EQ(calls, after);
}

// Supplies the loop() that postOnMain() deliveries wait on; the tests above post directly and do
// without it.
class NotificationCenterMainTest : public testsupport::AppTest {};

TEST_F(NotificationCenterMainTest, PostOnMainDeliversOnTheMainLoopTurn) {
    NotificationCenter center;
    std::optional<std::thread::id> deliveredOn;
    auto token = center.addObserver(names::kReloadSchedulePost, [&](const Notification& n) {
        deliveredOn = std::this_thread::get_id();
        // The lookup is by exact type, so the worker must store an int64_t and not a plain int for
        // this pointer to be non-null.
        EXPECT_EQ(*n.value<int64_t>("count"), 3);
    });
    std::thread worker([&] { center.postOnMain(names::kReloadSchedulePost, {{"count", int64_t{3}}}); });
    // With the worker finished, the post has surely been made, so the empty deliveredOn below
    // shows deferral and not a slow thread. drain() then runs the callback on the test's own
    // thread.
    worker.join();
    EXPECT_FALSE(deliveredOn.has_value()) << "not before the loop turns";
    loop().drain();
    ASSERT_TRUE(deliveredOn.has_value());
    EXPECT_EQ(*deliveredOn, std::this_thread::get_id());
}

// Leaving the block destroys the token and then the centre while the post is still queued.
// Draining must cope with that queued work and call nobody; calls sits outside the block so that
// it can be checked afterwards.
TEST_F(NotificationCenterMainTest, PostOnMainAfterCentreIsGoneDoesNothing) {
    int calls = 0;
    {
        NotificationCenter center;
        auto token = center.addObserver("X", [&](const Notification&) { ++calls; });
        center.postOnMain("X");
    }
    loop().drain();
    EXPECT_EQ(calls, 0);
}
