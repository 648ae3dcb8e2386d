#include "platform/media/Composition.h"

#include <algorithm>

namespace media {

CompositionPtr Composition::create() { return CompositionPtr(new Composition()); }

std::shared_ptr<CompositionTrack> Composition::addMutableTrack(MediaType type, int trackID) {
    if (trackID <= 0 || trackWithTrackID(trackID)) {
        trackID = 1;
        for (const auto& t : tracks_) trackID = std::max(trackID, t->trackID + 1);
    }
    auto track = std::make_shared<CompositionTrack>();
    track->trackID = trackID;
    track->mediaType = type;
    tracks_.push_back(track);
    return track;
}

void Composition::removeTrack(const std::shared_ptr<AssetTrack>& track) {
    std::erase(tracks_, track);
}

std::shared_ptr<CompositionTrack> Composition::mutableTrackWithTrackID(int trackID) const {
    return std::dynamic_pointer_cast<CompositionTrack>(trackWithTrackID(trackID));
}

bool Composition::insertTimeRange(const TimeRange& range, const Asset& asset, const Time& at, std::string* error) {
    // Tracks of each kind pair up in order: the asset's n-th video track
    // goes into the composition's n-th video track.
    for (MediaType type : {MediaType::Video, MediaType::Audio}) {
        auto sources = asset.tracksWithMediaType(type);
        auto targets = tracksWithMediaType(type);
        for (size_t i = 0; i < sources.size(); ++i) {
            auto target = i < targets.size() ? std::dynamic_pointer_cast<CompositionTrack>(targets[i]) : nullptr;
            if (!target) target = addMutableTrack(type);
            TimeRange clipped = range.intersection(sources[i]->timeRange());
            if (!target->insertTimeRange(clipped, *sources[i], at, error)) return false;
            // Keep the tracks in step when a source track is shorter.
            if (clipped.duration < range.duration)
                target->insertEmptyTimeRange(TimeRange(at + clipped.duration, range.duration - clipped.duration));
        }
        // Tracks the asset has nothing for get a gap where the insertion
        // lands, so later media stays in step (a clip without sound is
        // heard as silence).
        for (size_t i = sources.size(); i < targets.size(); ++i)
            if (at < targets[i]->timeRange().end())
                std::static_pointer_cast<CompositionTrack>(targets[i])->insertEmptyTimeRange(TimeRange(at, range.duration));
    }
    return true;
}

void Composition::removeTimeRange(const TimeRange& range) {
    for (const auto& t : tracks_)
        if (auto c = std::dynamic_pointer_cast<CompositionTrack>(t)) c->removeTimeRange(range);
}

void Composition::scaleTimeRange(const TimeRange& range, const Time& duration) {
    for (const auto& t : tracks_)
        if (auto c = std::dynamic_pointer_cast<CompositionTrack>(t)) c->scaleTimeRange(range, duration);
}

}  // namespace media
