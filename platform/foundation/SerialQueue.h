#pragma once
// A serial background queue: one worker thread runs the posted tasks one at
// a time, in posting order. Work that must never overlap (installing into
// shared folders, say) goes here instead of the shared pool, and the main
// thread stays free.
//
//   foundation::SerialQueue queue("installs");
//   queue.async([] { ... off the main thread ... });
//
// The destructor lets every task posted so far finish, then stops the thread.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"

namespace foundation {

class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }
    // Runs `task` on the queue's thread after every task posted before it.
    void async(Task task);
    // Waits until every task posted so far has run (not from the queue's own thread).
    void waitIdle();
    // True on the queue's own thread.
    bool isCurrent() const;

private:
    void work();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Task> tasks_;
    bool busy_ = false;
    bool quitting_ = false;
    std::thread thread_;
};

}  // namespace foundation
