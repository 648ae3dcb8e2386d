/*
 * Queues share requests and completes them in the order they were presented. Both public present
 * calls build a Request for present(), which records it and appends it to open_ under mutex_;
 * answerNext() takes the front one off and hands its completion to complete(). Completions are
 * posted to the main queue, so they never run inside the call that triggers them or under the
 * lock.
 */
#include "platform/system/ShareSheet.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/system/EventRecorder.h"

namespace sys {

namespace {

const char* serviceName(ShareService s) {
    switch (s) {
        case ShareService::Facebook: return "facebook";
        case ShareService::Messenger: return "messenger";
        default: return "activitySheet";
    }
}

void complete(ShareSheet::Completion completion, std::string type, bool completed) {
    // Callers may pass no completion, and calling an empty std::function would throw.
    if (!completion) return;
    foundation::dispatchMain([completion = std::move(completion), type = std::move(type), completed] {
        completion(type, completed);
    });
}

}  // namespace

std::string ShareItem::describe() const {
    // The first kind found wins: an item with both a picture and a text is described by its
    // picture size, such as "picture 640x480".
    if (image) return "picture " + std::to_string(image->pixelWidth()) + "x" + std::to_string(image->pixelHeight());
    if (!url.empty()) return "address " + url;
    return "text " + text;
}

ShareSheet& ShareSheet::shared() {
    static ShareSheet sheet;
    return sheet;
}

int ShareSheet::present(Request request) {
    foundation::Json items = foundation::Json::array();
    for (const auto& item : request.items) items.push_back(item.describe());
    EventRecorder::shared().record(serviceName(request.service),
                                   {{"items", items}, {"excluded", request.excludedActivityTypes}});
    if (request.items.empty()) {
        complete(std::move(request.completion), "", false);
        return 0;
    }
    std::lock_guard lock(mutex_);
    // Ids start at 1, which leaves 0 free to mean that nothing was shown.
    request.id = nextID_++;
    open_.push_back(std::move(request));
    return open_.back().id;
}

int ShareSheet::presentActivitySheet(std::vector<ShareItem> items, std::vector<std::string> excluded,
                                     Completion completion) {
    return present({0, ShareService::ActivitySheet, std::move(items), std::move(excluded), std::move(completion)});
}

int ShareSheet::presentShareDialog(ShareService service, std::vector<ShareItem> items, Completion completion) {
    return present({0, service, std::move(items), {}, std::move(completion)});
}

std::vector<ShareSheet::Request> ShareSheet::openSheets() const {
    std::lock_guard lock(mutex_);
    return {open_.begin(), open_.end()};
}

bool ShareSheet::answerNext(bool completed, const std::string& activityType) {
    Request request;
    {
        std::lock_guard lock(mutex_);
        if (open_.empty()) return false;
        request = std::move(open_.front());
        open_.pop_front();
    }
    const auto& excluded = request.excludedActivityTypes;
    // With "mail" excluded, answering true with "mail" turns into false, and the completion gets
    // an empty type.
    if (completed && std::find(excluded.begin(), excluded.end(), activityType) != excluded.end()) completed = false;
    std::string type = completed ? activityType : "";
    EventRecorder::shared().record("shareAnswer", {{"sheet", request.id}, {"completed", completed}, {"activity", type}});
    complete(std::move(request.completion), type, completed);
    return true;
}

void ShareSheet::reset() {
    std::lock_guard lock(mutex_);
    // Waiting sheets are dropped without their completions being called; nextID_ goes on counting.
    open_.clear();
}

}  // namespace sys
