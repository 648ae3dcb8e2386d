#pragma once
// The contract between the system and a notification service extension.
//
// The system loads the extension's plug-in, asks its entry point for an
// extension object, and calls it on the extension's thread (the plug-in
// process's main run loop): first didReceiveNotificationRequest with a
// content handler, and serviceExtensionTimeWillExpire when the time budget
// runs out. The extension calls the handler with the content to show.

#include <functional>
#include <memory>

#include "platform/notifications/NotificationContent.h"

namespace notifications {

using ContentHandler = std::function<void(const NotificationContent&)>;

class NotificationServiceExtension {
public:
    virtual ~NotificationServiceExtension() = default;
    virtual void didReceiveNotificationRequest(const NotificationRequest& request, ContentHandler handler) = 0;
    virtual void serviceExtensionTimeWillExpire() = 0;
};

// The plug-in's one exported symbol: it returns a new extension object that
// the caller owns (delete it through its virtual destructor).
extern "C" {
using ExtensionFactory = NotificationServiceExtension* (*)();
}
inline constexpr const char* kExtensionEntryPoint = "NotificationServiceExtensionCreate";

}  // namespace notifications
