#pragma once
// Alertwing's notification service: attaches the picture or video a remote
// notification names ("video", else "fcm_options" -> "image") and delivers
// the content unchanged whenever there is nothing to attach or anything
// fails. The content is delivered exactly once: whichever of the download's
// completion and the time-out comes first delivers, the other does nothing.

#include <functional>
#include <memory>

#include "platform/net/HttpTask.h"
#include "platform/notifications/NotificationServiceExtension.h"

namespace alertwing {

using notifications::ContentHandler;
using notifications::NotificationContent;

class NotificationService : public notifications::NotificationServiceExtension {
public:
    ~NotificationService() override;

    void didReceiveNotificationRequest(const notifications::NotificationRequest& request,
                                       ContentHandler contentHandler) override;
    void serviceExtensionTimeWillExpire() override;

    // Calls `response` exactly once with the content to deliver: `content`
    // unchanged, or a copy with the downloaded media as its one attachment.
    void carnivalRichNotificationAttachments(const NotificationContent& content,
                                             std::function<void(const NotificationContent&)> response);

    ContentHandler contentHandler;
    NotificationContent bestAttemptContent;
    std::shared_ptr<net::HttpTask> downloadTask;

private:
    void deliver(const NotificationContent& content);
    bool delivered_ = false;
    // A non-owning handle on this object: callbacks keep a weak reference
    // to it, so a download completion queued after the system destroyed the
    // extension finds it gone. Completions run on the extension's thread,
    // as does the destructor.
    std::shared_ptr<NotificationService> self_{this, [](NotificationService*) {}};
};

}  // namespace alertwing
