#pragma once
// What the video editor hands the share screen for a clip-list export.
// The editor fills one of these and calls applyTo(); the share screen then
// works on copies of the clips and of the transition list, so an export
// never changes the editor's own records.
//
//   clips                 the clips in play order
//   transitions           one type per gap between clips (VideoTransition)
//   transitionDuration    seconds of every transition
//   audioURL ...          the music, its offset in seconds and the two volumes
//   videoBackgroundColor  the canvas colour, or videoBackgroundPattern tiled
//   watermarkImage/Frame  the watermark and its rectangle in canvas points
//   arrayStickers         the canvas's layer views in stacking order
//   lutImageForFilter     the lookup picture (nil: no colour filter) and intensity
//   backgroundBlurRadius  the blur slider's value with the blurred background,
//                         otherwise NaN
//   textFieldMeme         the meme caption field, only while it is on the canvas
//   the ten adjustments   and isAdjustChanged (any differs from its default)
//   videoDisplaySize      the canvas in points
//   finalVideoResoultion  the render size, rounded to whole pixels here

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "model/VideoObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace velta {

class ShareViewController;

struct VideoEditorHandover {
    std::vector<std::shared_ptr<VideoObject>> clips;
    std::vector<int> transitions;
    double transitionDuration = 0;
    std::optional<std::filesystem::path> audioURL;
    double audioStartTime = 0;
    double videoVolume = 1;
    double userAddedMusicVolume = 1;
    graphics::Color videoBackgroundColor = graphics::Color::black();
    graphics::ImagePtr videoBackgroundPattern;
    graphics::ImagePtr watermarkImage;
    foundation::Rect watermarkFrame;
    std::vector<ui::ViewPtr> arrayStickers;
    graphics::ImagePtr lutImageForFilter;
    double filterIntensity = 1;
    double backgroundBlurRadius = std::nan("");
    std::shared_ptr<ui::TextField> textFieldMeme;
    double valueBrightness = 0, valueContrast = 1, valueSaturation = 1, valueExposure = 0, valueSepia = 0,
           valueWarmth = 5000, valueTint = 0, valueSharpen = 0, valueHighlights = 1, valueShadow = 0;
    bool isAdjustChanged = false;
    foundation::Size videoDisplaySize;
    foundation::Size finalVideoResoultion;
    graphics::ImagePtr videoThumbImage;

    // Whether any of the ten adjustments differs from its default.
    bool adjustmentsDifferFromDefaults() const;
    // Sets the share screen's clip-list inputs: copies of the clips and
    // of the transition list, the render size rounded to whole pixels.
    void applyTo(ShareViewController& share) const;
    // Read from JSON (the form is in VideoEditorHandoverJson.cpp); nothing,
    // with `error` set, when it does not fit.
    static std::optional<VideoEditorHandover> fromJson(const foundation::Json& json, std::string* error);
};

}  // namespace velta
