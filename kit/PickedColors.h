#pragma once
// The colour picker's memory in the standard user defaults:
//   "ColorPicked"        a keyed archive of one colour, the last delivered;
//   "RecentPickedColor"  a keyed archive of a list of colours, oldest
//                        first, at most five (a colour chosen again is
//                        appended again).
// Stored data that cannot be read counts as absent (no colour, an empty
// list). Before such data would be replaced it is kept aside under
// "<key>.unreadable" (or "<key>.unreadable-2", "-3" ... when that is
// taken), with a log line, so nothing the user had is lost.

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"

namespace velta {

class PickedColors {
public:
    static constexpr const char* kColorPicked = "ColorPicked";
    static constexpr const char* kRecentPickedColor = "RecentPickedColor";
    static constexpr size_t kRecentCount = 5;

    // The last delivered colour; nothing when absent or unreadable.
    static std::optional<graphics::Color> colorPicked();
    // Stores the last delivered colour and writes the defaults.
    static bool setColorPicked(const graphics::Color& color);

    // The recent colours, oldest first (the newest five of a longer stored
    // list); empty when absent or unreadable.
    static std::vector<graphics::Color> recentColors();
    // Appends `color`, dropping the oldest so at most five remain, and
    // writes the defaults.
    static bool addColorToRecent(const graphics::Color& color);
};

}  // namespace velta
