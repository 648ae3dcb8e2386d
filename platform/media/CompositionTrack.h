#pragma once
// An editable track of a composition: pieces of other tracks laid on its
// timeline, with gaps, cuts and speed changes.

#include <string>

#include "platform/media/AssetTrack.h"

namespace media {

class CompositionTrack : public AssetTrack {
public:
    // Inserts `range` of `source` at `at`; what was at or after `at` moves
    // later by the range's length. Inserting past the end leaves a gap.
    bool insertTimeRange(const TimeRange& range, const AssetTrack& source, const Time& at,
                         std::string* error = nullptr);
    // Inserts a gap (nothing shown, silence heard).
    void insertEmptyTimeRange(const TimeRange& range);
    // Removes `range`; what follows moves earlier.
    void removeTimeRange(const TimeRange& range);
    // Plays `range` over `duration` instead: faster when shorter, slower
    // when longer. What follows moves by the difference.
    void scaleTimeRange(const TimeRange& range, const Time& duration);

private:
    void splitAt(const Time& t);
    void shiftFrom(const Time& from, const Time& by);
    Time end() const;
};

}  // namespace media
