#include "platform/graphics/PixelBufferPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using graphics::PixelBufferPool;

namespace {

bool allZero(const uint8_t* p, size_t n) { return std::all_of(p, p + n, [](uint8_t b) { return b == 0; }); }

// Fresh and reused buffers alike come aligned for wide loads and cleared,
// whatever the picture before left in them.
TEST(PixelBufferPoolTest, BuffersComeAlignedAndClearedFreshOrReused) {
    PixelBufferPool pool(size_t{64} << 20);
    struct Case {
        const char* name;
        size_t bytes;
    };
    const Case cases[] = {{"small", 4 * 7}, {"a row", 4 * 1170}, {"a screen", size_t{4} * 1170 * 2532}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t* fresh = pool.take(c.bytes);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(fresh) % 64, 0u);
        EXPECT_TRUE(allZero(fresh, c.bytes));
        std::memset(fresh, 0xAB, c.bytes);
        pool.give(fresh);

        uint8_t* reused = pool.take(c.bytes);
        ASSERT_NE(reused, nullptr);
        EXPECT_EQ(reused, fresh);  // the idle buffer is handed out again
        EXPECT_TRUE(allZero(reused, c.bytes));
        std::memset(reused, 0xCD, c.bytes);
        pool.give(reused);

        // A writer that sets every byte takes it as it was, uncleared.
        uint8_t* overwritten = pool.take(c.bytes, false);
        ASSERT_EQ(overwritten, fresh);
        EXPECT_TRUE(std::all_of(overwritten, overwritten + c.bytes, [](uint8_t b) { return b == 0xCD; }));
        pool.give(overwritten);
    }
}

TEST(PixelBufferPoolTest, RefusesSizesNoMemoryCanHold) {
    PixelBufferPool pool(size_t{1} << 20);
    EXPECT_EQ(pool.take(0), nullptr);
    EXPECT_EQ(pool.take(size_t{1} << 41), nullptr);
    pool.give(nullptr);  // harmless
    int notOurs = 0;
    pool.give(reinterpret_cast<uint8_t*>(&notOurs));  // not lent by this pool: ignored
}

}  // namespace
