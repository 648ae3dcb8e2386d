#pragma once
// The transitions the video editor offers between two clips. A gap's type
// is the row index of its name in the editor's list:
//
//   0 "None"         4 "Left"      8 "Slide Left"
//   1 "Cross Fade"   5 "Right"     9 "Slide Right"
//   2 "Fade In"      6 "Top"      10 "Slide Top"
//   3 "Fade Out"     7 "Bottom"   11 "Slide Bottom"
//
// Entry i of a project's transition list lies between clip i and clip i + 1.
// A list shorter than the gaps, or a type outside 0..11, counts as "None"
// for the gaps it does not name.

#include <array>
#include <string>
#include <vector>

namespace velta {

struct VideoTransition {
    static constexpr int kNone = 0;
    static constexpr int kCount = 12;

    static const std::array<const char*, kCount>& names();
    // The name of `type`; "None" for a type outside the list.
    static std::string nameOf(int type);
    // The type of gap `index` (between clip index and index + 1).
    static int typeAtGap(const std::vector<int>& transitions, size_t index);
    // The transition length actually used at a gap: `duration` clamped to
    // half the shorter of the two clips' lengths (in seconds), so that no
    // clip overlaps both neighbours by more than its own length; never
    // negative.
    static double clampedDuration(double duration, double outgoingSeconds, double incomingSeconds);
};

}  // namespace velta
