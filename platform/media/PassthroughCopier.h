#pragma once
// Copies the streams of one file over a time range into a new file without
// re-encoding. The copy starts at the key frame at or before the range's
// start, so it may begin slightly early; it ends at the range's end.

#include <atomic>
#include <functional>
#include <string>

#include "platform/media/FileType.h"
#include "platform/media/TimeRange.h"

namespace media {

class PassthroughCopier {
public:
    // Writes to a temporary name and renames into place; false with
    // `error` set (and no file at `destination`) on failure or cancel.
    static bool copy(const std::string& source, const std::string& destination, FileType type, const TimeRange& range,
                     bool fastStart, const std::atomic<bool>& cancelled, const std::function<void(double)>& progress,
                     std::string* error);
};

}  // namespace media
