/*
 * Builds the selfie camera's filter stages and runs them in two ways: connected live between a
 * source and a view, or once over a still picture. makeStages serves both paths, so a capture gets
 * the same treatment as the preview. The stored settings link the two: connect saves them, the
 * intensity setters update them along with the live filters, and filterFullSize reads them.
 */
#include "input/SelfieFilterChain.h"

#include <algorithm>

#include "input/SelfiePreviewScaleFilter.h"
#include "platform/imaging/BeautifySkinFilter.h"
#include "platform/imaging/LookupFilter.h"
#include "platform/imaging/SelectiveBlurFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/StillFilter.h"
#include "platform/imaging/VignetteFilter.h"

namespace velta {

namespace {

// The index is the step and the last value is the step that follows, so the table forms the ring
// 0, 1, 2, 3, 0.
constexpr VignetteStep kVignette[4] = {{1.1, 1.1, 1}, {0.5, 0.7, 2}, {0.45, 0.65, 3}, {0.4, 0.6, 0}};
constexpr double kFocus[4] = {1.0, 0.53125, 0.46875, 0.375};

SelfieFilterChain::BeautyStageMaker& beautyMaker() {
    // A local static is created on first use, so the maker is ready even if it is needed during
    // static initialization.
    static SelfieFilterChain::BeautyStageMaker maker = SelfieFilterChain::makeBeautyStage;
    return maker;
}

// Keeps table lookups in range: -1 becomes 0 and 7 becomes 3.
long clampStep(long step) { return std::clamp(step, 0L, 3L); }

}  // namespace

VignetteStep SelfieFilterChain::vignetteStep(long step) { return kVignette[clampStep(step)]; }

double SelfieFilterChain::focusRadius(long step) { return kFocus[clampStep(step)]; }

SelfieFilterChain::BeautyStage SelfieFilterChain::makeBeautyStage(double intensity) {
    auto filter = imaging::BeautifySkinFilter::initWithIntensity(intensity);
    // The link owns the filter and the closure only watches it, so a kept copy of the closure does
    // nothing once the stage is gone.
    std::weak_ptr<imaging::BeautifySkinFilter> weak = filter;
    return {{filter, filter}, [weak](double value) {
                if (auto live = weak.lock()) live->changeIntensityTo(value);
            }};
}

void SelfieFilterChain::setBeautyStageMaker(BeautyStageMaker maker) { beautyMaker() = std::move(maker); }

bool SelfieFilterChain::hasBeautyStage() { return static_cast<bool>(beautyMaker()); }

SelfieFilterChain::Stages SelfieFilterChain::makeStages(const SelfieChainSettings& settings) {
    Stages out;
    auto blur = std::make_shared<imaging::SelectiveBlurFilter>();
    blur->setExcludeCircleRadius(focusRadius(settings.focusStep));
    if (clampStep(settings.focusStep) == 0) blur->setBlurRadiusInPixels(0);
    auto vignette = std::make_shared<imaging::VignetteFilter>();
    auto step = vignetteStep(settings.vignetteStep);
    vignette->setColor(graphics::Color::black());
    vignette->setStart(step.start);
    vignette->setEnd(step.end);
    vignette->setAlpha(clampStep(settings.vignetteStep) == 0 ? 0 : kVignetteAlpha);
    auto sharpen = std::make_shared<imaging::SharpenFilter>(kSharpness);
    out.links = {{blur, blur}, {vignette, vignette}, {sharpen, sharpen}};
    if (auto& maker = beautyMaker()) {
        out.beauty = maker(settings.beautyIntensity);
        // A maker may return a stage without both ends; it is left out, since the connecting loop
        // below dereferences every output.
        if (out.beauty.link.input && out.beauty.link.output) out.links.push_back(out.beauty.link);
    }
    if (settings.lookupImage) {
        auto lookup = std::make_shared<imaging::LookupFilter>(std::clamp(settings.lookupIntensity, 0.0, 1.0));
        out.lookupSource = imaging::PictureSource::make(settings.lookupImage);
        // Input 1 takes the lookup picture and input 0 the frames. The target must be added before
        // processImage, which sends the picture on.
        out.lookupSource->addTarget(lookup, 1);
        out.lookupSource->processImage();
        out.lookup = lookup;
        out.links.push_back({lookup, lookup});
    }
    // Joins each stage to the next: three links give two connections, and the last output stays
    // free for the caller.
    for (size_t i = 0; i + 1 < out.links.size(); ++i) out.links[i].output->addTarget(out.links[i + 1].input, 0);
    return out;
}

void SelfieFilterChain::connect(const std::shared_ptr<imaging::Output>& source,
                                const std::shared_ptr<imaging::Input>& view, const SelfieChainSettings& settings) {
    // Must run before the members are overwritten, while the old source and stages can still be
    // unhooked.
    disconnect();
    settings_ = settings;
    source_ = source;
    stages_ = makeStages(settings);
    scale_ = std::make_shared<SelfiePreviewScaleFilter>(kPreviewSide);
    scale_->addTarget(stages_.first(), 0);
    if (view) stages_.last()->addTarget(view);
    // The source is attached last, so no frame enters a chain that is still being put together.
    if (source_) source_->addTarget(scale_);
}

void SelfieFilterChain::disconnect() {
    if (source_ && scale_) source_->removeTarget(scale_);
    if (scale_) scale_->removeAllTargets();
    for (auto& link : stages_.links) link.output->removeAllTargets();
    if (stages_.lookupSource) stages_.lookupSource->removeAllTargets();
    stages_ = {};
    scale_.reset();
    source_.reset();
}

void SelfieFilterChain::setLookupIntensity(double value) {
    // Stored even when no lookup stage exists, so a later capture still reads the latest value.
    settings_.lookupIntensity = std::clamp(value, 0.0, 1.0);
    if (auto lookup = std::dynamic_pointer_cast<imaging::LookupFilter>(stages_.lookup))
        lookup->setIntensity(settings_.lookupIntensity);
}

void SelfieFilterChain::setBeautyIntensity(double value) {
    settings_.beautyIntensity = std::clamp(value, 0.0, 1.0);
    if (stages_.beauty.changeIntensityTo) stages_.beauty.changeIntensityTo(settings_.beautyIntensity);
}

graphics::ImagePtr SelfieFilterChain::filterFullSize(const graphics::ImagePtr& frame) const {
    if (!frame) return nullptr;
    // Fresh stages keep the still picture from disturbing the filters that the live preview is
    // using.
    auto stages = makeStages(settings_);
    auto result = imaging::filterStillThrough(stages.first(), *stages.last(), frame);
    for (auto& link : stages.links) link.output->removeAllTargets();
    return result;
}

}  // namespace velta
