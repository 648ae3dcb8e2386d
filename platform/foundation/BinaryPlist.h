#pragma once
// The binary property-list format ("bplist00"), read and written here
// because libplist 2.2 mishandles dates (its writer can store the wrong
// date, its reader drops the sign of negative fractions and everything
// below a microsecond). Dates are stored as the platform stores them, an
// 8-byte real of seconds since 2001-01-01, and come back bit for bit.
//
// Reading first runs checkBinaryPlist, so hostile bytes fail cleanly.
// Writing stores each distinct string once; integers are signed 64-bit.

#include <optional>
#include <span>
#include <string>

#include "platform/foundation/PropertyList.h"

namespace foundation {

class BinaryPlist {
public:
    static std::optional<PropertyList> read(std::span<const uint8_t> bytes, std::string* error);
    // Nothing when the tree holds a null or nests deeper than
    // PropertyList::kMaxDepth.
    static std::optional<std::string> write(const PropertyList& value, std::string* error);
};

}  // namespace foundation
