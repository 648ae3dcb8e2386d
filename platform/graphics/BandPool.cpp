#include "platform/graphics/BandPool.h"

#include <algorithm>

#include "platform/foundation/UsableCores.h"

namespace graphics {

BandPool& BandPool::shared() {
    // Never destroyed: threads of their own (a player composing frames, an
    // export) may still share it while the process exits.
    static BandPool* pool = new BandPool(static_cast<int>(foundation::usableCoreCount()) - 1);
    return *pool;
}

BandPool::BandPool(int workers) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { workerLoop(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (auto& t : workers_) t.join();
}

int BandPool::claim(Job& job) { return job.next < job.bands ? job.next++ : -1; }

void BandPool::runBand(const Job& job, int band) {
    int begin = band * job.bandSize, end = std::min(job.count, begin + job.bandSize);
    if (begin < end) job.fn(job.context, begin, end);
}

void BandPool::run(int count, int bands, BandFn fn, void* context) {
    if (count <= 0) return;
    bands = std::clamp(bands, 1, count);
    if (bands == 1 || workers_.empty()) {
        fn(context, 0, count);
        return;
    }
    Job job{fn, context, count, bands, (count + bands - 1) / bands};
    std::unique_lock lock(mutex_);
    queue_.push_back(&job);
    lock.unlock();
    // Only as many workers as there are bands besides the caller's.
    const int helpers = std::min(bands - 1, static_cast<int>(workers_.size()));
    for (int i = 0; i < helpers; ++i) work_.notify_one();
    lock.lock();
    for (int band; (band = claim(job)) >= 0;) {
        lock.unlock();
        runBand(job, band);
        lock.lock();
        ++job.done;
    }
    // Every band is claimed: no worker picks this job up any more.
    if (auto it = std::find(queue_.begin(), queue_.end(), &job); it != queue_.end()) queue_.erase(it);
    finished_.wait(lock, [&] { return job.done == job.bands; });
}

void BandPool::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job* job = queue_.front();
        int band = claim(*job);
        if (band < 0) {
            queue_.pop_front();
            continue;
        }
        if (job->next == job->bands) queue_.pop_front();
        lock.unlock();
        runBand(*job, band);
        lock.lock();
        // The caller may return as soon as `done` reaches `bands`: the job
        // is not touched after this.
        if (++job->done == job->bands) finished_.notify_all();
    }
}

}  // namespace graphics
