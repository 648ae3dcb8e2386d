/*
 * Overlaps two ranges by taking the later start and the earlier end.
 */
#include "platform/media/TimeRange.h"

namespace media {

TimeRange TimeRange::intersection(const TimeRange& o) const {
    if (!isValid() || !o.isValid()) return invalid();
    Time s = Time::max(start, o.start);
    Time e = Time::min(end(), o.end());
    // Disjoint ranges would otherwise get a negative duration, which isValid() rejects.
    if (e < s) e = s;
    return fromTimeToTime(s, e);
}

}  // namespace media
