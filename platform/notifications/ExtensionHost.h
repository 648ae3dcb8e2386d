#pragma once
// The system's side of a notification service extension: loads the plug-in,
// hands it a request, runs the extension's thread until the content is
// delivered or the time budget runs out, and collects every delivery.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/notifications/NotificationServiceExtension.h"

namespace notifications {

struct ExtensionRun {
    bool loaded = false;
    std::string error;                          // why loading failed
    bool timedOut = false;                      // the expiry call was made
    std::vector<NotificationContent> deliveries;  // in order; the first is shown
};

class ExtensionHost {
public:
    ~ExtensionHost();

    // Loads the plug-in at `path`. Returns false with error() set on failure.
    bool load(const std::filesystem::path& path);
    const std::string& error() const { return error_; }

    // Runs one request. `budgetSeconds` is the extension's time before the
    // expiry call; after the first delivery the host keeps running for
    // `graceSeconds` to see any further delivery (which it records but does
    // not show).
    ExtensionRun run(const NotificationRequest& request, double budgetSeconds, double graceSeconds = 0.5);

private:
    void* handle_ = nullptr;
    ExtensionFactory factory_ = nullptr;
    std::string error_;
};

}  // namespace notifications
