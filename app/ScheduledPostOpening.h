#pragma once
// What the post reminder asks of the scheduler's post screen: show the
// scheduled post whose reminder carries `notificationId`. The post screen
// implements it; false when no stored post carries that id.

#include <string>

namespace velta {

class ScheduledPostOpening {
public:
    virtual ~ScheduledPostOpening() = default;
    virtual bool setPostWithNotificationId(const std::string& notificationId) = 0;
};

}  // namespace velta
