#pragma once
// How one track's pictures are placed in the composed frame over time:
// transform (from the track's natural pixels into the render frame),
// opacity and crop rectangle (in natural pixels), each set at instants or
// ramped over ranges. A picture step, when set, turns each of the track's
// decoded pictures into the one that is placed (a filter, or a whole frame
// built from it), so work on the pictures needs no file of its own.

#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/media/RampedValue.h"

namespace media {

class VideoCompositionLayerInstruction {
public:
    static std::shared_ptr<VideoCompositionLayerInstruction> create(int trackID) {
        auto l = std::make_shared<VideoCompositionLayerInstruction>();
        l->trackID = trackID;
        return l;
    }

    int trackID = 0;

    // Makes the picture placed at composition time `t` from the track's
    // decoded one (which it must not change); nullptr when it cannot. The
    // drawing threads of an export call it at once, for frames out of
    // order, so it must be safe to call from several threads.
    using PictureStep = std::function<graphics::ImagePtr(const graphics::ImagePtr& decoded, const Time& t)>;
    PictureStep pictureStep;

    void setTransform(const foundation::AffineTransform& t, const Time& at) { transform_.setValue(t, at); }
    void setTransformRamp(const foundation::AffineTransform& from, const foundation::AffineTransform& to, const TimeRange& r) {
        transform_.setRamp(from, to, r);
    }
    void setOpacity(double v, const Time& at) { opacity_.setValue(v, at); }
    void setOpacityRamp(double from, double to, const TimeRange& r) { opacity_.setRamp(from, to, r); }
    void setCropRectangle(const foundation::Rect& r, const Time& at) { crop_.setValue(r, at); }
    void setCropRectangleRamp(const foundation::Rect& from, const foundation::Rect& to, const TimeRange& r) {
        crop_.setRamp(from, to, r);
    }

    foundation::AffineTransform transformAt(const Time& t) const { return transform_.valueAt(t); }
    double opacityAt(const Time& t) const { return opacity_.valueAt(t); }
    // No crop (the whole picture) until one is set.
    std::optional<foundation::Rect> cropRectangleAt(const Time& t) const {
        if (!crop_.isSet()) return std::nullopt;
        return crop_.valueAt(t);
    }

private:
    RampedValue<foundation::AffineTransform> transform_{foundation::AffineTransform{}};
    RampedValue<double> opacity_{1.0};
    RampedValue<foundation::Rect> crop_{foundation::Rect(-1e9, -1e9, 2e9, 2e9)};
};

using LayerInstructionPtr = std::shared_ptr<VideoCompositionLayerInstruction>;

}  // namespace media
