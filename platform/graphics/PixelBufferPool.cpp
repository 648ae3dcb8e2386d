#include "platform/graphics/PixelBufferPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace graphics {

namespace {
constexpr size_t kAlignment = 64;
constexpr size_t kGranule = 16 * 1024;  // capacities round up to this
}  // namespace

PixelBufferPool& PixelBufferPool::shared() {
    static PixelBufferPool* pool = new PixelBufferPool(size_t{96} << 20);
    return *pool;
}

PixelBufferPool::PixelBufferPool(size_t limitBytes) : limit_(limitBytes) {}

PixelBufferPool::~PixelBufferPool() {
    for (const Buffer& b : idle_) std::free(b.data);
    for (const auto& [data, capacity] : lent_) std::free(data);
}

size_t PixelBufferPool::capacityFor(size_t bytes) { return (bytes + kGranule - 1) / kGranule * kGranule; }

uint8_t* PixelBufferPool::take(size_t bytes) {
    if (bytes == 0 || bytes > (size_t{1} << 40)) return nullptr;
    const size_t capacity = capacityFor(bytes);
    Buffer found{nullptr, 0};
    {
        std::lock_guard lock(mutex_);
        // The smallest idle buffer that fits without wasting more than a quarter.
        auto best = idle_.end();
        for (auto it = idle_.begin(); it != idle_.end(); ++it)
            if (it->capacity >= capacity && it->capacity <= capacity + capacity / 4 &&
                (best == idle_.end() || it->capacity < best->capacity))
                best = it;
        if (best != idle_.end()) {
            found = *best;
            idleBytes_ -= found.capacity;
            idle_.erase(best);
        }
    }
    if (!found.data) {
        found = {static_cast<uint8_t*>(std::aligned_alloc(kAlignment, capacity)), capacity};
        if (!found.data) return nullptr;
    }
    std::memset(found.data, 0, bytes);
    std::lock_guard lock(mutex_);
    lent_.emplace(found.data, found.capacity);
    return found.data;
}

void PixelBufferPool::give(uint8_t* buffer) {
    if (!buffer) return;
    std::vector<uint8_t*> release;
    {
        std::lock_guard lock(mutex_);
        auto it = lent_.find(buffer);
        if (it == lent_.end()) return;  // not ours
        Buffer b{it->first, it->second};
        lent_.erase(it);
        if (b.capacity > limit_ / 4) {
            release.push_back(b.data);
        } else {
            idle_.push_back(b);
            idleBytes_ += b.capacity;
            while (idleBytes_ > limit_) {  // the oldest go first
                release.push_back(idle_.front().data);
                idleBytes_ -= idle_.front().capacity;
                idle_.erase(idle_.begin());
            }
        }
    }
    for (uint8_t* p : release) std::free(p);
}

}  // namespace graphics
