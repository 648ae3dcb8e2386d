#pragma once
// The usage reminders: three local notifications 3, 6 and 9 days after the
// latest start, replaced at every start and scheduled only while
// "ReminderToUseApp" is on. Reminders that carry a "uid" (scheduled posts)
// are never touched here.

#include <string>
#include <vector>

#include "platform/system/LocalNotification.h"

namespace velta {

class UsageReminders {
public:
    struct Reminder {
        double delay;  // seconds after scheduling
        std::string body;
    };
    static const std::vector<Reminder>& reminders();

    // Cancels the earlier usage reminders and schedules the new ones.
    static void reminderNotification();
    // Whether a notification is one of the scheduled-post reminders.
    static bool isPostReminder(const sys::LocalNotification& notification);
};

}  // namespace velta
