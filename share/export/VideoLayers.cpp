/*
 * Supplies the moving and layered parts of an export. addAnimation writes transition ramps into a
 * clip's layer instruction, while the applyVideoEffects methods build a layer tree around the
 * video and attach it to the composition as its animation tool. Each of these assigns that one
 * tool, so a second call on the same composition replaces the first tree. For the final movie,
 * overlayLayers turns stickers and the meme field into layers, with stickerAnimation deciding
 * which stickers move and which are drawn as stills.
 */
#include "share/export/VideoLayers.h"

#include <cmath>

#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/AnimationTool.h"
#include "platform/media/Layer.h"
#include "share/ShareViewController.h"

namespace velta {

using foundation::AffineTransform;
using foundation::Rect;
using foundation::Size;
using media::LayerAnimation;
using media::Time;
using media::TimeRange;

namespace {

// The shift is added after the rest transform, so it is measured in render pixels whatever scale
// or turn the clip has.
AffineTransform shifted(const AffineTransform& rest, double x, double y) {
    return rest.concat(AffineTransform::translation(x, y));
}

// Where the outgoing clip of types 4 to 11 slides to.
std::optional<std::pair<double, double>> outgoingShift(int type, double w, double h) {
    switch (type) {
        case 4: case 8: return std::pair{-w, 0.0};
        case 5: case 9: return std::pair{w, 0.0};
        case 6: case 10: return std::pair{0.0, -h - 1};
        case 7: case 11: return std::pair{0.0, h - 1};
        default: return std::nullopt;
    }
}

// Where the incoming clip of types 8 to 11 comes from.
std::optional<std::pair<double, double>> incomingShift(int type, double w, double h) {
    switch (type) {
        case 8: return std::pair{w, 0.0};
        case 9: return std::pair{-w, 0.0};
        case 10: return std::pair{0.0, h};
        case 11: return std::pair{0.0, -h};
        default: return std::nullopt;
    }
}

media::LayerPtr flippedLayer(const Rect& frame) {
    auto layer = media::Layer::create();
    layer->setFrame(frame);
    layer->geometryFlipped = true;
    return layer;
}

// The top-left gravity keeps the frames at their own size instead of stretching them, and the mask
// cuts off what passes the render's edge.
media::LayerPtr videoLayerFilling(Size render) {
    auto video = flippedLayer(Rect{0, 0, render.width, render.height});
    video->contentsGravity = media::ContentsGravity::TopLeft;
    video->masksToBounds = true;
    return video;
}

LayerAnimation effect(const char* keyPath, double from, double to, double begin) {
    auto a = LayerAnimation::basic(keyPath, from, to, begin, VideoLayers::kClipEffectSeconds);
    a.timing = media::TimingFunction::EaseIn;
    return a;
}

// A layer showing a view as the canvas does, scaled by k.
media::LayerPtr layerForView(const ui::View& view, double k, graphics::ImagePtr contents, double inset) {
    auto layer = media::Layer::create();
    Size size = view.bounds().size;
    // The inset is taken off on both sides and scaled too: a 100 point side at k = 3 with an inset
    // of 5 gives 300 - 30 = 270. The floor of 0 keeps a very small view from getting a negative
    // size.
    layer->bounds = Rect{0, 0, std::max(0.0, k * size.width - 2 * inset * k), std::max(0.0, k * size.height - 2 * inset * k)};
    // Bounds, centre and transform are carried over separately because the frame of a turned view
    // is only its enclosing box, which would lose the turn and the true size.
    layer->position = {k * view.center().x, k * view.center().y};
    layer->transform = view.transform();
    layer->masksToBounds = true;
    layer->contents = std::move(contents);
    layer->geometryFlipped = true;
    return layer;
}

std::optional<std::filesystem::path> stickerFile(const std::filesystem::path& folder, const std::string& relative) {
    std::filesystem::path path;
    for (const auto& part : std::filesystem::path(relative)) {
        // Every component is tested before it is added, and one refused part gives up the whole
        // path. Without the test a part such as ".." could lead out of the sticker folder.
        if (!foundation::isSafePathComponent(part.string())) return std::nullopt;
        path /= part;
    }
    if (path.empty()) return std::nullopt;
    return folder / path;
}

}  // namespace

// Called once for each side of a transition: isStart selects the outgoing clip, otherwise the
// incoming one. rest is the transform the clip has outside the transition, so the ramps start or
// end there. Types outside 1 to 11 and empty ranges add nothing.
void VideoLayers::addAnimation(int type, const AffineTransform& rest, media::VideoCompositionLayerInstruction& layer,
                               const TimeRange& range, bool isStart, const Time& atTime, Size render) {
    if (type < 1 || type > 11 || range.isEmpty()) return;
    const double w = render.width, h = render.height;
    const Time half = range.duration.multipliedByRatio(1, 2);
    // Doubles the size about the frame's centre: at a width of 1080, x = 540 maps to 2 * 540 - 540
    // = 540. The half-size matrix in type 2 keeps the centre in the same way, with 0.5 * 540 + 270
    // = 540.
    const AffineTransform zoomed{2, 0, 0, 2, -w / 2, -h / 2};
    if (isStart) {
        switch (type) {
            case 1: layer.setOpacityRamp(1, 0, range); break;
            case 2:
                layer.setOpacityRamp(1, 0, range);
                layer.setTransformRamp(rest, rest.concat(AffineTransform{0.5, 0, 0, 0.5, w / 4, h / 4}), range);
                break;
            case 3:
                // The zoom runs over the whole range, the fade only over its second half. Taking
                // the rest as duration - half makes the fade end exactly with the range even if
                // halving rounds.
                layer.setOpacityRamp(1, 0, TimeRange(range.start + half, range.duration - half));
                layer.setTransformRamp(rest, rest.concat(zoomed), range);
                break;
            default:
                if (auto s = outgoingShift(type, w, h)) layer.setTransformRamp(rest, shifted(rest, s->first, s->second), range);
                break;
        }
        return;
    }
    // The incoming side mirrors type 3: it fades in during the first half while shrinking from
    // double size to rest. Types 1, 2 and 4 to 7 add nothing here, as only their outgoing clip
    // moves or fades.
    if (type == 3) {
        layer.setOpacityRamp(0, 1, TimeRange(range.start, half));
        layer.setTransformRamp(rest.concat(zoomed), rest, range);
    } else if (auto s = incomingShift(type, w, h)) {
        auto from = shifted(rest, s->first, s->second);
        // Puts the clip at its starting place from atTime on, so it already has the ramp's first
        // value when the ramp begins.
        layer.setTransform(from, atTime);
        layer.setTransformRamp(from, rest, range);
    }
}

// Tall canvases go by height, square and wide ones by width. A canvas without a size gives 1,
// which keeps applyVideoEffectsToComposition from dividing by zero.
double VideoLayers::clipScale(Size render, Size canvas) {
    if (canvas.width <= 0 || canvas.height <= 0) return 1;
    return canvas.width < canvas.height ? render.height / canvas.height : render.width / canvas.width;
}

// A pattern takes precedence over the colour. The result is null when no drawing context can be
// made.
graphics::ImagePtr VideoLayers::canvasPicture(const CanvasBackground& background, Size points, double scale) {
    auto context = graphics::Context::create(points, scale, false);
    if (!context) return nullptr;
    if (background.pattern) context->setFillPaint(graphics::Paint::tiled(background.pattern));
    else context->setFillColor(background.color);
    context->fillRect(Rect{0, 0, points.width, points.height});
    return context->makeImage();
}

void VideoLayers::applyVideoEffectsToComposition(media::VideoComposition& composition, const VideoObject& clip,
                                                 Size render, Size canvas, const CanvasBackground& background) {
    const double k = clipScale(render, canvas);
    auto parent = flippedLayer(Rect{0, 0, render.width, render.height});
    auto back = flippedLayer(Rect{0, 0, render.width, render.height});
    // Drawn at the canvas's point size: a 1080 x 1920 render with k = 3 gives 360 x 640 points, so
    // pattern tiles keep their size relative to the clip.
    back->contents = canvasPicture(background, Size{render.width / k, render.height / k},
                                   foundation::Device::current().scale);
    back->masksToBounds = true;
    parent->addSublayer(back);

    auto video = media::Layer::create();
    video->geometryFlipped = true;
    video->contentsGravity = media::ContentsGravity::TopLeft;
    video->masksToBounds = true;
    const Rect& b = clip.videoBounds;
    // The origin of the bounds is scaled along with the size, since it decides which part of the
    // video shows. The position is the clip's centre on the canvas, brought to render pixels by
    // the same k.
    video->bounds = Rect{k * b.minX(), k * b.minY(), k * b.width(), k * b.height()};
    video->position = {k * clip.videoCenter.x, k * clip.videoCenter.y};
    video->transform = clip.transform;
    parent->addSublayer(video);
    composition.animationTool = media::AnimationTool::postProcessing(video, parent);
}

void VideoLayers::applyVideoEffectsToBlurComposition(media::VideoComposition& composition, Size render, bool isFirst,
                                                     bool isLast, double clipSeconds, bool clipEffect) {
    if (!clipEffect || (isFirst && isLast)) return;  // the frame is the clip over its copy as it is
    auto parent = flippedLayer(Rect{0, 0, render.width, render.height});
    auto video = videoLayerFilling(render);
    parent->addSublayer(video);
    // The first clip has no entrance and the last no exit, so the movie neither opens nor closes
    // with the effect. A middle clip gets both.
    if (!isFirst) {
        parent->addAnimation(effect("transform.scale", kClipEffectStartScale, 1, media::BeginTimeAtZero), "AnimateXOut");
        parent->addAnimation(effect("opacity", 0, 1, media::BeginTimeAtZero), "opacityIn");
    }
    if (!isLast) {
        // The exit is timed to finish with the clip. A clip shorter than the effect would give a
        // negative start, so the start is held at the beginning.
        double begin = std::max(clipSeconds - kClipEffectSeconds, media::BeginTimeAtZero);
        parent->addAnimation(effect("transform.scale", 1, kClipEffectEndScale, begin), "AnimateXIn");
        parent->addAnimation(effect("opacity", 1, 0, begin), "opacityOut");
    }
    composition.animationTool = media::AnimationTool::postProcessing(video, parent);
}

// The frames of an animated sticker: its own animated picture (wherever it
// was read from: a pack, a custom sticker, a draft's copy), else the GIF
// file its pack path names. Nothing for a still sticker.
std::optional<LayerAnimation> VideoLayers::stickerAnimation(const StickerView& sticker,
                                                           const std::filesystem::path& stickerFolder) {
    if (const auto& picture = sticker.stickerImage(); picture && picture->isAnimated()) {
        auto animation = LayerAnimation::animatedContents(*picture);
        animation.beginTime = media::BeginTimeAtZero;
        return animation;
    }
    const auto& path = sticker.stickerPath();
    if (!path || std::filesystem::path(*path).extension() != ".gif") return std::nullopt;
    auto file = stickerFile(stickerFolder, *path);
    // A refused path and an unreadable file end the same way: no animation, a log line, and
    // overlayLayers falls back to a snapshot.
    auto animation = file ? animationForGifWithPath(*file) : std::nullopt;
    if (!animation) foundation::logf("The GIF sticker %s cannot be read: drawn as it shows", path->c_str());
    return animation;
}

// Returns the layers from bottom to top: stickers in their given order, then the meme field. Null
// views are skipped.
std::vector<media::LayerPtr> VideoLayers::overlayLayers(const VideoOverlay& overlay, double k) {
    std::vector<media::LayerPtr> layers;
    for (const auto& view : overlay.stickers) {
        if (!view) continue;
        auto sticker = std::dynamic_pointer_cast<StickerView>(view);
        if (auto animation = sticker ? stickerAnimation(*sticker, overlay.stickerFolder) : std::nullopt) {
            auto layer = layerForView(*view, k, nullptr, kGifInset);
            // An animated sticker has no snapshot behind it, so the alpha of its image view must
            // be set on the layer itself.
            layer->opacity = sticker->stickerImageView ? sticker->stickerImageView->alpha() : 1;
            layer->addAnimation(*animation, "contents");
            layers.push_back(layer);
            continue;
        }
        layers.push_back(layerForView(*view, k, ShareViewController::createSnapShotImagesFromView(view), 0));
    }
    if (overlay.meme)
        layers.push_back(layerForView(*overlay.meme, k, ShareViewController::createSnapShotImagesFromView(overlay.meme), 0));
    return layers;
}

void VideoLayers::applyVideoEffectsToFinalComposition(media::VideoComposition& composition, Size render,
                                                      const VideoOverlay& overlay) {
    // Returning here leaves the composition's animation tool as it was.
    if (overlay.isEmpty() || !(render.width > 0)) return;
    // A screen that hands over no canvas size has its layers placed in the
    // movie's own pixels: the render size stands in for the canvas.
    const Size canvas = overlay.canvasSize.width > 0 && overlay.canvasSize.height > 0 ? overlay.canvasSize : render;
    // Only the widths set the scale: a 360 point canvas in a 1080 pixel render gives 3. With the
    // render size standing in for the canvas it is 1.
    const double k = render.width / canvas.width;
    auto parent = flippedLayer(Rect{0, 0, render.width, render.height});
    auto video = videoLayerFilling(render);
    parent->addSublayer(video);
    // Adding order is stacking order, so the overlays lie over the video and the watermark, added
    // last, over everything.
    for (auto& layer : overlayLayers(overlay, k)) parent->addSublayer(std::move(layer));
    if (overlay.watermarkImage) {
        auto mark = media::Layer::create();
        const Rect& f = overlay.watermarkFrame;
        mark->setFrame(Rect{k * f.minX(), k * f.minY(), k * f.width(), k * f.height()});
        mark->contents = overlay.watermarkImage;
        // The picture fills its place as the screen showed it there, at
        // the movie's scale, keeping its shape.
        mark->contentsGravity = media::ContentsGravity::ResizeAspect;
        mark->masksToBounds = true;
        parent->addSublayer(mark);
    }
    composition.animationTool = media::AnimationTool::postProcessing(std::vector<media::LayerPtr>{video}, parent);
}

std::optional<LayerAnimation> VideoLayers::animationForGifWithPath(const std::filesystem::path& path) {
    auto decoded = graphics::ImageCodec::decodeFile(path);
    if (!decoded) {
        foundation::logf("No GIF at %s: %s", path.c_str(), decoded.error.c_str());
        return std::nullopt;
    }
    const auto& picture = *decoded.image;
    // A GIF with a single frame still yields an animation: one picture held for a second and
    // repeated without end, so it stays visible for the whole movie.
    if (!picture.isAnimated()) {
        LayerAnimation still;
        still.keyPath = "contents";
        still.contents = {decoded.image};
        still.duration = 1;
        still.repeatCount = std::numeric_limits<double>::infinity();
        still.removedOnCompletion = false;
        still.beginTime = media::BeginTimeAtZero;
        return still;
    }
    for (size_t i = 0; i < picture.delays().size(); ++i)
        foundation::logf("kCGImagePropertyGIFDictionary %zu: delay %.3f", i, picture.delays()[i]);
    auto animation = LayerAnimation::animatedContents(picture);
    // Timed from the start of the movie, like the other animations built here.
    animation.beginTime = media::BeginTimeAtZero;
    return animation;
}

}  // namespace velta
