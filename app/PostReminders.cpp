/*
 * Ties local notifications to scheduled posts through an id carried in the notification's user
 * info. Nothing is cached here: deletion and listing both walk the scheduler's pending
 * notifications and read the id back with uidOf.
 */
#include "app/PostReminders.h"

#include "platform/foundation/Log.h"
#include "platform/system/NotificationScheduler.h"

namespace velta {

namespace {

std::string uidOf(const sys::LocalNotification& notification) {
    // User info that is not an object, lacks the entry or holds a non-string yields an empty
    // string, so foreign notifications pass through without an exception.
    if (!notification.userInfo.is_object()) return {};
    auto it = notification.userInfo.find("uid");
    return it != notification.userInfo.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool PostReminders::createLocalNotificationWithId(const InstagramPost& post) {
    if (!post.notificationId || !post.dateToSchedule) return false;
    sys::LocalNotification notification;
    notification.userInfo = foundation::Json{{"uid", *post.notificationId}};
    notification.fireDate = *post.dateToSchedule;
    notification.timeZone = "local";  // the system default time zone
    notification.body = kBody;
    notification.sound = "default";
    notification.badge = 1;
    // The scheduler answers with an identifier, and an empty one means that nothing was stored.
    if (!sys::NotificationScheduler::shared()->schedule(std::move(notification)).empty()) return true;
    foundation::logLine("Scheduled posts: the reminder of post " + *post.notificationId + " could not be stored");
    return false;
}

int PostReminders::deleteLocalNotificationWithId(const std::string& notificationId) {
    auto scheduler = sys::NotificationScheduler::shared();
    int cancelled = 0;
    for (const auto& notification : scheduler->pendingNotifications()) {
        if (uidOf(notification) != notificationId) continue;
        // Cancelling goes by the scheduler's own identifier, not by the uid, and the loop runs on
        // because several reminders may share one uid.
        scheduler->cancel(notification.identifier);
        ++cancelled;
    }
    return cancelled;
}

std::vector<std::string> PostReminders::pendingUids() {
    std::vector<std::string> uids;
    for (const auto& notification : sys::NotificationScheduler::shared()->pendingNotifications())
        if (auto uid = uidOf(notification); !uid.empty()) uids.push_back(uid);
    return uids;
}

}  // namespace velta
