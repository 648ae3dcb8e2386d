/*
 * Keeps changes in a list ordered by start time and reads a value off the latest one begun. A set
 * value is stored as a ramp of zero length, so both kinds share one list and one lookup. A later
 * change takes over at its start even if the ramp before it is unfinished.
 */
#pragma once
// A value that changes over media time: set at an instant (held until the
// next change) or ramped linearly over a range (the end value holds after
// it). Before the first change the default holds.

#include <algorithm>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/media/TimeRange.h"

namespace media {

inline double lerp(double a, double b, double f) { return a + (b - a) * f; }
// Blends entry by entry, not by angle and scale.
inline foundation::AffineTransform lerp(const foundation::AffineTransform& a, const foundation::AffineTransform& b, double f) {
    return {lerp(a.a, b.a, f), lerp(a.b, b.b, f), lerp(a.c, b.c, f), lerp(a.d, b.d, f), lerp(a.tx, b.tx, f), lerp(a.ty, b.ty, f)};
}
inline foundation::Rect lerp(const foundation::Rect& a, const foundation::Rect& b, double f) {
    return {lerp(a.origin.x, b.origin.x, f), lerp(a.origin.y, b.origin.y, f), lerp(a.size.width, b.size.width, f),
            lerp(a.size.height, b.size.height, f)};
}

template <typename T>
class RampedValue {
public:
    explicit RampedValue(T initial = T{}) : initial_(initial) {}

    void setValue(const T& v, const Time& at) { add({at, Time::zero(), v, v}); }
    void setRamp(const T& from, const T& to, const TimeRange& range) { add({range.start, range.duration, from, to}); }
    bool isSet() const { return !changes_.empty(); }

    T valueAt(const Time& t) const {
        const Change* last = nullptr;
        for (const auto& c : changes_) {
            if (c.start > t) break;
            last = &c;
        }
        if (!last) return initial_;
        Time end = last->start + last->duration;
        // Covers zero-length changes too, so the division below has a positive duration. A ramp
        // from 0 to 1 starting at 2 s and lasting 4 s gives 0.25 at 3 s.
        if (t >= end || last->duration <= Time::zero()) return last->to;
        double f = (t - last->start).seconds() / last->duration.seconds();
        return lerp(last->from, last->to, f);
    }

private:
    struct Change { Time start, duration; T from, to; };
    void add(Change c) {
        // Lands after changes with the same start, so the one added last wins there.
        auto pos = std::upper_bound(changes_.begin(), changes_.end(), c.start,
                                    [](const Time& t, const Change& x) { return t < x.start; });
        changes_.insert(pos, c);
    }
    T initial_;
    std::vector<Change> changes_;
};

}  // namespace media
