#pragma once
// Splits [0, count) into bands run on a few threads when the work is large
// enough to pay for them; otherwise runs it on the caller's thread.

#include <algorithm>
#include <thread>
#include <vector>

namespace graphics {

template <class Fn>
void parallelBands(int count, long long workPerItem, Fn&& fn) {
    constexpr long long kMinWorkPerThread = 1 << 16;
    unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    long long total = static_cast<long long>(count) * workPerItem;
    int threads = static_cast<int>(std::min<long long>({hw, total / kMinWorkPerThread, count}));
    if (threads <= 1) {
        if (count > 0) fn(0, count);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    int band = (count + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        int begin = t * band, end = std::min(count, begin + band);
        if (begin < end) pool.emplace_back([&fn, begin, end] { fn(begin, end); });
    }
    fn(0, std::min(count, band));
    for (auto& th : pool) th.join();
}

}  // namespace graphics
