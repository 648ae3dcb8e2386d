#pragma once
// A structural check of binary property-list bytes, run before a parser
// builds the tree: the trailer, the offset table and every container's
// references must lie inside the bytes, nothing may contain itself, the
// nesting must stay within `maxDepth`, and the tree the references expand
// to (a value referenced twice is built twice) must stay within `maxValues`.

#include <cstdint>
#include <span>
#include <string>

namespace foundation {

struct BinaryPlistLimits {
    int maxDepth = 128;
    uint64_t maxValues = 2'000'000;
};

// True when the bytes pass; otherwise false with the reason in `error`.
bool checkBinaryPlist(std::span<const uint8_t> bytes, const BinaryPlistLimits& limits, std::string* error);

}  // namespace foundation
