#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/imaging/Pixels.h"

using namespace imaging;

namespace {

// Every premultiplied word with its colour levels spread over 0..alpha,
// in a row whose length is no whole number of vector steps.
std::vector<uint32_t> everyKindOfWord() {
    std::vector<uint32_t> words;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c <= a; c += 3) {
            const uint32_t r = c, g = (a - c) / 2, b = a == 0 ? 0 : (c * 7) % (a + 1);
            words.push_back(a << 24 | r << 16 | g << 8 | b);
        }
    words.push_back(0xff0a0b0cu);
    if (words.size() % 8 == 0) words.push_back(0x80402010u);
    return words;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PixelRows, WholeRowsMatchThePixelAtATimeFormExactly) {
    // One pixel at a time takes the scalar form; whole rows the vector
    // forms, which must give the same bits.
    const auto words = everyKindOfWord();
    const int n = static_cast<int>(words.size());
    std::vector<float> row(4 * words.size()), one(4);
    unpackRow(words.data(), row.data(), n);
    for (int i = 0; i < n; ++i) {
        unpackRow(&words[i], one.data(), 1);
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(sameBits(row[4 * i + k], one[k])) << "word " << std::hex << words[i];
    }
    std::vector<uint32_t> back(words.size());
    packRow(row.data(), back.data(), n);
    EXPECT_EQ(back, words) << "the round trip gives the words back";

    // Packing values out of range: clamped, and the same in both forms.
    const float odd[] = {-0.5f, 1.7f, 0.5f, 0.25f, 0.7f, 0.3f, 0.9f, 0.999f, 1e9f, -1e9f, 0.5f, 0.0f, 0.2f, 0.4f, 0.6f, 0.004f};
    std::vector<float> values(4 * 37);
    for (size_t i = 0; i < values.size(); ++i) values[i] = odd[i % std::size(odd)] + 0.001f * static_cast<float>(i % 7);
    std::vector<uint32_t> packed(37);
    packRow(values.data(), packed.data(), 37);
    for (int i = 0; i < 37; ++i) {
        uint32_t single = 0;
        packRow(&values[4 * i], &single, 1);
        EXPECT_EQ(packed[i], single) << "pixel " << i;
    }
    // Clamping: the same bits as clamp01, and a NaN becomes 0 in whole rows.
    std::vector<float> clamped = values;
    clamped[5] = std::numeric_limits<float>::quiet_NaN();
    clampRow(clamped.data(), static_cast<int>(clamped.size()));
    EXPECT_EQ(clamped[5], 0.f);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i != 5) {
            EXPECT_TRUE(sameBits(clamped[i], clamp01(values[i]))) << i;
        }
    }
}

}  // namespace
