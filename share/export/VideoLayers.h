#pragma once
// What the video exports lay onto their compositions: the transition ramps
// between clips, the layer tree of each per-clip movie, and the overlay of
// the finished movie (stickers, animated GIF stickers, text layers, the
// meme caption and the watermark).
//
// Canvas geometry, measured in points, maps onto the render (W x H pixels)
// by one factor k: W / canvas width for the overlay; for the per-clip
// layers H / canvas height when the canvas is taller than wide, else
// W / canvas width. View transforms (rotation, scale) apply unchanged.
// Every layer made here lays out its sublayers from the top-left corner.
//
// Transitions, for a transition of length T starting at s (outgoing: the
// clip's last T; incoming: its first T); "rest" is the clip's upright
// transform, shifts and zooms are in render pixels:
//   1 Cross Fade   out: opacity 1 -> 0
//   2 Fade In      out: opacity 1 -> 0 and rest -> half size, centred
//   3 Fade Out     out: zoom x2 about the centre, opacity 1 -> 0 over the
//                  second half; in: zoom x2 -> rest, opacity 0 -> 1 over
//                  the first half
//   4..7 Left, Right, Top, Bottom   out: slides away by (-W, 0), (W, 0),
//                  (0, -H - 1), (0, H - 1)
//   8..11 Slide Left/Right/Top/Bottom   out as 4..7; in: from (W, 0),
//                  (-W, 0), (0, H), (0, -H) back to rest
// Types 0 and outside 1..11 add nothing; the incoming clip of 1, 2 and
// 4..7 shows beneath the outgoing one.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "model/VideoObject.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/media/LayerAnimation.h"
#include "platform/media/VideoComposition.h"
#include "platform/media/VideoCompositionLayerInstruction.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace velta {

class StickerView;

struct VideoOverlay {
    std::vector<ui::ViewPtr> stickers;        // layer views in stacking order
    std::shared_ptr<ui::TextField> meme;      // the meme caption, when on the canvas
    graphics::ImagePtr watermarkImage;
    foundation::Rect watermarkFrame;          // canvas points; the picture is fitted into it
    foundation::Size canvasSize;              // points
    std::filesystem::path stickerFolder;      // Documents/STICKER

    bool isEmpty() const { return stickers.empty() && !meme && !watermarkImage; }
};

struct CanvasBackground {
    graphics::Color color = graphics::Color::black();
    graphics::ImagePtr pattern;  // tiled instead of the colour when set
};

struct VideoLayers {
    static constexpr double kClipEffectSeconds = 0.5;
    static constexpr double kClipEffectStartScale = 0.8;
    static constexpr double kClipEffectEndScale = 1.2;
    static constexpr double kGifInset = 12.5;  // canvas points on every side

    // The ramps of transition `type` on a clip's layer instruction over
    // `range`; `atTime` is the incoming clip's start.
    static void addAnimation(int type, const foundation::AffineTransform& rest,
                             media::VideoCompositionLayerInstruction& layer, const media::TimeRange& range,
                             bool isStart, const media::Time& atTime, foundation::Size renderSize);

    // The factor of the per-clip layers.
    static double clipScale(foundation::Size renderSize, foundation::Size canvasSize);

    // A clip without blurred background: the frame holds the clip at its
    // canvas size at the top-left corner; the layers put it where it
    // stands on the canvas, turned and scaled as there, over the canvas.
    static void applyVideoEffectsToComposition(media::VideoComposition& composition, const VideoObject& clip,
                                               foundation::Size renderSize, foundation::Size canvasSize,
                                               const CanvasBackground& background);

    // A clip over its blurred copy: with `clipEffect` on, every clip but
    // the first zooms in from 0.8 and fades in over its first half second,
    // and every clip but the last zooms to 1.2 and fades out over its last
    // half second, timed from `clipSeconds` (its length in the movie,
    // after cut and speed). Without it no layers are needed.
    static void applyVideoEffectsToBlurComposition(media::VideoComposition& composition,
                                                   foundation::Size renderSize, bool isFirst, bool isLast,
                                                   double clipSeconds, bool clipEffect);

    // The stickers, text layers and meme caption of the overlay, in order,
    // at k render pixels per canvas point (no watermark).
    static std::vector<media::LayerPtr> overlayLayers(const VideoOverlay& overlay, double k);
    // The overlay of the finished movie; nothing is laid when it is empty.
    // Without a canvas size (0 wide or high) the render size stands in for
    // it, so the layers keep their place in the movie's pixels.
    static void applyVideoEffectsToFinalComposition(media::VideoComposition& composition,
                                                    foundation::Size renderSize, const VideoOverlay& overlay);

    // The frames of an animated sticker as looping contents from the
    // movie's first frame: its own animated picture, else the GIF its pack
    // path names; nothing for a still one, which is drawn as it shows.
    static std::optional<media::LayerAnimation> stickerAnimation(const StickerView& sticker,
                                                                 const std::filesystem::path& stickerFolder);
    // The frames of a GIF file as looping contents from the movie's first
    // frame; a GIF whose delays sum to zero shows each frame 0.1 s.
    static std::optional<media::LayerAnimation> animationForGifWithPath(const std::filesystem::path& path);

    // A picture of the canvas (points, at `scale`), filled with the
    // background's colour or tiled with its pattern.
    static graphics::ImagePtr canvasPicture(const CanvasBackground& background, foundation::Size points, double scale);
};

}  // namespace velta
