/*
 * Turns a row number, a slider value and a picture into a new picture. apply() turns away unusable
 * pictures first; rows 1 to 6 are then composed here from drawing contexts, tints and lookups,
 * rows 7 to 11 go to ready-made imaging effects, and the rest fall to filterRow(). filterEffect()
 * is a static way into the same filterRow(), so a change to a filter there shows through both
 * entries. The only state is the resourcePicture callback, which has to be set before rows 4 to 6
 * can find their pictures.
 */
#include "kit/PhotoEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kit/LookupIntensityFilter.h"
#include "platform/graphics/Context.h"
#include "platform/imaging/CharacterArtConverter.h"
#include "platform/imaging/ColorControlsEffect.h"
#include "platform/imaging/ComicEffect.h"
#include "platform/imaging/CrystallizeEffect.h"
#include "platform/imaging/EmbossFilter.h"
#include "platform/imaging/FaceDetector.h"
#include "platform/imaging/InvertFilter.h"
#include "platform/imaging/KuwaharaFilter.h"
#include "platform/imaging/LineOverlayEffect.h"
#include "platform/imaging/LuminanceThresholdFilter.h"
#include "platform/imaging/PixellateEffect.h"
#include "platform/imaging/RGBDilationFilter.h"
#include "platform/imaging/SketchFilter.h"
#include "platform/imaging/SmoothToonFilter.h"
#include "platform/imaging/StillFilter.h"
#include "platform/imaging/ToonFilter.h"

namespace velta {

namespace {

// The result may be null, so callers test it before drawing.
std::unique_ptr<graphics::Context> contextOf(foundation::Size size, double scale) {
    return graphics::Context::create(size, scale);
}

// In points, to match drawing coordinates: a picture 200 pixels wide at scale 2 gives a width of
// 100.
foundation::Rect whole(const graphics::Image& picture) {
    return {0, 0, picture.size().width, picture.size().height};
}

}  // namespace

// Static and null-tolerant; eyeBandEffect() and waterDrops() use it as their first layer and test
// its result.
graphics::ImagePtr PhotoEffects::imageBlackAndWhite(const graphics::ImagePtr& picture) {
    if (!picture) return nullptr;
    imaging::ColorControlsEffect controls;
    controls.saturation = 0;
    return controls.apply(*picture);
}

// The colour goes down first and the picture is multiplied over it. Inside `rect` each channel
// becomes colour times picture, so red (1, 0, 0) over mid grey (0.5, 0.5, 0.5) gives (0.5, 0, 0).
// Outside `rect` the context is still empty, so there is nothing to multiply with and the picture
// lands as it is. The fill has to come before the blend mode changes.
graphics::ImagePtr PhotoEffects::addLayerTo(const graphics::ImagePtr& picture, graphics::Color color,
                                            foundation::Rect rect) {
    if (!picture) return nullptr;
    auto context = contextOf(picture->size(), picture->scale());
    if (!context) return nullptr;
    context->setFillColor(color);
    context->fillRect(rect);
    context->setBlendMode(graphics::BlendMode::Multiply);
    context->drawImage(*picture, whole(*picture));
    return context->makeImage();
}

// Pads the eye line by a tenth of the face height on both sides. With eyes at 200 and 210 and a
// face 100 high, y is 190 and the height is min(220, 30) = 30, so the band ends at 220.
foundation::Rect PhotoEffects::eyeBand(double width, foundation::Rect face, bool hasLeftEye, double leftEyeY,
                                       bool hasRightEye, double rightEyeY) {
    double top = 0, bottom = 0;
    if (hasLeftEye && hasRightEye) {
        top = std::min(leftEyeY, rightEyeY);
        bottom = std::max(leftEyeY, rightEyeY);
    } else if (hasLeftEye) {
        top = bottom = leftEyeY;
    } else if (hasRightEye) {
        bottom = rightEyeY;
    }
    const double fh = face.size.height;
    const double y = std::max(top - fh / 10, 0.0);
    // The first term matters when y was clamped to 0: with eyes at 5 and 15 and a face 100 high,
    // min(25, 30) = 25 still ends the band a tenth below the lower eye, where 30 would overshoot.
    const double height = std::min(bottom + fh / 10, bottom - top + fh / 5);
    return {0, y, width, height};
}

// The null test on the grey copy also covers a null `picture`, which is dereferenced only after
// it. Faces are looked for in the coloured original, and the band is laid on the grey copy.
graphics::ImagePtr PhotoEffects::eyeBandEffect(const graphics::ImagePtr& picture) const {
    auto grey = imageBlackAndWhite(picture);
    if (!grey) return nullptr;
    imaging::FaceDetector detector;
    auto faces = detector.detect(*picture);
    if (faces.empty()) return grey;
    const auto& face = faces.front();
    auto band = eyeBand(picture->size().width, face.bounds, face.hasLeftEyePosition, face.leftEyePosition.y,
                        face.hasRightEyePosition, face.rightEyePosition.y);
    return addLayerTo(grey, graphics::Color::rgba(1, 0, 0, 1), band);
}

// Relies on apply() having refused a null picture. The canvas has scale 1, so it measures 2w x 2h
// pixels whatever the source's scale.
graphics::ImagePtr PhotoEffects::fourColourGrid(const graphics::ImagePtr& picture) const {
    const double w = picture->size().width, h = picture->size().height;
    auto context = contextOf({2 * w, 2 * h}, 1.0);
    if (!context) return nullptr;
    const graphics::Color colours[4] = {graphics::Color::rgba(1, 0, 0), graphics::Color::rgba(0, 1, 0),
                                        graphics::Color::rgba(1, 1, 0), graphics::Color::rgba(0, 0, 1)};
    for (int i = 0; i < 4; ++i) {
        auto tinted = addLayerTo(picture, colours[i], whole(*picture));
        // i % 2 is the column and i / 2 the row: yellow, i = 2, goes to (0, h). A tint that fails
        // leaves its cell empty rather than losing the whole grid.
        if (tinted) context->drawImage(*tinted, {(i % 2) * w, (i / 2) * h, w, h});
    }
    return context->makeImage();
}

// Both tints are stretched to w + 20 but start 20 points apart, so the fringe is the same width
// everywhere. With w = 100, a detail at x = 50 lands at 40 in the red copy and at 60 in the green
// one. The canvas keeps the picture's scale, unlike the grids.
graphics::ImagePtr PhotoEffects::colourShift(const graphics::ImagePtr& picture) const {
    const double w = picture->size().width, h = picture->size().height;
    auto red = addLayerTo(picture, graphics::Color::rgba(1, 0, 0), whole(*picture));
    auto green = addLayerTo(picture, graphics::Color::rgba(0, 1, 0), whole(*picture));
    auto context = contextOf({w, h}, picture->scale());
    if (!context || !red || !green) return nullptr;
    context->drawImage(*red, {-20, 0, w + 20, h});
    // Red holds no green and green holds no red, so the difference simply keeps both channels: (r,
    // 0, 0) and (0, g, 0) give (r, g, 0).
    context->setBlendMode(graphics::BlendMode::Difference);
    context->drawImage(*green, {0, 0, w + 20, h});
    // Back to normal blending before the picture goes on top; otherwise it would be subtracted
    // from the fringes instead of veiling them at 70 percent.
    context->setBlendMode(graphics::BlendMode::Normal);
    context->setAlpha(0.7);
    context->drawImage(*picture, whole(*picture));
    return context->makeImage();
}

// Never gives null for a non-null picture: an unset callback, a lookup that can't be made and a
// failed filter all fall back to `picture`. fourLookGrid() and splitLook() dereference the result
// without a test because of this. The callback is tested first since calling an empty
// std::function throws.
graphics::ImagePtr PhotoEffects::throughLook(const graphics::ImagePtr& picture, const std::string& table) const {
    auto lookupImage = resourcePicture ? resourcePicture(table) : nullptr;
    auto lookup = LookupIntensityFilter::initWithImage(lookupImage, 1.0);
    if (!lookup) return picture;
    auto result = lookup->imageByFilteringImage(picture);
    return result ? result : picture;
}

graphics::ImagePtr PhotoEffects::fourLookGrid(const graphics::ImagePtr& picture) const {
    const double w = picture->size().width, h = picture->size().height;
    auto context = contextOf({2 * w, 2 * h}, 1.0);
    if (!context) return nullptr;
    for (int i = 0; i < 4; ++i) {
        // Table names count from 1 while cells count from 0, so i = 3 loads "LUTSet1-4" into the
        // bottom right cell.
        auto look = throughLook(picture, "LUTSet1-" + std::to_string(i + 1));
        context->drawImage(*look, {(i % 2) * w, (i / 2) * h, w, h});
    }
    return context->makeImage();
}

// Uses the first look as the backdrop and lays the two halves of the second over its sides. For a
// 100 x 100 picture at scale 1, the left half sits at -25 to 25 and the right half at 75 to 125,
// so the canvas edges clip each to 25 points and the middle 50 show the first look.
graphics::ImagePtr PhotoEffects::splitLook(const graphics::ImagePtr& picture) const {
    const double w = picture->size().width, h = picture->size().height;
    auto a = throughLook(picture, "LUTSet2-1");
    auto b = throughLook(picture, "LUTSet2-2");
    auto context = contextOf({w, h}, 1.0);
    if (!context) return nullptr;
    context->drawImage(*a, {0, 0, w, h});
    const int bw = b->pixelWidth(), bh = b->pixelHeight();
    const double half = bw / 2;
    auto cut = [&](int x0, int width) -> graphics::ImagePtr {
        auto part = graphics::Image::create(width, bh);
        if (!part) return nullptr;
        // Copies `width` pixels of each row from column x0; the caller must keep x0 + width within
        // the row.
        for (int y = 0; y < bh; ++y) std::copy_n(b->row(y) + x0, width, part->row(y));
        // The rows were written directly, so the image has to be told before it is drawn.
        part->markDirty();
        return part;
    };
    auto left = cut(0, bw / 2);
    // Takes the remainder rather than bw / 2, so an odd width loses no column: 101 splits into 50
    // and 51.
    auto right = cut(bw / 2, bw - bw / 2);
    if (left) context->drawImage(*left, {-(left->pixelWidth() / 2.0), 0, half, static_cast<double>(bh)});
    if (right)
        context->drawImage(*right, {0.75 * w, 0, static_cast<double>(right->pixelWidth()), static_cast<double>(bh)});
    return context->makeImage();
}

// The drops are stretched to the picture's size, whatever their own proportions. Darken keeps the
// lower value of each channel: grey 0.6 under a drop of 0.8 stays 0.6, under 0.3 it becomes 0.3.
graphics::ImagePtr PhotoEffects::waterDrops(const graphics::ImagePtr& picture) const {
    const double w = picture->size().width, h = picture->size().height;
    auto grey = imageBlackAndWhite(picture);
    auto context = contextOf({w, h}, 1.0);
    if (!context || !grey) return nullptr;
    context->drawImage(*grey, {0, 0, w, h});
    if (auto drops = resourcePicture ? resourcePicture("WaterdropsImage") : nullptr) {
        context->setBlendMode(graphics::BlendMode::Darken);
        context->drawImage(*drops, {0, 0, w, h});
    }
    return context->makeImage();
}

// The category is compared by content and is case-sensitive; 0 and 9 are both outside the range.
bool PhotoEffects::isFilterEffect(const std::string& category, int effect) {
    return category == kCategory && effect >= 1 && effect <= kFilterEffectCount;
}

graphics::ImagePtr PhotoEffects::filterEffect(const std::string& category, int effect, double v,
                                              const graphics::ImagePtr& picture) {
    if (!picture || !isFilterEffect(category, effect)) return picture;
    // Effect 3 becomes row 12 + 3 - 1 = 14, the colour invert. A filter that yields nothing gives
    // back the picture, whereas apply() would return null for it.
    auto out = filterRow(kFirstFilterEffectRow + effect - 1, v, picture);
    return out ? out : picture;
}

// Maps the slider to each filter's own parameter. At v = 0.5 emboss gets 2.5, the threshold 0.75,
// the dilation radius 4 and the smooth toon blur 3.5; rows 14 and 19 ignore v. Nothing clamps v
// here, so the caller sets its range.
graphics::ImagePtr PhotoEffects::filterRow(int row, double v, const graphics::ImagePtr& picture) {
    std::shared_ptr<imaging::Filter> filter;
    switch (row) {
        case 12: filter = std::make_shared<imaging::SketchFilter>(v); break;
        case 13: filter = std::make_shared<imaging::EmbossFilter>(5 * v); break;
        case 14: filter = std::make_shared<imaging::InvertFilter>(); break;
        case 15: filter = std::make_shared<imaging::LuminanceThresholdFilter>(0.5 + 0.5 * v); break;
        case 16: filter = std::make_shared<imaging::RGBDilationFilter>(static_cast<int>(4 * v + 2)); break;
        // The cast drops the fraction: v = 0.5 gives 5.5 and so a radius of 5.
        case 17: filter = std::make_shared<imaging::KuwaharaFilter>(static_cast<int>(5 * v + 3)); break;
        case 18: filter = std::make_shared<imaging::SmoothToonFilter>(5 * v + 1); break;
        case 19: filter = std::make_shared<imaging::ToonFilter>(); break;
        default: return nullptr;
    }
    return imaging::filterStill(filter, picture);
}

graphics::ImagePtr PhotoEffects::apply(int row, double v, const graphics::ImagePtr& picture) const {
    // The one guard for the private effects, several of which read picture->size() straight away.
    // Keep it ahead of the switch.
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) return nullptr;
    switch (row) {
        case 1: return eyeBandEffect(picture);
        case 2: return fourColourGrid(picture);
        case 3: return colourShift(picture);
        case 4: return fourLookGrid(picture);
        case 5: return splitLook(picture);
        case 6: return waterDrops(picture);
        case 7: return imaging::ComicEffect().apply(*picture);
        case 8: return imaging::CharacterArtConverter().convert(*picture);
        case 9: return imaging::CrystallizeEffect().apply(*picture);
        case 10: {
            imaging::PixellateEffect hexagons(imaging::PixellateEffect::Shape::Hexagon);
            hexagons.scale = 30;
            return hexagons.apply(*picture);
        }
        case 11: return imaging::LineOverlayEffect().apply(*picture);
        // Rows 12 to 19 are the only ones that use v. Row 0, negative rows and rows past 19 also
        // come here and get null from filterRow().
        default: return filterRow(row, v, picture);
    }
}

}  // namespace velta
