/*
 * Drives the shared notification scheduler on the fixture's virtual clock and compares its
 * pending, delivered and presented lists. resetShared() stands for closing the app: the next
 * shared() call gives a new instance that has to find its state again from what the old one saved.
 * A due reminder can therefore arrive by two routes, through the delegate while an instance is
 * running, or through launchNotification() when its time passed between two instances. Permission
 * and the log line for remote registration are checked with a replaced prompter and log sink.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/system/NotificationScheduler.h"
#include "tests/platform/system/SystemFixture.h"

namespace systemtest {
namespace {

using sys::LocalNotification;
using sys::NotificationScheduler;

// Keeps identifiers in call order, so that one comparison checks both which notifications came and
// in what sequence. Shown and opened ones go to separate lists because a test opens one that was
// already shown.
struct RecordingDelegate : sys::NotificationSchedulerDelegate {
    std::vector<std::string> presented, opened;
    void willPresentNotification(const LocalNotification& n) override { presented.push_back(n.identifier); }
    void didReceiveNotification(const LocalNotification& n) override { opened.push_back(n.identifier); }
};

class NotificationSchedulerTest : public SystemTest {
protected:
    // The fire date counts from the virtual clock at the moment of the call. Two calls with the
    // same arguments give equal notifications as long as the clock has not moved between them.
    LocalNotification reminder(const std::string& id, double inSeconds, std::optional<int> badge = std::nullopt) {
        LocalNotification n;
        n.identifier = id;
        n.fireDate = now().addingTimeInterval(inSeconds);
        n.timeZone = "Europe/Paris";
        n.body = "It's time to post on Instagram";
        n.sound = "default";
        n.badge = badge;
        n.userInfo = {{"uid", id}};
        return n;
    }
    std::vector<std::string> ids(const std::vector<LocalNotification>& list) {
        std::vector<std::string> out;
        for (const auto& n : list) out.push_back(n.identifier);
        return out;
    }
    // This has to be the path the scheduler reads, since one test plants a damaged file here
    // before the first shared() call.
    std::filesystem::path file() { return container().library() / "Notifications" / "Notifications.json"; }
};

TEST_F(NotificationSchedulerTest, SchedulesListsCancelsAndKeepsThemAcrossLaunches) {
    auto scheduler = NotificationScheduler::shared();
    // Scheduled out of order, 200 s before 100 s, so that the list below can come out right only
    // if it is sorted by fire date.
    EXPECT_EQ(scheduler->schedule(reminder("b", 200, 1)), "b");
    EXPECT_EQ(scheduler->schedule(reminder("a", 100)), "a");
    // With an empty identifier the scheduler makes one up and returns it, and that result is what
    // the later cancel uses.
    auto unnamed = reminder("", 300);
    std::string generated = scheduler->schedule(unnamed);
    EXPECT_FALSE(generated.empty());
    EXPECT_EQ(ids(scheduler->pendingNotifications()), (std::vector<std::string>{"a", "b", generated}));

    // The move from 100 s to 400 s also changes its place: it now follows "b" at 200 s and the
    // generated one at 300 s.
    auto moved = reminder("a", 400);  // same identifier: replaces
    scheduler->schedule(moved);
    EXPECT_EQ(ids(scheduler->pendingNotifications()), (std::vector<std::string>{"b", generated, "a"}));
    scheduler->cancel(generated);
    // An identifier that is not pending is accepted and leaves the other entries as they are.
    scheduler->cancel("unknown");

    NotificationScheduler::resetShared();
    auto relaunched = NotificationScheduler::shared();
    EXPECT_NE(relaunched, scheduler);
    auto pending = relaunched->pendingNotifications();
    ASSERT_EQ(ids(pending), (std::vector<std::string>{"b", "a"}));
    // The clock has stood still so far, so a rebuilt reminder has the same fire date as the saved
    // one.
    EXPECT_EQ(pending[0], reminder("b", 200, 1));  // every field survives
    EXPECT_EQ(pending[1].fireDate, moved.fireDate);
    // Nothing fell due between the two instances, so this launch has no notification to answer.
    EXPECT_FALSE(relaunched->launchNotification());

    relaunched->cancelAll();
    // A second relaunch shows that the cancellation was saved and not just applied in memory.
    NotificationScheduler::resetShared();
    EXPECT_TRUE(NotificationScheduler::shared()->pendingNotifications().empty());
}

TEST_F(NotificationSchedulerTest, DeliversInTheForegroundWhenDueOnTheRunLoop) {
    auto scheduler = NotificationScheduler::shared();
    auto delegate = std::make_shared<RecordingDelegate>();
    scheduler->setDelegate(delegate);
    scheduler->schedule(reminder("second", 20));
    // Added after "second" but due before it, and the one with a badge, so delivery has to follow
    // the fire date and apply the badge when it comes.
    scheduler->schedule(reminder("first", 10, 3));

    advance(9.5);
    EXPECT_TRUE(delegate->presented.empty());
    advance(0.5);
    EXPECT_EQ(delegate->presented, (std::vector<std::string>{"first"}));
    EXPECT_EQ(scheduler->applicationIconBadgeNumber(), 3);
    EXPECT_EQ(ids(scheduler->pendingNotifications()), (std::vector<std::string>{"second"}));

    // Scheduling something sooner re-arms the timer.
    scheduler->schedule(reminder("sooner", 2));
    // The clock stood at 10 s, so "sooner" is due at 12 s, ahead of "second" at 20 s. The next
    // advance ends at 22 s and passes that one too.
    advance(2);
    EXPECT_EQ(delegate->presented, (std::vector<std::string>{"first", "sooner"}));
    advance(10);
    EXPECT_EQ(delegate->presented, (std::vector<std::string>{"first", "sooner", "second"}));
    EXPECT_EQ(ids(scheduler->deliveredNotifications()), (std::vector<std::string>{"first", "sooner", "second"}));
    EXPECT_TRUE(scheduler->pendingNotifications().empty());

    // Opening reports to the delegate's other method. An identifier that was not delivered returns
    // false and reports nothing.
    EXPECT_TRUE(scheduler->openDeliveredNotification("sooner"));
    EXPECT_FALSE(scheduler->openDeliveredNotification("never"));
    EXPECT_EQ(delegate->opened, (std::vector<std::string>{"sooner"}));

    scheduler->setApplicationIconBadgeNumber(0);
    EXPECT_EQ(scheduler->applicationIconBadgeNumber(), 0);

    // A cancelled notification never comes.
    scheduler->schedule(reminder("cancelled", 5));
    scheduler->cancel("cancelled");
    advance(10);
    EXPECT_EQ(delegate->presented.size(), 3u);
}

TEST_F(NotificationSchedulerTest, NotificationsDueWhileClosedAnswerTheNextLaunch) {
    {
        auto scheduler = NotificationScheduler::shared();
        scheduler->schedule(reminder("usage", 10, 1));
        scheduler->schedule(reminder("post", 30, 2));
        scheduler->schedule(reminder("later", 500));
        NotificationScheduler::resetShared();  // the app is closed
    }
    // Sixty seconds pass the due times of "usage" (10 s) and "post" (30 s) but not of "later" (500
    // s).
    advance(60);  // no timer of the closed app may fire
    auto relaunched = NotificationScheduler::shared();
    // Both overdue reminders count as delivered, but the launch is answered by the one due last,
    // whose badge of 2 also stays on the icon.
    auto opened = relaunched->launchNotification();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->identifier, "post");
    EXPECT_EQ(opened->userInfo.value("uid", ""), "post");
    EXPECT_EQ(ids(relaunched->deliveredNotifications()), (std::vector<std::string>{"usage", "post"}));
    EXPECT_EQ(ids(relaunched->pendingNotifications()), (std::vector<std::string>{"later"}));
    EXPECT_EQ(relaunched->applicationIconBadgeNumber(), 2);

    auto delegate = std::make_shared<RecordingDelegate>();
    relaunched->setDelegate(delegate);
    // The clock reaches 560 s. The two that were delivered at launch are not presented a second
    // time.
    advance(500);
    EXPECT_EQ(delegate->presented, (std::vector<std::string>{"later"}));

    // A launch with nothing due opens from nothing.
    NotificationScheduler::resetShared();
    EXPECT_FALSE(NotificationScheduler::shared()->launchNotification());
}

TEST_F(NotificationSchedulerTest, AnUnreadableFileIsKeptAsideAndNotOverwritten) {
    std::filesystem::create_directories(file().parent_path());
    ASSERT_TRUE(foundation::writeFileAtomically(file(), "{\"pending\": [truncated"));
    auto scheduler = NotificationScheduler::shared();
    EXPECT_TRUE(scheduler->pendingNotifications().empty());
    // The name has a suffix that the test does not know, so it searches by prefix and compares the
    // content to show that nothing was lost.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path()))
        if (entry.path().filename().string().find("Notifications.json.corrupt-") == 0)
            keptAside = *foundation::readFile(entry.path()) == "{\"pending\": [truncated";
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(scheduler->schedule(reminder("new", 10)), "new");
}

TEST_F(NotificationSchedulerTest, PermissionIsAskedOnceAndRemembered) {
    int asked = 0;
    NotificationScheduler::setPrompter([&](std::function<void(bool)> answer) {
        ++asked;
        answer(true);
    });
    // Atomic because the answer arrives off the main thread, as the onMain check expects, while
    // this thread polls the count.
    std::atomic<int> answers{0};
    std::atomic<bool> granted{false}, onMain{true};
    auto request = [&] {
        NotificationScheduler::shared()->requestAuthorization([&](bool g) {
            granted = g;
            onMain = loop().isMainThread();
            // Counted last, so that once the loop sees the new count the other two values are
            // already written.
            ++answers;
        });
    };
    request();
    ASSERT_TRUE(loop().runUntil([&] { return answers == 1; }));
    EXPECT_TRUE(granted);
    EXPECT_FALSE(onMain);
    // The new instance must answer from the remembered permission: the completion runs again, yet
    // the prompter's count stays at 1.
    NotificationScheduler::resetShared();
    request();
    ASSERT_TRUE(loop().runUntil([&] { return answers == 2; }));
    EXPECT_TRUE(granted);
    EXPECT_EQ(asked, 1);
}

TEST_F(NotificationSchedulerTest, RemoteRegistrationIsAStubThatSaysSo) {
    std::vector<std::string> lines;
    auto previous = foundation::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    NotificationScheduler::shared()->registerForRemoteNotifications();
    // The old sink goes back before any assertion, so a failing one cannot leave a sink that
    // refers to this test's local list.
    foundation::setLogSink(previous);
    EXPECT_FALSE(NotificationScheduler::shared()->isRegisteredForRemoteNotifications());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("stub"), std::string::npos);
}

}  // namespace
}  // namespace systemtest
