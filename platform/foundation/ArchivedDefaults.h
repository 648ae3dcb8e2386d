#pragma once
// Keyed archives kept in the user defaults: reading one back, storing one,
// and keeping data that cannot be read aside instead of losing it.
//
// Unreadable data is moved to the first free key of "<key>.unreadable",
// "<key>.unreadable-2", "<key>.unreadable-3" ... so an earlier kept copy is
// never overwritten.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/ArchiveValue.h"

namespace foundation {

// What the defaults hold under a key: nothing, a readable archive, or a
// value that is not a keyed archive (present without `value`).
struct ArchivedDefault {
    bool present = false;
    std::optional<ArchiveValue> value;
    std::string error;  // why a present value could not be read
};

ArchivedDefault readArchivedDefault(std::string_view key);

// Archives `value`, stores it under `key` and writes the defaults file.
// False (with a log line) when archiving or writing failed.
bool storeArchivedDefault(std::string_view key, const ArchiveValue& value);

// Moves what is stored under `key` to a free aside key, logging `what`
// and `why`. Returns the aside key, or nothing when nothing was stored or
// it could not be kept (then it stays under `key`).
std::optional<std::string> keepUnreadableDefaultAside(std::string_view key, std::string_view what,
                                                      std::string_view why);

}  // namespace foundation
