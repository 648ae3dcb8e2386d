/*
 * Checks which local notifications stay pending after UsageReminders::reminderNotification runs
 * with the ReminderToUseApp default on, off or not yet written. Tests start from ShellTest's fresh
 * scheduler and defaults and move time only with advance, so fire dates can be compared exactly.
 * Usage and post reminders share one scheduler, and the fixture tells them apart with
 * UsageReminders::isPostReminder.
 */
#include "app/UsageReminders.h"

#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

constexpr double kDay = 86400;

class UsageRemindersTest : public ShellTest {
protected:
    std::shared_ptr<sys::NotificationScheduler> scheduler() { return sys::NotificationScheduler::shared(); }
    // Keeps the scheduler's order, which the first test reads as soonest first.
    std::vector<sys::LocalNotification> usageReminders() {
        std::vector<sys::LocalNotification> list;
        for (auto& n : scheduler()->pendingNotifications())
            if (!UsageReminders::isPostReminder(n)) list.push_back(n);
        return list;
    }
    // `due` is in seconds from the virtual now; the returned identifier lets a test recognise this
    // notification later.
    std::string schedulePost(double due) {
        sys::LocalNotification post;
        post.fireDate = foundation::Date::now().addingTimeInterval(due);
        post.body = "It's time to post on Instagram";
        post.badge = 1;
        post.sound = "default";
        post.userInfo = {{"uid", "post-1"}};
        return scheduler()->schedule(post);
    }
};

TEST_F(UsageRemindersTest, EachStartPushesTheRemindersPastTheLatestStart) {
    defaults().setBool("ReminderToUseApp", true);
    UsageReminders::reminderNotification();
    advance(kDay);
    auto secondStart = foundation::Date::now();
    UsageReminders::reminderNotification();

    auto pending = usageReminders();
    // Nothing has come due after one day, so three rather than six means the second call replaced
    // the first call's reminders.
    ASSERT_EQ(pending.size(), 3u);
    const std::string bodies[] = {
        "We missed You!! Come back and create some amazing memories with RIDUD UVUDAR.",
        "It seems long since you used Ridud Uvudar. Lets make beautiful photos using Ridud Uvudar again.",
        "Looks like you didn\u2019t share anything in a while !! Today\u2019s the day.",
    };
    for (size_t i = 0; i < 3; ++i) {
        // For i = 0 this is 1 * 3 * 86400 = 259200 seconds, then 6 and 9 days, counted from the
        // second start.
        EXPECT_DOUBLE_EQ(pending[i].fireDate.timeIntervalSince(secondStart), (i + 1) * 3 * kDay);
        EXPECT_EQ(pending[i].body, bodies[i]);
        EXPECT_EQ(pending[i].badge, 1);
        EXPECT_EQ(pending[i].sound, "");
        EXPECT_TRUE(pending[i].userInfo.empty());
    }
}

TEST_F(UsageRemindersTest, PostRemindersSurviveAndTheSwitchStopsUsageReminders) {
    defaults().setBool("ReminderToUseApp", true);
    auto post = schedulePost(20 * kDay);
    UsageReminders::reminderNotification();
    UsageReminders::reminderNotification();
    defaults().setBool("ReminderToUseApp", false);
    UsageReminders::reminderNotification();

    EXPECT_TRUE(usageReminders().empty());
    auto pending = scheduler()->pendingNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].identifier, post);
    // It still comes due at its post's date.
    advance(20 * kDay + 1);
    // Twenty days is past the last usage reminder at nine, so one left behind would have been
    // delivered too and made this count larger.
    ASSERT_EQ(scheduler()->deliveredNotifications().size(), 1u);
    EXPECT_EQ(scheduler()->deliveredNotifications()[0].userInfo["uid"], "post-1");
}

TEST_F(UsageRemindersTest, NothingIsScheduledBeforeTheSwitchIsRegistered) {
    UsageReminders::reminderNotification();
    EXPECT_TRUE(scheduler()->pendingNotifications().empty());
}

}  // namespace
}  // namespace velta::shelltest
