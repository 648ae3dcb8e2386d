/*
 * Draws from the shared generator through sources installed by a scope object, first a fixed
 * script and then a seeded sequence, and checks that the end of the scope puts the earlier source
 * back.
 */
#include "platform/foundation/Random.h"

#include <gtest/gtest.h>

#include <vector>

using foundation::Random;

TEST(RandomTest, ScriptedSourceDrivesNextAndModuloUniform) {
    foundation::ScopedRandomSource scope(
        std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{7, 0xFFFFFFFFu, 12}));
    auto& r = Random::shared();
    EXPECT_EQ(r.uniform(5), 2u);             // 7 % 5
    EXPECT_EQ(r.uniform(10), 5u);            // 4294967295 % 10
    // Each uniform call above used up one script value, 7 and then 0xFFFFFFFF, so 12 is next in
    // line.
    EXPECT_EQ(r.next(), 12u);
    EXPECT_EQ(r.next(), 7u);                 // the script starts again
    EXPECT_EQ(r.uniform(0), 0u);             // no division by zero
}

TEST(RandomTest, SeededSourcesRepeatAndScopeRestoresPrevious) {
    std::vector<uint32_t> first, second;
    {
        foundation::ScopedRandomSource scope(std::make_shared<foundation::SeededRandomSource>(42));
        for (int i = 0; i < 5; ++i) first.push_back(Random::shared().next());
    }
    {
        foundation::ScopedRandomSource scope(std::make_shared<foundation::SeededRandomSource>(42));
        for (int i = 0; i < 5; ++i) second.push_back(Random::shared().next());
    }
    EXPECT_EQ(first, second);

    // Back on the system source: draws are no longer the seeded sequence.
    std::vector<uint32_t> after;
    for (int i = 0; i < 5; ++i) after.push_back(Random::shared().next());
    // Five 32-bit draws matching the seeded five by chance is too unlikely to matter.
    EXPECT_NE(after, first);
}
