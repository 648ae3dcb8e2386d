/*
 * Formats 128 random bits as an uppercase UUID with a kind suffix, while a smart album's
 * identifier is computed from its subtype alone and so never varies.
 */
#include "platform/photos/LocalIdentifier.h"

#include <cstdio>
#include <random>

namespace photos {
namespace {

std::string randomUuid() {
    // Each thread seeds its own engine on first use, so callers need no lock.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    uint64_t hi = engine(), lo = engine();
    hi = (hi & ~0xF000ull) | 0x4000ull;                       // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);        // variant 1
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", unsigned(hi >> 32), unsigned((hi >> 16) & 0xFFFF),
                  unsigned(hi & 0xFFFF), unsigned(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace

std::string newAssetIdentifier() { return randomUuid() + "/L0/001"; }
std::string newAlbumIdentifier() { return randomUuid() + "/L0/040"; }

std::string smartAlbumIdentifier(int subtype) {
    char text[64];
    // Subtype 209 gives "00000000-0000-0000-0000-000000000209/L0/040".
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d/L0/040", subtype);
    return text;
}

}  // namespace photos
