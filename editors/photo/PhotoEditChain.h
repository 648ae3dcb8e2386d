#pragma once
// The filter chain of the photo edit pipeline: the colour lookup, the
// adjustments that differ from their defaults (in PhotoAdjustments'
// order) and the overlay blend, run over one picture at a time.
//
// The stages stay linked between runs while the same steps apply to the
// same lookup and overlay pictures; a run then only sets the current
// values, so a slider move re-runs the chain without rebuilding it, and
// the filters reuse their buffers. Which steps run and what each computes
// is exactly what a freshly built chain would do.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/PhotoAdjustments.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/BlendFilter.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/SelectiveBlurFilter.h"

namespace velta {

class LookupIntensityFilter;

class PhotoEditChain {
public:
    struct Settings {
        graphics::ImagePtr lookupTable;  // none: no lookup step
        double intensity = 1;
        bool adjust = false;  // whether the adjustments step runs at all
        PhotoAdjustments adjustments, defaults;
        // The kept focus blur, used when the focus value differs from its default.
        std::shared_ptr<imaging::SelectiveBlurFilter> focus;
        graphics::ImagePtr overlay;  // none: no overlay step
        imaging::BlendMode blendMode = imaging::BlendMode::Dissolve;
    };

    // Which adjustment stages a state needs, one bit per value in order.
    static uint32_t adjustmentBits(const PhotoAdjustments& values, const PhotoAdjustments& defaults);

    // `picture` through the steps that apply: a new picture (a copy when
    // no step applies), or nullptr without a picture.
    graphics::ImagePtr run(const graphics::ImagePtr& picture, const Settings& settings);
    // The number of stages linked by the latest run.
    size_t stageCount() const { return stages_.size(); }

private:
    void rebuild(const Settings& settings, uint32_t bits);
    void setValues(const Settings& settings);
    template <class Stage>
    void attach(const std::shared_ptr<Stage>& stage);

    uint32_t bits_ = 0;
    graphics::ImagePtr lookupTable_, overlay_;
    std::shared_ptr<imaging::SelectiveBlurFilter> focus_;
    bool built_ = false;

    std::vector<std::shared_ptr<imaging::Input>> stages_;  // head first
    imaging::Output* last_ = nullptr;
    std::shared_ptr<LookupIntensityFilter> lookup_;
    std::vector<std::shared_ptr<imaging::Filter>> adjusters_;  // one per set bit, in order
    std::shared_ptr<imaging::BlendFilter> blend_;
    std::shared_ptr<imaging::PictureSource> overlaySource_;
};

}  // namespace velta
