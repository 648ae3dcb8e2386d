#pragma once
// One piece of a track's timeline: `target` on the track shows `source` of
// a stream in a file, stretched or squeezed when the two durations differ.
// A segment without a file is a gap (nothing shown, silence heard).

#include <string>

#include "platform/media/TimeRange.h"

namespace media {

struct TrackSegment {
    std::string path;
    int streamIndex = -1;
    TimeRange source;
    TimeRange target;

    bool isEmpty() const { return path.empty(); }
    // Source seconds consumed per second of target time.
    double speed() const {
        double t = target.duration.seconds();
        return t > 0 ? source.duration.seconds() / t : 1.0;
    }
    // The source time shown at target time `t`.
    Time sourceTimeAt(const Time& t) const;
};

}  // namespace media
