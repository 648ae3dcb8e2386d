/*
 * Makes the copies a splash screen paints with. The grey one is passed straight to PhotoEffects,
 * while blur and mosaic share one helper that sets a named filter's input and one number, turns
 * the result upright and gives it the half-canvas scale. A null result means the copy could not be
 * made, so callers have to check for it.
 */
#include "tools/effects/SplashPictures.h"

#include <string>

#include "kit/PhotoEffects.h"
#include "platform/imaging/NamedFilter.h"

namespace velta {

namespace {

graphics::ImagePtr filteredAtHalfCanvasScale(const graphics::ImagePtr& picture, const std::string& name,
                                             const std::string& key, double value) {
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) return nullptr;
    auto filter = imaging::NamedFilter::filterWithName(name);
    if (!filter) return nullptr;
    filter->setValue("inputImage", picture);
    filter->setValue(key, value);
    auto output = filter->outputImage();
    if (!output) return nullptr;
    // setScale below changes the image object itself, so a filter that hands back its input gets a
    // copy; otherwise the caller's picture would change scale.
    if (output == picture) output = picture->copy();
    auto upright = output->normalizedOrientation();
    if (!upright) return nullptr;
    // At scale 2 a result 1000 pixels wide measures 500 points.
    upright->setScale(SplashPictures::kHalfCanvasScale);
    return upright;
}

}  // namespace

graphics::ImagePtr SplashPictures::blackAndWhite(const graphics::ImagePtr& picture) {
    return PhotoEffects::imageBlackAndWhite(picture);
}

graphics::ImagePtr SplashPictures::blurred(const graphics::ImagePtr& picture, double strength) {
    return filteredAtHalfCanvasScale(picture, "CIGaussianBlur", "inputRadius", strength * kBlurRadiusPerStrength);
}

graphics::ImagePtr SplashPictures::pixellated(const graphics::ImagePtr& picture, double value) {
    return filteredAtHalfCanvasScale(picture, "CIPixellate", "inputScale", value * kMosaicCellPerValue);
}

}  // namespace velta
