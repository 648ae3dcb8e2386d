#pragma once
// Composes the video frames of an asset (usually a composition) one time
// at a time: each track's picture decoded from its source, placed by the
// video composition's instructions, then the burnt-in layers on top.
// Keeps one decoder per track and no frames beyond the current ones.

#include <map>
#include <memory>
#include <string>

#include "platform/media/Asset.h"
#include "platform/media/VideoComposition.h"

namespace media {

class VideoFrameReader;

class FrameCompositor {
public:
    // Without a video composition the first video track is shown as it is
    // stored, at its natural size.
    FrameCompositor(AssetPtr asset, VideoCompositionPtr videoComposition);
    ~FrameCompositor();

    int width() const { return width_; }
    int height() const { return height_; }
    Time frameDuration() const { return composition_->frameDuration; }

    // The frame at asset time t; nullptr with `error` set when a source
    // cannot be read. The picture belongs to the caller.
    graphics::ImagePtr frameAt(const Time& t, std::string* error = nullptr);

private:
    struct Source {
        std::string path;
        int stream = -1;
        std::unique_ptr<VideoFrameReader> reader;
    };
    graphics::ImagePtr trackFrameAt(const AssetTrack& track, const Time& t, std::string* error);
    AssetPtr asset_;
    VideoCompositionPtr composition_;
    int width_ = 0, height_ = 0;
    std::map<int, Source> sources_;
};

}  // namespace media
