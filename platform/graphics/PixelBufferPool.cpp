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
    for (const Buffer& b : idle_) std::free(b.block);
    for (const auto& [data, b] : lent_) std::free(b.block);
}

size_t PixelBufferPool::capacityFor(size_t bytes) { return (bytes + kGranule - 1) / kGranule * kGranule; }

// Fresh memory comes zeroed from calloc, which for a large block maps pages
// the system has already cleared: pages a picture never draws into are then
// never touched at all.
PixelBufferPool::Buffer PixelBufferPool::allocate(size_t capacity) {
    auto* block = static_cast<uint8_t*>(std::calloc(capacity + kAlignment, 1));
    if (!block) return {nullptr, nullptr, 0};
    const auto address = reinterpret_cast<uintptr_t>(block);
    const size_t offset = (kAlignment - address % kAlignment) % kAlignment;
    return {block + offset, block, capacity};
}

uint8_t* PixelBufferPool::take(size_t bytes, bool cleared) {
    if (bytes == 0 || bytes > (size_t{1} << 40)) return nullptr;
    const size_t capacity = capacityFor(bytes);
    Buffer found{nullptr, nullptr, 0};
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
    if (found.data) {
        if (cleared) std::memset(found.data, 0, bytes);
    } else {
        found = allocate(capacity);
        if (!found.data) return nullptr;
    }
    std::lock_guard lock(mutex_);
    lent_.emplace(found.data, found);
    return found.data;
}

void PixelBufferPool::give(uint8_t* buffer) {
    if (!buffer) return;
    std::vector<uint8_t*> release;
    {
        std::lock_guard lock(mutex_);
        auto it = lent_.find(buffer);
        if (it == lent_.end()) return;  // not ours
        Buffer b = it->second;
        lent_.erase(it);
        if (b.capacity > limit_ / 4) {
            release.push_back(b.block);
        } else {
            idle_.push_back(b);
            idleBytes_ += b.capacity;
            while (idleBytes_ > limit_) {  // the oldest go first
                release.push_back(idle_.front().block);
                idleBytes_ -= idle_.front().capacity;
                idle_.erase(idle_.begin());
            }
        }
    }
    for (uint8_t* p : release) std::free(p);
}

}  // namespace graphics
