/*
 * Names the transitions and brings stored types, gap indexes and lengths into range, answering
 * unusable input with "None" or 0 instead of an error.
 */
#include "share/export/VideoTransition.h"

#include <algorithm>
#include <cmath>

namespace velta {

const std::array<const char*, VideoTransition::kCount>& VideoTransition::names() {
    // The position is the stored type, so the order must hold; a missing entry would leave a null
    // pointer for nameOf to read.
    static const std::array<const char*, kCount> list = {
        "None", "Cross Fade", "Fade In",    "Fade Out",    "Left",      "Right",
        "Top",  "Bottom",     "Slide Left", "Slide Right", "Slide Top", "Slide Bottom"};
    return list;
}

std::string VideoTransition::nameOf(int type) {
    if (type < 0 || type >= kCount) return names()[kNone];
    return names()[static_cast<size_t>(type)];
}

int VideoTransition::typeAtGap(const std::vector<int>& transitions, size_t index) {
    if (index >= transitions.size()) return kNone;
    int type = transitions[index];
    return type < 0 || type >= kCount ? kNone : type;
}

double VideoTransition::clampedDuration(double duration, double outgoingSeconds, double incomingSeconds) {
    if (!std::isfinite(duration) || duration <= 0) return 0;
    double shorter = std::min(outgoingSeconds, incomingSeconds);
    if (!std::isfinite(shorter) || shorter <= 0) return 0;
    // A 2 s transition between clips of 3 s and 10 s is cut to 1.5 s.
    return std::min(duration, shorter / 2);
}

}  // namespace velta
