#pragma once
// A timed piece of media: a movie or sound file opened with precise timing,
// or a composition built from pieces of others. Its tracks say what plays
// when; duration is where the last track ends.

#include <memory>
#include <string>
#include <vector>

#include "platform/media/AssetTrack.h"

namespace media {

class Asset;
using AssetPtr = std::shared_ptr<Asset>;

class Asset {
public:
    // The sound tracks of one file that are played, mixed and exported: a
    // phone movie has one or two. Further ones are ignored (a log line says
    // so), so that the work of a movie follows its length, not its streams.
    static constexpr int kMaxSoundTracks = 4;

    // Opens a movie or sound file. nullptr with `error` set when the file
    // cannot be read or holds neither a video nor an audio track; of its
    // sound tracks only the first kMaxSoundTracks.
    static AssetPtr open(const std::string& path, std::string* error = nullptr);
    virtual ~Asset() = default;

    // The file (empty for a composition).
    const std::string& path() const { return path_; }
    Time duration() const;
    const std::vector<std::shared_ptr<AssetTrack>>& tracks() const { return tracks_; }
    std::vector<std::shared_ptr<AssetTrack>> tracksWithMediaType(MediaType type) const;
    std::shared_ptr<AssetTrack> trackWithTrackID(int trackID) const;
    bool hasVideoTrack() const;

    // The common "title" metadata ("" when absent).
    const std::string& title() const { return title_; }

    // Of the first video track (zero size and identity without one).
    foundation::Size naturalSize() const;
    foundation::AffineTransform preferredTransform() const;
    // The natural size turned by the preferred transform (always positive).
    foundation::Size presentationSize() const;
    // The orientation code of the first video track's transform.
    int orientation() const { return orientationForTransform(preferredTransform()); }

    // 1 for a quarter turn clockwise (atan2(b, a) = 90 degrees), 2 for a
    // quarter turn back (-90), 3 for a half turn (180), 4 otherwise.
    static int orientationForTransform(const foundation::AffineTransform& t);

protected:
    Asset() = default;
    std::string path_;
    std::string title_;
    std::vector<std::shared_ptr<AssetTrack>> tracks_;
};

}  // namespace media
