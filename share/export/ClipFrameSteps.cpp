/*
 * Makes the pictures of a clip frame by frame: colour adjustments as a chain of filters, and the
 * clip drawn over its own blurred copy. Chains are costly enough to reuse, so PooledFilterChain
 * lends each caller one and takes it back once the picture is done. ClipOverBlurStep runs its blur
 * through such a pool and then draws both layers into a new frame.
 */
#include "share/export/ClipFrameSteps.h"

#include <algorithm>
#include <cmath>

#include "kit/LookupIntensityFilter.h"
#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/GaussianBlurFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/ResizeFilter.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SepiaFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"
#include "platform/media/FrameCompositor.h"

namespace velta {

using foundation::AffineTransform;

FilterChain ClipLook::chain() const {
    // The order matters, because each filter works on the result of the one before. Highlights and
    // shadow are separate steps, as are warmth and tint, with the other argument held fixed.
    std::vector<std::shared_ptr<imaging::Filter>> steps = {
        std::make_shared<imaging::BrightnessFilter>(brightness),
        std::make_shared<imaging::ContrastFilter>(contrast),
        std::make_shared<imaging::SharpenFilter>(sharpen),
        std::make_shared<imaging::HighlightShadowFilter>(0, highlights),
        std::make_shared<imaging::HighlightShadowFilter>(shadow, 1),
        std::make_shared<imaging::SaturationFilter>(saturation),
        std::make_shared<imaging::ExposureFilter>(exposure),
        std::make_shared<imaging::SepiaFilter>(sepia),
        std::make_shared<imaging::WhiteBalanceFilter>(warmth, 0),
        std::make_shared<imaging::WhiteBalanceFilter>(5000, tint),
    };
    for (size_t i = 0; i + 1 < steps.size(); ++i) steps[i]->addTarget(steps[i + 1]);
    FilterChain made{steps.front(), steps.back()};
    // The lookup goes last, over the adjusted colours. When no filter can be made from the image,
    // the chain ends at the tint step.
    if (auto filter = LookupIntensityFilter::initWithImage(lookup, intensity)) {
        steps.back()->addTarget(filter);
        made.last = filter;
    }
    return made;
}

// The borrowed chain belongs to this call alone until it is given back, so several frames can be
// processed at once.
graphics::ImagePtr PooledFilterChain::apply(const graphics::ImagePtr& picture) {
    if (!picture) return nullptr;
    FilterChain chain = borrow();
    if (!chain.first || !chain.last) return nullptr;
    auto source = imaging::PictureSource::make(picture);
    source->addTarget(chain.first, 0);
    // Has to be asked for before processImage, as it applies to the next frame to come through.
    chain.last->useNextFrameForImageCapture();
    source->processImage();
    auto result = chain.last->imageFromCurrentFramebuffer();
    // The chain is unhooked and its inputs cleared before it returns to the pool, so the next
    // borrower does not meet this picture.
    source->removeAllTargets();
    chain.first->clearInputs();
    giveBack(std::move(chain));
    // A neutral chain hands the picture itself on: the caller gets it as it is.
    return result;
}

// The lock covers only the look at the idle list. A new chain is made outside it, so other threads
// need not wait for that.
FilterChain PooledFilterChain::borrow() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            FilterChain chain = std::move(idle_.back());
            idle_.pop_back();
            return chain;
        }
    }
    return make_();
}

// The pool is not trimmed here: it grows to as many chains as were in use at once.
void PooledFilterChain::giveBack(FilterChain chain) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(chain));
}

int BackdropBlur::shrinkFor(double radius) {
    return std::clamp(static_cast<int>(std::max(0.0, radius) * kSpacing / kPixelsPerShrink), 1, kMaxShrink);
}

// Blurs a smaller copy with a radius reduced by the same factor, which looks alike for less work.
// With a shrink of 4, a radius of 12 on 1920 x 1080 becomes 3 on 480 x 270.
FilterChain BackdropBlur::chain(double radius, int width, int height) {
    radius = std::max(0.0, radius);
    const int shrink = shrinkFor(radius);
    auto blur = std::make_shared<imaging::GaussianBlurFilter>(radius / shrink, kSpacing);
    if (shrink == 1) return {blur, blur};
    auto resize = std::make_shared<imaging::ResizeFilter>(width / shrink, height / shrink);
    resize->addTarget(blur);
    return {resize, blur};
}

// The blur's values are captured by copy, since chains are made later, when a frame finds the pool
// empty.
ClipOverBlurStep::ClipOverBlurStep(double radius, foundation::Size natural, foundation::Size render,
                                   const AffineTransform& front, const AffineTransform& behind)
    : width_(static_cast<int>(std::lround(render.width))),
      height_(static_cast<int>(std::lround(render.height))),
      front_(front),
      behind_(behind),
      blur_([radius, natural] {
          return BackdropBlur::chain(radius, static_cast<int>(natural.width), static_cast<int>(natural.height));
      }) {}

graphics::ImagePtr ClipOverBlurStep::apply(const graphics::ImagePtr& picture) {
    if (!picture || width_ < 1 || height_ < 1) return nullptr;
    auto blurred = blur_.apply(picture);
    auto frame = graphics::Image::createForOverwrite(width_, height_);
    if (!blurred || !frame) return nullptr;
    // The copy may be smaller than the picture: stretched back to the
    // picture's pixels before it is placed as the picture would be.
    const AffineTransform grow = AffineTransform::scale(double(picture->pixelWidth()) / blurred->pixelWidth(),
                                                        double(picture->pixelHeight()) / blurred->pixelHeight());
    // Layers are given from back to front here, and black shows where neither reaches. The growth
    // is measured from real pixels because the shrunken size is rounded down: 1082 / 4 gives 270,
    // so the factor is 4.007, not 4.
    media::FrameCompositor::drawLayers(*frame, graphics::Color::black(), 1,
                                       {{blurred.get(), grow.concat(behind_), 1, std::nullopt},
                                        {picture.get(), front_, 1, std::nullopt}});
    return frame;
}

}  // namespace velta
