#pragma once
// Pixel memory kept for reuse. Pictures come and go by the hundred while a
// screen is drawn (layers, shadows, cached drawings), mostly at the same few
// sizes; handing their memory back to the system and faulting fresh pages in
// for the next one costs more than drawing into them. Freed buffers wait
// here, up to a limit, for the next picture that fits.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace graphics {

class PixelBufferPool {
public:
    // The process-wide pool (never destroyed: pictures may outlive statics).
    static PixelBufferPool& shared();

    // Zeroed memory of at least `bytes`, 64-byte aligned; nullptr when it
    // cannot be had. Give it back with give(). With `cleared` false a
    // reused buffer keeps what it held (fresh memory is zero either way).
    uint8_t* take(size_t bytes, bool cleared = true);
    void give(uint8_t* buffer);

    explicit PixelBufferPool(size_t limitBytes);
    ~PixelBufferPool();
    PixelBufferPool(const PixelBufferPool&) = delete;
    PixelBufferPool& operator=(const PixelBufferPool&) = delete;

private:
    struct Buffer {
        uint8_t* data;     // aligned
        uint8_t* block;    // what the allocator gave, to free
        size_t capacity;
    };
    static size_t capacityFor(size_t bytes);
    static Buffer allocate(size_t capacity);

    std::mutex mutex_;
    std::vector<Buffer> idle_;  // oldest first
    std::unordered_map<uint8_t*, Buffer> lent_;  // by data
    size_t idleBytes_ = 0;
    size_t limit_;
};

}  // namespace graphics
