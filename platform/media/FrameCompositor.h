#pragma once
// Composes the video frames of an asset (usually a composition) one time
// at a time: each track's picture decoded from its source, placed by the
// video composition's instructions, then the burnt-in layers on top.
// Keeps one decoder per track and no frames beyond the current ones.

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/Asset.h"
#include "platform/media/PictureRecycler.h"
#include "platform/media/VideoComposition.h"

struct AVFrame;
struct SwsContext;

namespace media {

class VideoFrameReader;
struct TrackSegment;

class FrameCompositor {
public:
    // What the frame at a time is made of: its instruction and the decoded
    // picture of each layer that shows, bottom first.
    struct Sources {
        Time time;
        InstructionPtr instruction;
        std::vector<std::pair<const VideoCompositionLayerInstruction*, graphics::ImagePtr>> layers;
    };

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
    // The frame at t shrunk to the smallest size that still covers
    // `width` x `height` pixels, proportions kept (see coveringSize); the
    // full frame when it is not larger. A
    // frame that is one decoded picture shown as it is (see
    // decodedFrameAt) is converted straight to the smaller size in one
    // pass; any other is composed at full size and then area-averaged.
    graphics::ImagePtr frameAt(const Time& t, int width, int height, std::string* error = nullptr);
    // The size of a `width` x `height` frame shrunk as far as it still
    // covers `boxWidth` x `boxHeight` (never grown; each side at least 1).
    static void coveringSize(int width, int height, int boxWidth, int boxHeight, int* outWidth, int* outHeight);
    // For playback on screen: frames shown at half their size or less are
    // made in the readers' quick mode (see VideoFrameReader).
    void setPreviewDecoding(bool on) { previewDecoding_ = on; }
    // frameAt() in two steps, so that drawing can run on other threads:
    // gather() decodes (one call at a time, times in order for speed);
    // draw() only reads the sources and the composition, so calls may run
    // at once on any threads. draw() gives nullptr when out of memory or
    // when a layer's picture step makes no picture.
    bool gather(const Time& t, Sources* sources, std::string* error = nullptr);
    graphics::ImagePtr draw(const Sources& sources) const;
    // When the frame at t is one source frame shown as it is (a single
    // opaque track, untransformed, uncropped, at the render size, with no
    // burnt-in layers), that frame as the decoder gave it: exports then
    // encode it without drawing or a round trip through RGB. A 4:2:0 frame
    // only moved up and left by whole, even pixels and covering the render
    // size from there (a crop) gives that window of the decoded frame, its
    // planes shared. Otherwise nullptr, with `error` set only when a source
    // cannot be read.
    std::shared_ptr<AVFrame> decodedFrameAt(const Time& t, std::string* error = nullptr);

    // One picture placed in a frame: drawn through `transform` (from its
    // pixels into the frame's, before the frame's scale), clipped to its
    // own rectangle and to `crop` (in its pixels) when set.
    struct Placement {
        const graphics::Image* picture = nullptr;
        foundation::AffineTransform transform;
        double opacity = 1;
        std::optional<foundation::Rect> crop;
    };
    // Fills `into` with `background` and draws `layers` over it, bottom
    // first, as the composed frames are drawn.
    static void drawLayers(graphics::Image& into, graphics::Color background, double scale,
                           const std::vector<Placement>& layers);

private:
    struct Source {
        std::string path;
        int stream = -1;
        std::unique_ptr<VideoFrameReader> reader;
    };
    graphics::ImagePtr trackFrameAt(const AssetTrack& track, const Time& t, std::string* error);
    // The reader of the segment of `track` showing at t (nullptr in a gap).
    VideoFrameReader* readerAt(const AssetTrack& track, const Time& t, const TrackSegment** segment,
                               std::string* error);
    struct Offset {
        int x = 0, y = 0;
    };
    // The one layer that the frame at t shows untouched, or nullptr. With
    // `offset`, a layer moved up and left by whole, even pixels counts too,
    // the move (as a positive offset into the frame) stored there.
    const VideoCompositionLayerInstruction* plainLayerAt(const Time& t, Offset* offset = nullptr);
    graphics::ImagePtr shrink(const graphics::Image& picture, int width, int height);
    AssetPtr asset_;
    VideoCompositionPtr composition_;
    int width_ = 0, height_ = 0;
    std::map<int, Source> sources_;
    // Frames are drawn over completely, so their pictures are reused.
    mutable PictureRecycler pictures_{12};
    PictureRecycler shrunk_{8};
    SwsContext* shrinker_ = nullptr;
    bool previewDecoding_ = false;
};

}  // namespace media
