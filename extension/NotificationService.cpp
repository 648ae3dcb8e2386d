/*
 * Receives a notification, tries to fetch the media it names, and hands the content back to the
 * system. The request's handler and content are stored first; then the payload yields an address,
 * a file name and a destination, and a download starts. Its completion answers with either an
 * attached copy or the original content. That answer and the time-out both go through deliver,
 * whose flag lets only the first one reach the handler.
 */
#include "extension/NotificationService.h"

#include <filesystem>

#include "extension/MediaAttachmentAddress.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"

namespace alertwing {

namespace {
// Where a download is kept: a fresh temporary name with the media's own
// file name appended, so the file ends in the media's extension.
std::optional<std::filesystem::path> downloadDestination(const std::string& fileName) {
    return foundation::uniqueRandomFilePath(foundation::Container::current().tmp(), "download-",
                                            ".tmp" + fileName);
}
}  // namespace

NotificationService::~NotificationService() {
    // Dropped before the cancel, so a completion that the cancel sets off finds its weak reference
    // expired and leaves the half-destroyed object alone. The pointer's deleter does nothing, so
    // this frees nothing.
    self_.reset();
    if (downloadTask) downloadTask->cancel();
}

void NotificationService::didReceiveNotificationRequest(const notifications::NotificationRequest& request,
                                                        ContentHandler handler) {
    contentHandler = std::move(handler);
    // Stored before the download starts, so that the time-out has content to deliver.
    bestAttemptContent = request.content;
    std::weak_ptr<NotificationService> weak = self_;
    carnivalRichNotificationAttachments(bestAttemptContent, [weak](const NotificationContent& content) {
        auto self = weak.lock();
        if (!self) return;
        self->bestAttemptContent = content;
        self->deliver(content);
    });
}

void NotificationService::serviceExtensionTimeWillExpire() {
    if (downloadTask) downloadTask->cancel();
    deliver(bestAttemptContent);
}

void NotificationService::deliver(const NotificationContent& content) {
    if (delivered_ || !contentHandler) return;
    // Set before the handler runs, so a call back into deliver from inside the handler does
    // nothing.
    delivered_ = true;
    contentHandler(content);
}

void NotificationService::carnivalRichNotificationAttachments(
    const NotificationContent& content, std::function<void(const NotificationContent&)> response) {
    auto address = mediaAddressFromUserInfo(content.userInfo);
    // Each step runs only if the one before gave a value, so one test of the destination covers a
    // missing address, an unusable name and a failed path.
    auto fileName = address ? attachmentFileName(*address) : std::nullopt;
    auto destination = fileName ? downloadDestination(*fileName) : std::nullopt;
    if (!destination) {
        response(content);
        return;
    }
    std::string type = notifications::NotificationAttachment::typeForExtension(
        std::filesystem::path(*fileName).extension().string());

    net::DownloadRequest request;
    request.url = *address;
    request.name = "attachment";
    request.destination = net::DownloadRequest::to(*destination);
    request.maxBodyBytes = notifications::NotificationAttachment::sizeLimitForType(type);
    // The content and the response are captured by value, because the completion can run after
    // this method has returned and its reference parameters are gone.
    request.completion = [content, response](const net::DownloadResult& result) {
        if (!result.ok()) {
            foundation::logf("Notification media download failed: %s", result.errorText.c_str());
            response(content);
            return;
        }
        std::string error;
        auto attachment = notifications::NotificationAttachment::attachmentWithIdentifier("", result.path, &error);
        if (!attachment) {
            foundation::logf("Notification attachment refused: %s", error.c_str());
            std::error_code ec;
            std::filesystem::remove(result.path, ec);  // not shown, so not kept
            response(content);
            return;
        }
        NotificationContent withMedia = content;
        // Replaces the attachment list of the copy; the captured content stays as it was.
        withMedia.attachments = {*attachment};
        response(withMedia);
    };
    // Kept in a member so that the time-out and the destructor can cancel it.
    downloadTask = net::HttpClient::shared().download(std::move(request));
}

}  // namespace alertwing
