#pragma once
// An asset assembled from pieces of other assets: tracks that can be cut,
// joined, overlapped and sped up or slowed down. It plays and exports like
// any asset.

#include <memory>

#include "platform/media/Asset.h"
#include "platform/media/CompositionTrack.h"

namespace media {

class Composition;
using CompositionPtr = std::shared_ptr<Composition>;

class Composition : public Asset {
public:
    static CompositionPtr create();

    // A new empty track. `trackID` 0 picks the next free identifier.
    std::shared_ptr<CompositionTrack> addMutableTrack(MediaType type, int trackID = 0);
    void removeTrack(const std::shared_ptr<AssetTrack>& track);
    std::shared_ptr<CompositionTrack> mutableTrackWithTrackID(int trackID) const;

    // Whole-composition edits: every track of `asset` goes into a track of
    // the same kind (made when missing); removing and scaling touch every
    // track.
    bool insertTimeRange(const TimeRange& range, const Asset& asset, const Time& at, std::string* error = nullptr);
    void removeTimeRange(const TimeRange& range);
    void scaleTimeRange(const TimeRange& range, const Time& duration);

private:
    Composition() = default;
};

}  // namespace media
