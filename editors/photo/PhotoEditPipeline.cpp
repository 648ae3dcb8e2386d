/*
 * Turns the photo and the editor's current choices into the finished picture. A whole run takes an
 * upright working copy, applies an effect if one is chosen, sends the picture through the kept
 * filter chain and lays the frame on last. The single steps use a chain of their own for each
 * call, so they leave the kept chain's saved recipe alone. The focus blur and the last framed
 * picture are also carried over between calls.
 */
#include "editors/photo/PhotoEditPipeline.h"

#include <cstdio>

#include "app/AppPictures.h"
#include "editors/photo/PhotoFrame.h"
#include "kit/PhotoEffects.h"
#include "platform/foundation/Log.h"

namespace velta {

namespace {

const char* const kEffectCategory = "EFFECT";

// The picture as an upright bitmap at scale 1 (the pipeline's working form).
graphics::ImagePtr workingPicture(const graphics::ImagePtr& subImage) {
    if (!subImage || subImage->pixelWidth() <= 0 || subImage->pixelHeight() <= 0) return subImage;
    // The chain never writes into its input, so an upright copy is read as it is.
    auto upright = subImage->normalizedOrientation();
    return upright ? upright : subImage;
}

}  // namespace

PhotoEditPipeline::PhotoEditPipeline()
    : resourcePicture([](const std::string& name) { return AppPictures::named(name, 2.0); }),
      chain_(std::make_unique<PhotoEditChain>()) {}

PhotoEditPipeline::~PhotoEditPipeline() = default;

// Row 0 of the effect category means no effect.
bool PhotoEditPipeline::effectApplies() const {
    return selectedFilterCategory == kEffectCategory && selectedFilterRow >= 1;
}

bool PhotoEditPipeline::showsCompareButton() const {
    if (lutImageForFilter || adjustments.differsFrom(defaults) || selectedIndexFrame >= 1 || lutImageForOverlay)
        return true;
    return selectedFilterCategory == kEffectCategory && selectedFilterRow != 0;
}

// The filter is made on first need and then kept, so the chain sees the same pointer on each run
// and need not rebuild for it. The aspect ratio is height over width, read at that moment: 3000 x
// 2000 gives about 0.67, and a size with a zero side gives 1.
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
    // The remainder keeps the sign of the type in C++, so a negative one is moved up into the
    // table: 18 gives row 2, and -1 gives row 15.
    long row = overlayType % 16;
    if (row < 0) row += 16;
    return modes[row];
}

// ---- The steps alone.

PhotoEditChain::Settings PhotoEditPipeline::chainSettings(bool lookup, bool adjust, bool overlay) {
    // A step that is not asked for keeps its default, a null picture or a false flag, which the
    // chain reads as leaving the step out.
    PhotoEditChain::Settings settings;
    if (lookup) {
        settings.lookupTable = lutImageForFilter;
        settings.intensity = filterIntensity;
    }
    if (adjust) {
        settings.adjust = true;
        settings.adjustments = adjustments;
        settings.defaults = defaults;
        // The blur is created only when the focus value has moved, so a photo without focus never
        // makes one.
        if (adjustments.valueSelectiveBlur != defaults.valueSelectiveBlur) settings.focus = focusFilter();
    }
    if (overlay) {
        settings.overlay = lutImageForOverlay;
        settings.blendMode = blendModeForOverlayType(overlayType);
    }
    return settings;
}

graphics::ImagePtr PhotoEditPipeline::applyLookup(const graphics::ImagePtr& picture) {
    return PhotoEditChain().run(picture, chainSettings(true, false, false));
}

graphics::ImagePtr PhotoEditPipeline::applyAdjustments(const graphics::ImagePtr& picture) {
    return PhotoEditChain().run(picture, chainSettings(false, true, false));
}

graphics::ImagePtr PhotoEditPipeline::applyOverlay(const graphics::ImagePtr& picture) {
    return PhotoEditChain().run(picture, chainSettings(false, false, true));
}

// The effect takes its strength from filterIntensity, the same value the lookup uses. If it yields
// no picture, the input is returned, so the result can be the very object passed in.
graphics::ImagePtr PhotoEditPipeline::applyEffect(const graphics::ImagePtr& picture) const {
    if (!picture || !effectApplies()) return picture;
    PhotoEffects effects;
    effects.resourcePicture = resourcePicture;
    auto result = effects.apply(static_cast<int>(selectedFilterRow), filterIntensity, picture);
    return result ? result : picture;
}

graphics::ImagePtr PhotoEditPipeline::applyFrame(const graphics::ImagePtr& picture) const {
    if (!picture || selectedIndexFrame < 1) return picture;
    // Frame 3 asks for "Frame_3". The prefix, the 19 digits of the largest 64-bit number and the
    // end mark need 26 bytes, so 32 are enough.
    char name[32];
    std::snprintf(name, sizeof name, "Frame_%ld", selectedIndexFrame);
    auto frame = resourcePicture ? resourcePicture(name) : nullptr;
    if (!frame || frame->pixelWidth() <= 0 || frame->pixelHeight() <= 0) {
        foundation::logf("PhotoEditPipeline: no frame picture %s, the photo is shown without a frame", name);
        return picture;
    }
    // The last framed picture is handed over and the new one takes its place for the next call.
    // The caller receives the same object that stays in framedCanvas_.
    auto framed = PhotoFrame::framed(*picture, *frame, mainImagePixelSize, std::move(framedCanvas_));
    framedCanvas_ = framed;
    return framed ? framed : picture;
}

// ---- A whole run.

PhotoEditPipeline::Result PhotoEditPipeline::universalImageEdit() {
    Result result;
    result.showsCompareButton = showsCompareButton();
    auto picture = workingPicture(subImage);
    // Without a picture the result still carries the compare button state.
    if (!picture) return result;
    // The lookup runs in the chain unless an effect must see the looked-up
    // picture first (choosing an effect clears the lookup, so that is rare).
    const bool effect = effectApplies();
    if (effect) {
        auto looked = applyLookup(picture);  // a new picture: its scale is ours to set
        if (looked) looked->setScale(1);
        picture = applyEffect(looked);
    }
    // The lookup is left out here when an effect ran, since it was already applied before the
    // effect and would otherwise count twice.
    picture = chain_->run(picture, chainSettings(!effect, true, true));
    // The chain returns a picture of its own, so setting the scale does not touch subImage.
    if (picture) picture->setScale(1);
    // The frame comes last, so adjustments and the overlay do not alter it.
    result.picture = applyFrame(picture);
    return result;
}

}  // namespace velta
