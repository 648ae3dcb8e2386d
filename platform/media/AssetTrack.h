#pragma once
// A video or audio track of an asset: where its media lies on the asset's
// timeline and how its pictures are meant to be shown.

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/media/TrackSegment.h"

namespace media {

enum class MediaType { Video, Audio };

class AssetTrack {
public:
    virtual ~AssetTrack() = default;

    int trackID = 0;
    MediaType mediaType = MediaType::Video;
    // Video: the coded picture size and the transform that shows it upright.
    foundation::Size naturalSize;
    foundation::AffineTransform preferredTransform;
    float nominalFrameRate = 0;
    // Audio: sample rate and channel count of the source.
    int sampleRate = 0;
    int channelCount = 0;

    // The span of the asset's timeline the track covers.
    TimeRange timeRange() const;
    // Its media, in timeline order, gaps included.
    const std::vector<TrackSegment>& segments() const { return segments_; }
    void setSegments(std::vector<TrackSegment> segments) { segments_ = std::move(segments); }

    // The track's segments that overlap `range`, cut to it.
    std::vector<TrackSegment> segmentsIn(const TimeRange& range) const;

protected:
    std::vector<TrackSegment> segments_;
};

}  // namespace media
