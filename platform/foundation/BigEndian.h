/*
 * Converts unsigned numbers between memory order and big-endian bytes. Sizes 1, 2, 4 and 8 have
 * their own branches, and the remaining sizes go through a byte loop. Neither function checks
 * bounds: the caller must own `size` bytes at `p`.
 */
#pragma once
// Big-endian unsigned numbers of 1 to 8 bytes, as binary property lists
// store offsets, references and integers.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace foundation {

inline uint64_t readBigEndian(const uint8_t* p, size_t size) {
    switch (size) {
    case 1: return p[0];
    case 2: return (uint64_t{p[0]} << 8) | p[1];
    case 4: {
        uint32_t v;
        // Copied rather than read through a cast pointer, because `p` may have any alignment.
        std::memcpy(&v, p, 4);
        return std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
    }
    case 8: {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
    }
    // Reached for sizes such as 3 or 5; size 0 gives 0.
    default: {
        uint64_t v = 0;
        for (size_t i = 0; i < size; ++i) v = (v << 8) | p[i];
        return v;
    }
    }
}

// Writes the low `size` bytes of `v` at `p`; returns the end.
inline char* writeBigEndian(char* p, uint64_t v, size_t size) {
    switch (size) {
    case 1: *p = static_cast<char>(v); return p + 1;
    case 2:
        p[0] = static_cast<char>(v >> 8);
        p[1] = static_cast<char>(v);
        return p + 2;
    case 4: {
        auto u = static_cast<uint32_t>(v);
        if constexpr (std::endian::native == std::endian::little) u = __builtin_bswap32(u);
        std::memcpy(p, &u, 4);
        return p + 4;
    }
    case 8: {
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        std::memcpy(p, &v, 8);
        return p + 8;
    }
    default:
        // Highest byte first: size 3 with 0x010203 shifts by 16, 8 and 0 and writes 01 02 03.
        for (size_t i = size; i-- > 0;) *p++ = static_cast<char>((v >> (8 * i)) & 0xFF);
        return p;
    }
}

}  // namespace foundation
