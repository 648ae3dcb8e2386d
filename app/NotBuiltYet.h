#pragma once
// What an entry does while the screen it leads to is not in this build:
// it says so on screen ("This screen is not available yet.") and writes
// "<who>: <screen> is not built yet" to the log, and the caller stays
// where it is. The notice does not hold up the next tap.

#include <string>

namespace velta {

inline constexpr const char* kScreenNotAvailableText = "This screen is not available yet.";

void sayNotBuiltYet(const std::string& who, const std::string& screen);

}  // namespace velta
