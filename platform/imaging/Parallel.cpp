/*
 * Splits rows into bands that the caller and its background helpers claim from one shared counter.
 * The caller works until no band is left to claim, then waits for those still running elsewhere.
 */
#include "platform/imaging/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UsableCores.h"

namespace imaging {
namespace {

struct BandJob {
    std::function<void(int, int)> body;
    int rows = 0, bandRows = 1, bandCount = 0;
    std::atomic<int> next{0};
    int finished = 0;
    std::mutex mutex;
    std::condition_variable done;

    void work() {
        for (;;) {
            int band = next.fetch_add(1);
            if (band >= bandCount) return;
            int y0 = band * bandRows;
            body(y0, std::min(rows, y0 + bandRows));
            std::lock_guard lock(mutex);
            // Counted under the mutex so that the waiting caller cannot miss the last band.
            if (++finished == bandCount) done.notify_all();
        }
    }
};

}  // namespace

void parallelRows(int rows, const std::function<void(int, int)>& body, int minRowsPerBand) {
    if (rows <= 0) return;
    int threads = static_cast<int>(foundation::usableCoreCount());
    minRowsPerBand = std::max(1, minRowsPerBand);
    if (threads == 1 || rows < 2 * minRowsPerBand) {
        body(0, rows);
        return;
    }
    // Shared because a helper may start after the caller has returned; it then finds no band left
    // and touches only the job.
    auto job = std::make_shared<BandJob>();
    job->body = body;
    job->rows = rows;
    // About four bands per thread keeps the load even when cores are shared.
    job->bandRows = std::max(minRowsPerBand, (rows + threads * 4 - 1) / (threads * 4));
    // For 1080 rows and 8 threads, bandRows is 34, giving 32 bands, the last with 26 rows.
    job->bandCount = (rows + job->bandRows - 1) / job->bandRows;
    int helpers = std::min(threads, job->bandCount) - 1;
    for (int i = 0; i < helpers; ++i) foundation::dispatchBackground([job] { job->work(); }, foundation::QueuePriority::High);
    job->work();
    std::unique_lock lock(job->mutex);
    job->done.wait(lock, [&] { return job->finished == job->bandCount; });
}

}  // namespace imaging
