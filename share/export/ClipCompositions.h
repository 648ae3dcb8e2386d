#pragma once
// The compositions of the clip-list export, built from opened files and
// the clip's record; the share screen exports them.
//
// Speeds of zero or less (or not a number) count as 1. A clip without sound
// gets silence over its whole length in the movie, so every file the chain
// writes has a sound track. Every source is turned upright first
// (VideoOrientation), so clips recorded turned either way or upside down
// come out upright.
//
// Clip over its blurred copy (R render size, O the clip's upright size,
// k = R.width / canvas width, s = zoom x min(R.width / O.width,
// R.height / O.height)): the clip scaled by s, turned by its canvas
// rotation about (k bounds.width / 2, k bounds.height / 2) and moved to
// (k center - k bounds.size / 2); beneath it the blurred copy scaled to
// fill R, centred and cropped.
// Clip without blurred background: the clip scaled by s at the top-left
// corner; the layers (VideoLayers) put it on the canvas.
// Merge: each clip on its own tracks; where a gap has a transition the
// next clip starts T earlier (T clamped to half the shorter neighbour), so
// the two overlap by T and both sounds play; an earlier clip lies above a
// later one.

#include <memory>
#include <string>
#include <vector>

#include "model/VideoObject.h"
#include "platform/media/Asset.h"
#include "platform/media/AudioMix.h"
#include "platform/media/Composition.h"
#include "platform/media/VideoComposition.h"
#include "platform/media/VideoCompositionLayerInstruction.h"

namespace velta {

struct BuiltComposition {
    media::CompositionPtr composition;
    media::VideoCompositionPtr videoComposition;
    media::AudioMixPtr audioMix;
    media::Time duration;
    std::string error;  // set when nothing could be built
    explicit operator bool() const { return composition != nullptr; }
};

struct ClipGeometry {
    foundation::Size renderSize;    // R
    foundation::Size canvasSize;    // points
    foundation::Size uprightSize;   // O
};

struct ClipCompositions {
    static constexpr int32_t kTimescale = 600;

    static double effectiveSpeed(double speed);
    // A length played at `speed`.
    static media::Time scaled(const media::Time& length, double speed);
    // "{w, h}" of a clip record, or nothing when absent or not positive.
    static std::optional<foundation::Size> parseSize(const std::optional<std::string>& text);

    // The whole file without [start, end), upright, as one movie.
    static BuiltComposition cutClip(const media::AssetPtr& source, const media::Time& start, const media::Time& end);
    static BuiltComposition overClipBlur(const media::AssetPtr& source, const media::AssetPtr& blurred,
                                         const VideoObject& clip, const ClipGeometry& geometry);
    static BuiltComposition withoutBlur(const media::AssetPtr& source, const VideoObject& clip,
                                        const ClipGeometry& geometry);
    // `clips` are the per-clip movies in play order.
    static BuiltComposition merge(const std::vector<media::AssetPtr>& clips, const std::vector<int>& transitions,
                                  double transitionSeconds, foundation::Size renderSize);

    // One clip of a merge: `range` of a video track played at `speed`,
    // placed by `rest`, each picture made by `step` when set; its sound is
    // `soundRange` of `sound` at the same speed, padded with silence (or
    // cut) to the picture's length.
    struct MergePiece {
        std::shared_ptr<media::AssetTrack> video;
        media::TimeRange range;
        double speed = 1;
        foundation::AffineTransform rest;
        media::VideoCompositionLayerInstruction::PictureStep step;
        std::shared_ptr<media::AssetTrack> sound;
        media::TimeRange soundRange;
    };
    // The merge of any pieces (see above); merge() is this over whole movies.
    static BuiltComposition mergePieces(const std::vector<MergePiece>& pieces, const std::vector<int>& transitions,
                                        double transitionSeconds, foundation::Size renderSize);

    // The part of a file a clip plays: its kept range where the record
    // gives one inside the track (and it is not a cut), else the whole track.
    static media::TimeRange keptRange(const VideoObject& clip, const media::AssetTrack& video);
    // Where the clip goes over its blurred copy: from the track's stored
    // pixels into the render frame (the placement above).
    static foundation::AffineTransform clipOverBlurTransform(const media::AssetTrack& video, const VideoObject& clip,
                                                             const ClipGeometry& geometry);
    // A picture stored turned by `upright` (upright size U) scaled to fill
    // R, centred, its overflow cropped.
    static foundation::AffineTransform fillTransform(const foundation::AffineTransform& upright, foundation::Size U,
                                                     foundation::Size R);

    enum class MusicGeometry { Chain, Tool, Slideshow };
    struct Music {
        media::AssetPtr music;
        double offsetSeconds = 0;
        double movieVolume = 1;
        double musicVolume = 1;
    };
    static BuiltComposition withMusic(const media::AssetPtr& movie, const Music& music, MusicGeometry geometry,
                                      foundation::Size renderSize);
};

}  // namespace velta
