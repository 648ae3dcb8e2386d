/*
 * Replaces the pending usage reminders with a new set counted from the present moment. Old ones
 * are cancelled before the setting is read, so a run with the setting off still clears them.
 */
#include "app/UsageReminders.h"

#include <cctype>

#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/NotificationScheduler.h"

namespace velta {

namespace {

std::string upperCased(std::string text) {
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

const std::vector<UsageReminders::Reminder>& UsageReminders::reminders() {
    static const std::string appName = "Ridud Uvudar";
    // Built on the first call and kept, so the returned reference stays valid. A day is 86400
    // seconds: 259200 is three.
    static const std::vector<Reminder> list = {
        {259200, "We missed You!! Come back and create some amazing memories with " + upperCased(appName) + "."},
        {518400, "It seems long since you used " + appName + ". Lets make beautiful photos using " + appName +
                     " again."},
        {777600, "Looks like you didn\u2019t share anything in a while !! Today\u2019s the day."},
    };
    return list;
}

bool UsageReminders::isPostReminder(const sys::LocalNotification& notification) {
    // The object check comes first; user info of another kind counts as no post reminder.
    return notification.userInfo.is_object() && notification.userInfo.contains("uid");
}

void UsageReminders::reminderNotification() {
    auto scheduler = sys::NotificationScheduler::shared();
    for (const auto& pending : scheduler->pendingNotifications()) {
        if (!isPostReminder(pending)) scheduler->cancel(pending.identifier);
    }
    if (!foundation::UserDefaults::standard().boolForKey("ReminderToUseApp")) return;
    // One reading of the clock serves the whole set, which keeps the gaps between reminders exact.
    auto now = foundation::Date::now();
    for (const auto& reminder : reminders()) {
        sys::LocalNotification notification;
        notification.fireDate = now.addingTimeInterval(reminder.delay);
        notification.body = reminder.body;
        notification.badge = 1;
        notification.timeZone = "local";
        scheduler->schedule(std::move(notification));
    }
}

}  // namespace velta
