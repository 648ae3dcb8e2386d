/*
 * Works out the span a track covers and cuts its segments to a range, relying on segments_ being
 * in timeline order.
 */
#include "platform/media/AssetTrack.h"

namespace media {

TimeRange AssetTrack::timeRange() const {
    if (segments_.empty()) return TimeRange(Time::zero(), Time::zero());
    return TimeRange::fromTimeToTime(segments_.front().target.start, segments_.back().target.end());
}

std::vector<TrackSegment> AssetTrack::segmentsIn(const TimeRange& range) const {
    std::vector<TrackSegment> out;
    for (const TrackSegment& seg : segments_) {
        TimeRange cut = seg.target.intersection(range);
        if (cut.isEmpty()) continue;
        TrackSegment piece = seg;
        piece.target = cut;
        if (!seg.isEmpty()) {
            Time s = seg.sourceTimeAt(cut.start);
            // An uncut end keeps the stored source end, which avoids any rounding in the mapping
            // through sourceTimeAt().
            Time e = cut.end() == seg.target.end() ? seg.source.end() : seg.sourceTimeAt(cut.end());
            piece.source = TimeRange::fromTimeToTime(s, e);
        }
        out.push_back(piece);
    }
    return out;
}

}  // namespace media
