#pragma once
// Time ranges written in seconds.

#include "platform/media/TimeRange.h"

namespace mediatest {

// [start, start + duration) seconds, on a 600 timescale.
inline media::TimeRange secs(double start, double duration) {
    return media::TimeRange(media::Time::makeWithSeconds(start, 600), media::Time::makeWithSeconds(duration, 600));
}

}  // namespace mediatest
