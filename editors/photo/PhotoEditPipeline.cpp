#include "editors/photo/PhotoEditPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppPictures.h"
#include "editors/photo/PhotoEffects.h"
#include "kit/LookupIntensityFilter.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Context.h"
#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/OpacityFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SepiaFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/VignetteFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"

namespace velta {

namespace {
const char* const kEffectCategory = "EFFECT";
}  // namespace

// The stages of one run, head first, and the source that feeds them.
struct PhotoEditPipeline::Chain {
    std::shared_ptr<imaging::PictureSource> source;
    std::vector<std::shared_ptr<imaging::Input>> stages;
    imaging::Output* last = nullptr;

    explicit Chain(graphics::ImagePtr picture) : source(imaging::PictureSource::make(std::move(picture))) {
        last = source.get();
    }
    template <class Stage>
    void attach(const std::shared_ptr<Stage>& stage) {
        last->addTarget(stage, 0);
        stages.push_back(stage);
        last = stage.get();
    }
    bool empty() const { return stages.empty(); }
    // Runs the chain (the extra sources after the picture) and takes the last stage's picture.
    graphics::ImagePtr run(const std::vector<std::shared_ptr<imaging::PictureSource>>& others = {}) {
        if (empty()) return source->picture() ? source->picture()->copy() : nullptr;
        last->useNextFrameForImageCapture();
        source->processImage();
        for (const auto& other : others) other->processImage();
        auto result = last->imageFromCurrentFramebuffer();
        if (result == source->picture()) result = result->copy();
        return result;
    }
};

namespace {

// The picture as an upright bitmap at scale 1 (the pipeline's working form).
graphics::ImagePtr workingPicture(const graphics::ImagePtr& subImage) {
    if (!subImage || subImage->pixelWidth() <= 0 || subImage->pixelHeight() <= 0) return subImage;
    auto upright = subImage->normalizedOrientation();
    if (!upright) return subImage;
    auto picture = upright == subImage ? subImage->copy() : upright;
    if (!picture) return subImage;
    picture->setScale(1);
    return picture;
}

}  // namespace

FrameGeometry FrameGeometry::forPhoto(foundation::Size mainImageSize, foundation::Size framePictureSize) {
    FrameGeometry g;
    const float shorter = static_cast<float>(std::min(mainImageSize.width, mainImageSize.height));
    g.side = std::round(shorter * 0.2f);
    if (framePictureSize.width > 0 && framePictureSize.height > 0) {
        const double fit = std::min(g.side / framePictureSize.width, g.side / framePictureSize.height);
        g.scaledFrame = {framePictureSize.width * fit, framePictureSize.height * fit};
    }
    g.inset = std::min(g.scaledFrame.width, g.scaledFrame.height) * 0.5 - 2;
    g.border = g.inset * 0.5;
    return g;
}

PhotoEditPipeline::PhotoEditPipeline()
    : resourcePicture([](const std::string& name) { return AppPictures::named(name, 2.0); }) {}

bool PhotoEditPipeline::effectApplies() const {
    return selectedFilterCategory == kEffectCategory && selectedFilterRow >= 1;
}

bool PhotoEditPipeline::showsCompareButton() const {
    if (lutImageForFilter || adjustments.differsFrom(defaults) || selectedIndexFrame >= 1 || lutImageForOverlay)
        return true;
    return selectedFilterCategory == kEffectCategory && selectedFilterRow != 0;
}

std::shared_ptr<imaging::SelectiveBlurFilter> PhotoEditPipeline::focusFilter() {
    if (!selectiveBlur_) {
        selectiveBlur_ = std::make_shared<imaging::SelectiveBlurFilter>();
        selectiveBlur_->setBlurRadiusInPixels(15);
        const double ratio = mainImageSize.width > 0 && mainImageSize.height > 0
                                 ? mainImageSize.height / mainImageSize.width
                                 : 1.0;
        selectiveBlur_->setAspectRatio(ratio);
        selectiveBlur_->setExcludeCirclePoint({0.5, 0.5});
    }
    return selectiveBlur_;
}

imaging::BlendMode PhotoEditPipeline::blendModeForOverlayType(long overlayType) {
    using imaging::BlendMode;
    static const BlendMode modes[16] = {
        BlendMode::Dissolve,   BlendMode::Darken,     BlendMode::Multiply,  BlendMode::ColorBurn,
        BlendMode::Lighten,    BlendMode::Screen,     BlendMode::ColorDodge, BlendMode::Overlay,
        BlendMode::SoftLight,  BlendMode::HardLight,  BlendMode::Difference, BlendMode::Exclusion,
        BlendMode::Hue,        BlendMode::Saturation, BlendMode::ColorBurn,  BlendMode::Luminosity,
    };
    long row = overlayType % 16;
    if (row < 0) row += 16;
    return modes[row];
}

// ---- Building the stages of each step.

namespace {

std::shared_ptr<LookupIntensityFilter> lookupStage(const graphics::ImagePtr& table, double intensity) {
    return table ? LookupIntensityFilter::initWithImage(table, intensity) : nullptr;
}

}  // namespace

void PhotoEditPipeline::attachAdjustments(Chain& chain) {
    const auto& v = adjustments;
    const auto& d = defaults;
    if (v.valueBrightness != d.valueBrightness)
        chain.attach(std::make_shared<imaging::BrightnessFilter>(v.valueBrightness));
    if (v.valueContrast != d.valueContrast) chain.attach(std::make_shared<imaging::ContrastFilter>(v.valueContrast));
    if (v.valueSharpen != d.valueSharpen) {
        auto sharpen = std::make_shared<imaging::SharpenFilter>();
        sharpen->setSharpness(v.valueSharpen);
        chain.attach(sharpen);
    }
    if (v.valueHighlights != d.valueHighlights)
        chain.attach(std::make_shared<imaging::HighlightShadowFilter>(0.0, v.valueHighlights));
    if (v.valueShadow != d.valueShadow)
        chain.attach(std::make_shared<imaging::HighlightShadowFilter>(v.valueShadow, 1.0));
    if (v.valueSaturation != d.valueSaturation)
        chain.attach(std::make_shared<imaging::SaturationFilter>(v.valueSaturation));
    if (v.valueExposure != d.valueExposure) chain.attach(std::make_shared<imaging::ExposureFilter>(v.valueExposure));
    if (v.valueSepia != d.valueSepia) {
        auto sepia = std::make_shared<imaging::SepiaFilter>();
        sepia->setIntensity(v.valueSepia);
        chain.attach(sepia);
    }
    if (v.valueWarmth != d.valueWarmth)
        chain.attach(std::make_shared<imaging::WhiteBalanceFilter>(v.valueWarmth, 0.0));
    if (v.valueTint != d.valueTint) chain.attach(std::make_shared<imaging::WhiteBalanceFilter>(5000.0, v.valueTint));
    if (v.valueVigneta != d.valueVigneta) {
        auto vignette = std::make_shared<imaging::VignetteFilter>();
        const bool white = v.valueVigneta > 1.5;
        vignette->setColor(white ? graphics::Color::whiteColor() : graphics::Color::black());
        vignette->setEnd(white ? 3 - v.valueVigneta : v.valueVigneta);
        chain.attach(vignette);
    }
    if (v.valueSelectiveBlur != d.valueSelectiveBlur) {
        auto focus = focusFilter();
        focus->removeAllTargets();
        focus->clearInputs();
        focus->setExcludeCircleRadius(v.valueSelectiveBlur);
        chain.attach(focus);
    }
}

std::shared_ptr<imaging::PictureSource> PhotoEditPipeline::attachOverlay(Chain& chain) const {
    if (!lutImageForOverlay) return nullptr;
    auto blend = std::make_shared<imaging::BlendFilter>(blendModeForOverlayType(overlayType), 0.5);
    chain.attach(blend);
    auto overlaySource = imaging::PictureSource::make(lutImageForOverlay);
    auto opacity = std::make_shared<imaging::OpacityFilter>(1.0);
    overlaySource->addTarget(opacity, 0);
    opacity->addTarget(blend, 1);
    chain.stages.push_back(opacity);
    return overlaySource;
}

// ---- The steps alone.

graphics::ImagePtr PhotoEditPipeline::applyLookup(const graphics::ImagePtr& picture) const {
    if (!picture) return nullptr;
    auto lookup = lookupStage(lutImageForFilter, filterIntensity);
    if (!lookup) return picture->copy();
    return lookup->imageByFilteringImage(picture);
}

graphics::ImagePtr PhotoEditPipeline::applyAdjustments(const graphics::ImagePtr& picture) {
    if (!picture) return nullptr;
    Chain chain(picture);
    attachAdjustments(chain);
    return chain.run();
}

graphics::ImagePtr PhotoEditPipeline::applyOverlay(const graphics::ImagePtr& picture) const {
    if (!picture) return nullptr;
    Chain chain(picture);
    auto overlaySource = attachOverlay(chain);
    if (!overlaySource) return picture->copy();
    return chain.run({overlaySource});
}

graphics::ImagePtr PhotoEditPipeline::applyEffect(const graphics::ImagePtr& picture) const {
    if (!picture || !effectApplies()) return picture;
    PhotoEffects effects;
    effects.resourcePicture = resourcePicture;
    auto result = effects.apply(static_cast<int>(selectedFilterRow), filterIntensity, picture);
    return result ? result : picture;
}

graphics::ImagePtr PhotoEditPipeline::applyFrame(const graphics::ImagePtr& picture) const {
    if (!picture || selectedIndexFrame < 1) return picture;
    char name[32];
    std::snprintf(name, sizeof name, "Frame_%ld", selectedIndexFrame);
    auto frame = resourcePicture ? resourcePicture(name) : nullptr;
    if (!frame || frame->pixelWidth() <= 0 || frame->pixelHeight() <= 0) {
        foundation::logf("PhotoEditPipeline: no frame picture %s, the photo is shown without a frame", name);
        return picture;
    }
    const auto g = FrameGeometry::forPhoto(mainImagePixelSize, frame->size());
    if (g.inset <= 0) return picture;
    const double w = picture->pixelWidth(), h = picture->pixelHeight();
    auto context = graphics::Context::create({w + 2 * g.border, h + 2 * g.border}, 1.0);
    if (!context) return picture;
    context->drawImage(*picture, {g.border, g.border, w, h});
    // The frame scaled into its square, then stretched over the whole
    // picture with the inset kept on every edge.
    auto scaling = graphics::Context::create(g.scaledFrame, 1.0);
    if (!scaling) return picture;
    scaling->drawImage(*frame, {0, 0, g.scaledFrame.width, g.scaledFrame.height});
    auto scaledFrame = scaling->makeImage();
    if (!scaledFrame) return picture;
    context->drawStretchableImage(*scaledFrame, {0, 0, w + 2 * g.border, h + 2 * g.border},
                                  {g.inset, g.inset, g.inset, g.inset});
    return context->makeImage();
}

// ---- A whole run.

PhotoEditPipeline::Result PhotoEditPipeline::universalImageEdit() {
    Result result;
    result.showsCompareButton = showsCompareButton();
    auto picture = workingPicture(subImage);
    if (!picture) return result;

    // Lookup, effect and adjustments share one chain unless an effect must
    // see the looked-up picture first.
    const bool effect = effectApplies();
    auto lookup = lookupStage(lutImageForFilter, filterIntensity);
    if (effect) {
        if (lookup) picture = lookup->imageByFilteringImage(picture);
        picture = applyEffect(picture);
        lookup.reset();
    }
    Chain chain(picture);
    if (lookup) chain.attach(lookup);
    attachAdjustments(chain);
    auto overlaySource = attachOverlay(chain);
    if (overlaySource)
        picture = chain.run({overlaySource});
    else
        picture = chain.run();
    stillImageSource_ = chain.source;
    result.picture = applyFrame(picture);
    if (result.picture == subImage && result.picture) result.picture = result.picture->copy();
    return result;
}

}  // namespace velta
