#pragma once
// The share sheets: the system activity sheet (with excluded activity
// types) and the Facebook and Messenger share dialogs. Each presentation
// is recorded and waits for an answer: the window host (or a test) answers
// the oldest open sheet with answerNext(); its completion then runs on the
// main queue. A sheet with no items is not shown and completes at once as
// cancelled.

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace sys {

// One thing to share: a text, a picture or a file/web address.
struct ShareItem {
    std::string text;
    graphics::ImagePtr image;
    std::string url;
    std::string describe() const;
};

enum class ShareService { ActivitySheet, Facebook, Messenger };

class ShareSheet {
public:
    // activityType: the chosen activity ("" when cancelled).
    using Completion = std::function<void(const std::string& activityType, bool completed)>;

    struct Request {
        int id = 0;
        ShareService service = ShareService::ActivitySheet;
        std::vector<ShareItem> items;
        std::vector<std::string> excludedActivityTypes;
        Completion completion;
    };

    static ShareSheet& shared();

    // Returns the sheet's id (0 when nothing was shown).
    int presentActivitySheet(std::vector<ShareItem> items, std::vector<std::string> excludedActivityTypes,
                             Completion completion = nullptr);
    int presentShareDialog(ShareService service, std::vector<ShareItem> items, Completion completion = nullptr);

    // The sheets still waiting for an answer, oldest first.
    std::vector<Request> openSheets() const;
    // Answers the oldest open sheet; false when none is open. An activity
    // type the sheet excludes cannot be chosen: the sheet then completes
    // as cancelled.
    bool answerNext(bool completed, const std::string& activityType = "");
    void reset();

private:
    int present(Request request);
    mutable std::mutex mutex_;
    std::deque<Request> open_;
    int nextID_ = 1;
};

}  // namespace sys
