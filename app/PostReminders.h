#pragma once
// The reminders of scheduled posts: local notifications whose user info
// holds one entry, "uid" → the post's notificationId, firing at the post's
// date in the system time zone with the body "It's time to post on
// Instagram", the default sound and the app badge 1. The app's launch
// clean-up leaves notifications with a "uid" alone, so a reminder lives
// until it fires, its post is deleted or a re-save replaces it.

#include <string>
#include <vector>

#include "app/InstagramPost.h"

namespace velta {

class PostReminders {
public:
    static constexpr const char* kBody = "It's time to post on Instagram";

    // Schedules the post's reminder; false when the post has no id or date
    // or the scheduler could not store it.
    static bool createLocalNotificationWithId(const InstagramPost& post);
    // Cancels every pending reminder whose "uid" is `notificationId`;
    // returns how many there were.
    static int deleteLocalNotificationWithId(const std::string& notificationId);
    // The "uid" of every pending reminder, soonest first.
    static std::vector<std::string> pendingUids();
};

}  // namespace velta
