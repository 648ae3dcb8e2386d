#pragma once
// A process-wide set of worker threads that runs bands of one job at a
// time for the graphics kernels. Threads are started once and kept; the
// caller works on its own job too, so a job always finishes even when every
// worker is busy (or when a band itself asks for bands).

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace graphics {

class BandPool {
public:
    // Runs fn(context, begin, end) over `bands` consecutive slices of
    // [0, count) and returns when all are done.
    using BandFn = void (*)(void* context, int begin, int end);

    static BandPool& shared();
    // Threads that may work on one job (workers plus the caller).
    int concurrency() const { return static_cast<int>(workers_.size()) + 1; }
    void run(int count, int bands, BandFn fn, void* context);

    explicit BandPool(int workers);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

private:
    struct Job {
        BandFn fn;
        void* context;
        int count, bands, bandSize;
        int next = 0;  // first unclaimed band
        int done = 0;  // bands finished
    };
    // Claims a band of `job` (under the lock); -1 when all are claimed.
    static int claim(Job& job);
    static void runBand(const Job& job, int band);
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable work_;  // a job was queued, or stopping
    std::condition_variable finished_;  // some band finished
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace graphics
