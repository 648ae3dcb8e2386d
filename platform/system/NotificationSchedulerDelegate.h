#pragma once
// Hears local notifications delivered while the app runs. Both answers
// have empty defaults.

#include "platform/system/LocalNotification.h"

namespace sys {

class NotificationSchedulerDelegate {
public:
    virtual ~NotificationSchedulerDelegate() = default;
    // A notification came due while the app is in front (main thread).
    virtual void willPresentNotification(const LocalNotification&) {}
    // The user opened a delivered notification (main thread).
    virtual void didReceiveNotification(const LocalNotification&) {}
};

}  // namespace sys
