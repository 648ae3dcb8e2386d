#include "platform/media/TrackSegment.h"

namespace media {

Time TrackSegment::sourceTimeAt(const Time& t) const {
    Time offset = t - target.start;
    if (source.duration == target.duration) return source.start + offset;
    // offset * source / target, computed on the source's timescale.
    Time src = source.duration.convertScale(offset.timescale);
    Time tgt = target.duration.convertScale(offset.timescale);
    if (tgt.value == 0) return source.start;
    return source.start + offset.multipliedByRatio(src.value, tgt.value);
}

}  // namespace media
