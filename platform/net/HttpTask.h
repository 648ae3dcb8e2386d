#pragma once
// A running request or download. The client keeps it alive until its
// completion has been handed to the main queue; callers may keep it to cancel.

#include <atomic>
#include <string>

namespace net {

class HttpTask {
public:
    explicit HttpTask(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Stops the transfer soon after; its completion then reports Cancelled
    // (unless it had already finished). Safe from any thread, more than once.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    // True once the completion has been queued to the main loop.
    bool isFinished() const { return finished_; }
    // The last progress fraction delivered on the main queue (downloads).
    double fractionCompleted() const { return fraction_; }

private:
    friend class HttpClient;
    std::string name_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::atomic<double> fraction_{0};
};

}  // namespace net
