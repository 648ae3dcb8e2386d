/*
 * Runs a picture through linked filter stages, keeping the links from one run to the next. Each
 * run works out which steps are wanted and compares them with the recipe saved by the last
 * rebuild; a difference relinks everything, and otherwise the old stages serve again. The current
 * values are then written into the stages before the picture is sent through. The bit mask ties
 * this together, since it decides both which adjusters exist and how they are found again.
 */
#include "editors/photo/PhotoEditChain.h"

#include "kit/LookupIntensityFilter.h"
#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/OpacityFilter.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SepiaFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/VignetteFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"

namespace velta {

namespace {

// The position of a name is its bit number and its place in the chain, so reordering the names
// changes the order in which adjustments are applied. AdjustmentCount must stay last, as it ends
// the loops.
enum Adjustment {
    Brightness, Contrast, Sharpen, Highlights, Shadow, Saturation, Exposure, Sepia, Warmth, Tint, Vignette, Focus,
    AdjustmentCount
};

double valueOf(const PhotoAdjustments& a, int which) {
    switch (which) {
        case Brightness: return a.valueBrightness;
        case Contrast: return a.valueContrast;
        case Sharpen: return a.valueSharpen;
        case Highlights: return a.valueHighlights;
        case Shadow: return a.valueShadow;
        case Saturation: return a.valueSaturation;
        case Exposure: return a.valueExposure;
        case Sepia: return a.valueSepia;
        case Warmth: return a.valueWarmth;
        case Tint: return a.valueTint;
        case Vignette: return a.valueVigneta;
        default: return a.valueSelectiveBlur;
    }
}

// Highlights and Shadow each get a filter of their own, as do Warmth and Tint, so changing both of
// a pair links two stages. Focus makes nothing new: it hands back the caller's filter, which may
// be null.
std::shared_ptr<imaging::Filter> makeAdjuster(int which, const std::shared_ptr<imaging::SelectiveBlurFilter>& focus) {
    switch (which) {
        case Brightness: return std::make_shared<imaging::BrightnessFilter>();
        case Contrast: return std::make_shared<imaging::ContrastFilter>();
        case Sharpen: return std::make_shared<imaging::SharpenFilter>();
        case Highlights:
        case Shadow: return std::make_shared<imaging::HighlightShadowFilter>();
        case Saturation: return std::make_shared<imaging::SaturationFilter>();
        case Exposure: return std::make_shared<imaging::ExposureFilter>();
        case Sepia: return std::make_shared<imaging::SepiaFilter>();
        case Warmth:
        case Tint: return std::make_shared<imaging::WhiteBalanceFilter>();
        case Vignette: return std::make_shared<imaging::VignetteFilter>();
        default: return focus;
    }
}

// The casts are unchecked, so the stage must come from makeAdjuster with the same number.
void setAdjuster(imaging::Filter& stage, int which, double value) {
    switch (which) {
        case Brightness: static_cast<imaging::BrightnessFilter&>(stage).setBrightness(value); break;
        case Contrast: static_cast<imaging::ContrastFilter&>(stage).setContrast(value); break;
        case Sharpen: static_cast<imaging::SharpenFilter&>(stage).setSharpness(value); break;
        case Highlights: static_cast<imaging::HighlightShadowFilter&>(stage).setHighlights(value); break;
        case Shadow: static_cast<imaging::HighlightShadowFilter&>(stage).setShadows(value); break;
        case Saturation: static_cast<imaging::SaturationFilter&>(stage).setSaturation(value); break;
        case Exposure: static_cast<imaging::ExposureFilter&>(stage).setExposure(value); break;
        case Sepia: static_cast<imaging::SepiaFilter&>(stage).setIntensity(value); break;
        case Warmth: static_cast<imaging::WhiteBalanceFilter&>(stage).setTemperature(value); break;
        case Tint: static_cast<imaging::WhiteBalanceFilter&>(stage).setTint(value); break;
        case Vignette: {
            // Above 1.5 a white vignette ending at 3 - value, else a black one ending at value.
            auto& vignette = static_cast<imaging::VignetteFilter&>(stage);
            // A value of 2 gives white ending at 1, and 1.2 gives black ending at 1.2. At 1.5 both
            // formulas give 1.5, so the end does not jump where the colour changes.
            const bool white = value > 1.5;
            vignette.setColor(white ? graphics::Color::whiteColor() : graphics::Color::black());
            vignette.setEnd(white ? 3 - value : value);
            break;
        }
        default: static_cast<imaging::SelectiveBlurFilter&>(stage).setExcludeCircleRadius(value); break;
    }
}

}  // namespace

// The comparison is exact, so the smallest change from a default adds a stage. Contrast (bit 1)
// and Exposure (bit 6) changed give 2 + 64 = 66.
uint32_t PhotoEditChain::adjustmentBits(const PhotoAdjustments& values, const PhotoAdjustments& defaults) {
    uint32_t bits = 0;
    for (int which = 0; which < AdjustmentCount; ++which)
        if (valueOf(values, which) != valueOf(defaults, which)) bits |= 1u << which;
    return bits;
}

template <class Stage>
void PhotoEditChain::attach(const std::shared_ptr<Stage>& stage) {
    // The first stage has nothing before it; run() connects the picture there. last_ is a plain
    // pointer that stays valid because stages_ owns the stage.
    if (last_) last_->addTarget(stage, 0);
    stages_.push_back(stage);
    last_ = stage.get();
}

void PhotoEditChain::rebuild(const Settings& s, uint32_t bits) {
    // The old links are cut before the stages are dropped, because the focus blur belongs to the
    // caller too and can outlive this chain. The cast is needed as stages_ holds the filters as
    // inputs.
    for (const auto& stage : stages_)
        if (auto output = std::dynamic_pointer_cast<imaging::Output>(stage)) output->removeAllTargets();
    stages_.clear();
    adjusters_.clear();
    last_ = nullptr;
    lookup_.reset();
    blend_.reset();
    overlaySource_.reset();

    if (s.lookupTable) {
        lookup_ = LookupIntensityFilter::initWithImage(s.lookupTable, s.intensity);
        attach(lookup_);
    }
    for (int which = 0; which < AdjustmentCount; ++which) {
        if (!(bits & (1u << which))) continue;
        auto stage = makeAdjuster(which, s.focus);
        if (!stage) continue;
        // The shared blur may still carry links from an earlier chain, so both its sides are
        // cleared before it joins this one.
        if (which == Focus) {
            s.focus->removeAllTargets();
            s.focus->clearInputs();
        }
        adjusters_.push_back(stage);
        attach(stage);
    }
    if (s.overlay) {
        // The overlay, through an opacity stage left at full opacity, is the
        // blend's second input, stretched over the picture.
        blend_ = std::make_shared<imaging::BlendFilter>(s.blendMode, 0.5);
        attach(blend_);
        overlaySource_ = imaging::PictureSource::make(s.overlay);
        auto opacity = std::make_shared<imaging::OpacityFilter>(1.0);
        overlaySource_->addTarget(opacity, 0);
        opacity->addTarget(blend_, 1);
        // The opacity stage is added by hand, not by attach(), so that last_ stays on the blend.
        // Coming after the blend also keeps it from being stages_.front(), which receives the
        // photo.
        stages_.push_back(opacity);
        // The overlay is sent in once per rebuild; runs send only the photo.
        overlaySource_->processImage();
    }
    // This is the recipe that run() compares. Pictures are compared by pointer, so changing the
    // pixels of the same object does not cause a rebuild.
    bits_ = bits;
    lookupTable_ = s.lookupTable;
    overlay_ = s.overlay;
    focus_ = s.focus;
    built_ = true;
}

void PhotoEditChain::setValues(const Settings& s) {
    if (lookup_) lookup_->changeFilterIntensity(s.intensity);
    size_t next = 0;
    for (int which = 0; which < AdjustmentCount; ++which)
        if (bits_ & (1u << which)) setAdjuster(*adjusters_[next++], which, valueOf(s.adjustments, which));
    if (blend_) blend_->setMode(s.blendMode);
}

graphics::ImagePtr PhotoEditChain::run(const graphics::ImagePtr& picture, const Settings& s) {
    if (!picture) return nullptr;
    const uint32_t bits = s.adjust ? adjustmentBits(s.adjustments, s.defaults) : 0;
    // Without a focus filter its bit is dropped, since rebuild() would add no stage for it and the
    // adjusters would no longer line up with the bits.
    const uint32_t wanted = s.focus ? bits : bits & ~(1u << Focus);
    if (!built_ || wanted != bits_ || s.lookupTable != lookupTable_ || s.overlay != overlay_ || s.focus != focus_)
        rebuild(s, wanted);
    setValues(s);
    if (stages_.empty()) return picture->copy();

    auto source = imaging::PictureSource::make(picture);
    source->addTarget(stages_.front(), 0);
    // The capture has to be requested before the picture is processed, or the last stage may not
    // keep its frame for reading.
    last_->useNextFrameForImageCapture();
    source->processImage();
    auto result = last_->imageFromCurrentFramebuffer();
    // The source lives for this run only while the stages stay, so it is unlinked before it goes.
    source->removeAllTargets();
    // Callers change the result, for instance its scale, so the input object itself is never
    // handed back.
    if (!result || result == picture) return picture->copy();
    return result;
}

}  // namespace velta
