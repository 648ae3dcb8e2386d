#pragma once
// A stretch of a media timeline: [start, start + duration).

#include "platform/media/Time.h"

namespace media {

struct TimeRange {
    Time start;
    Time duration;

    TimeRange() = default;
    TimeRange(Time s, Time d) : start(s), duration(d) {}
    static TimeRange fromTimeToTime(Time s, Time e) { return {s, e - s}; }
    static TimeRange invalid() { return {}; }

    Time end() const { return start + duration; }
    bool isValid() const { return start.isValid() && duration.isValid() && duration >= Time::zero(); }
    bool isEmpty() const { return !isValid() || duration == Time::zero(); }
    // Start inclusive, end exclusive.
    bool containsTime(const Time& t) const { return isValid() && t >= start && t < end(); }
    // The overlap (empty at the later start when there is none).
    TimeRange intersection(const TimeRange& o) const;
    bool operator==(const TimeRange& o) const { return start == o.start && duration == o.duration; }
};

}  // namespace media
