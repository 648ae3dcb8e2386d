#pragma once
// Splits [0, count) into bands run on the shared band pool when the work is
// large enough to pay for it; otherwise runs it on the caller's thread.

#include <algorithm>
#include <type_traits>

#include "platform/graphics/BandPool.h"

namespace graphics {

template <class Fn>
void parallelBands(int count, long long workPerItem, Fn&& fn) {
    constexpr long long kMinWorkPerBand = 1 << 17;  // below this, waking a thread costs more
    if (count <= 0) return;
    BandPool& pool = BandPool::shared();
    long long total = static_cast<long long>(count) * workPerItem;
    // A few bands per thread, so a thread the system holds back does not
    // hold up the whole job.
    long long bands = std::min<long long>({4LL * pool.concurrency(), total / kMinWorkPerBand, count});
    if (bands <= 1) {
        fn(0, count);
        return;
    }
    using F = std::remove_reference_t<Fn>;
    pool.run(count, static_cast<int>(bands),
             [](void* context, int begin, int end) { (*static_cast<F*>(context))(begin, end); },
             const_cast<void*>(static_cast<const void*>(&fn)));
}

}  // namespace graphics
