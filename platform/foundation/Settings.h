#pragma once
// The app's settings: addresses, keys and device facts that are data rather
// than code. The bundle's resources/Settings.json holds the defaults; a
// Settings.json in the container's root, when present, overrides them key
// by key (JSON merge patch: objects merge, null removes, anything else
// replaces). Unreadable files are logged and skipped.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace foundation {

class Settings {
public:
    // The value at `key` (a top-level key), or null when absent.
    static Json value(std::string_view key);
    // The value at `key` when it is text; nothing when absent or not text.
    static std::optional<std::string> text(std::string_view key);
    // Everything, merged.
    static Json all();
    // Forgets what was read; the next call reads the files again.
    static void reload();
    // Tests: replaces both files with `settings` (null: back to the files).
    static void setForTesting(Json settings);
};

}  // namespace foundation
