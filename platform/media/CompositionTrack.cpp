/*
 * Edits segments_, a list in time order whose entries each map a stretch of this track (target) to
 * a stretch of a source. Each edit first calls splitAt() at its edges, so that afterwards whole
 * segments can be moved, erased or scaled. That order matters because shiftFrom() looks only at
 * where a segment starts, and would leave the tail of one that straddles the edit behind.
 */
#include "platform/media/CompositionTrack.h"

#include <algorithm>

namespace media {

namespace {

// x * num / den, exact on a common timescale as far as 64 bits allow.
Time scaled(const Time& x, const Time& num, const Time& den) {
    // On a common timescale the values alone give the ratio: 1 s over 1200/600 becomes 600/1200,
    // which halves x.
    Time n = num.convertScale(den.timescale);
    if (den.value == 0) return x;
    return x.multipliedByRatio(n.value, den.value);
}

}  // namespace

Time CompositionTrack::end() const {
    return segments_.empty() ? Time::zero() : segments_.back().target.end();
}

void CompositionTrack::splitAt(const Time& t) {
    for (size_t i = 0; i < segments_.size(); ++i) {
        TrackSegment seg = segments_[i];
        // A time on a segment's edge or in no segment changes nothing, so no zero-length pieces
        // arise and splitting twice at one time is harmless.
        if (!(t > seg.target.start && t < seg.target.end())) continue;
        TrackSegment first = seg, second = seg;
        first.target = TimeRange::fromTimeToTime(seg.target.start, t);
        second.target = TimeRange::fromTimeToTime(t, seg.target.end());
        if (!seg.isEmpty()) {
            // The cut is mapped into the source so both halves keep the speed: target 0 to 2 s
            // over source 0 to 4 s, split at 1 s, is cut at source 2 s.
            Time cut = seg.sourceTimeAt(t);
            first.source = TimeRange::fromTimeToTime(seg.source.start, cut);
            second.source = TimeRange::fromTimeToTime(cut, seg.source.end());
        }
        segments_[i] = first;
        segments_.insert(segments_.begin() + static_cast<long>(i) + 1, second);
        return;
    }
}

void CompositionTrack::shiftFrom(const Time& from, const Time& by) {
    // `by` may be negative, as it is when removing.
    for (auto& seg : segments_)
        if (seg.target.start >= from) seg.target.start = seg.target.start + by;
}

bool CompositionTrack::insertTimeRange(const TimeRange& range, const AssetTrack& source, const Time& at,
                                       std::string* error) {
    // The checks all come before the first change, so a refused insertion leaves the track as it
    // was.
    if (!range.isValid() || !at.isNumeric() || at < Time::zero()) {
        if (error) *error = "Invalid time range or insertion time";
        return false;
    }
    if (source.mediaType != mediaType) {
        if (error) *error = "The source track holds another kind of media";
        return false;
    }
    TimeRange available = source.timeRange();
    if (range.end() > available.end() || range.start < available.start) {
        if (error) *error = "The time range is outside the source track";
        return false;
    }
    if (range.isEmpty()) return true;
    // The first source inserted sets the track's format; later ones do not replace values already
    // set.
    if (naturalSize.width == 0 && naturalSize.height == 0) naturalSize = source.naturalSize;
    if (nominalFrameRate == 0) nominalFrameRate = source.nominalFrameRate;
    if (sampleRate == 0) { sampleRate = source.sampleRate; channelCount = source.channelCount; }

    if (at > end()) {
        TrackSegment gap;
        gap.target = TimeRange::fromTimeToTime(end(), at);
        gap.source = gap.target;
        segments_.push_back(gap);
    }
    // Inserting 3 s at 4 s into a 0 to 10 s segment gives 0 to 4 and 4 to 10, then moves the
    // second to 7 to 13, which opens the hole from 4 to 7.
    splitAt(at);
    shiftFrom(at, range.duration);
    auto pieces = source.segmentsIn(range);
    // Pieces arrive on the source track's timeline and are rebased: with a range from 5 s inserted
    // at 20 s, a piece at 6 s lands at 21 s.
    for (auto& p : pieces) p.target.start = at + (p.target.start - range.start);
    auto pos = std::find_if(segments_.begin(), segments_.end(), [&](const TrackSegment& s) { return s.target.start > at; });
    segments_.insert(pos, pieces.begin(), pieces.end());
    return true;
}

void CompositionTrack::insertEmptyTimeRange(const TimeRange& range) {
    if (range.isEmpty()) return;
    if (range.start > end()) {
        TrackSegment gap;
        gap.target = TimeRange::fromTimeToTime(end(), range.start);
        segments_.push_back(gap);
    }
    splitAt(range.start);
    shiftFrom(range.start, range.duration);
    TrackSegment gap;
    gap.target = range;
    // What followed has already moved past range.start, so the first later segment marks the place
    // that keeps the list in time order.
    auto pos = std::find_if(segments_.begin(), segments_.end(), [&](const TrackSegment& s) { return s.target.start > range.start; });
    segments_.insert(pos, gap);
}

void CompositionTrack::removeTimeRange(const TimeRange& range) {
    if (range.isEmpty()) return;
    splitAt(range.start);
    splitAt(range.end());
    // Removing 2 to 5 s from a 0 to 10 s segment erases the middle piece; the last one then moves
    // from 5 s back to 2 s.
    std::erase_if(segments_, [&](const TrackSegment& s) { return s.target.start >= range.start && s.target.end() <= range.end(); });
    shiftFrom(range.end(), -range.duration);
    // A trailing gap carries nothing.
    while (!segments_.empty() && segments_.back().isEmpty()) segments_.pop_back();
}

void CompositionTrack::scaleTimeRange(const TimeRange& range, const Time& duration) {
    if (range.isEmpty() || !duration.isNumeric() || duration <= Time::zero()) return;
    splitAt(range.start);
    splitAt(range.end());
    Time delta = duration - range.duration;
    for (auto& seg : segments_) {
        // Scaling 2 to 4 s down to 1 s moves a segment at 4 s to 3 s, and one at 3 s to 2.5 s with
        // half its length. The source ranges stay as they are, and that is what changes the speed.
        if (seg.target.start >= range.end()) {
            seg.target.start = seg.target.start + delta;
        } else if (seg.target.start >= range.start) {
            Time offset = seg.target.start - range.start;
            seg.target.start = range.start + scaled(offset, duration, range.duration);
            seg.target.duration = scaled(seg.target.duration, duration, range.duration);
        }
    }
}

}  // namespace media
