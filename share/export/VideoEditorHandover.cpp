/*
 * Passes the editor's state to the share screen as a clip-list export. applyTo clears the image,
 * tool and slideshow flags, replaces the clip list with copies and overwrites the remaining inputs
 * field by field, deriving the adjustment flag on the way.
 */
#include "share/export/VideoEditorHandover.h"

#include "share/ShareViewController.h"

namespace velta {

// Compares exactly, without tolerance. The neutral value is 1 for contrast, saturation and
// highlights, 5000 for warmth and 0 for the others.
bool VideoEditorHandover::adjustmentsDifferFromDefaults() const {
    return valueBrightness != 0 || valueContrast != 1 || valueSaturation != 1 || valueExposure != 0 ||
           valueSepia != 0 || valueWarmth != 5000 || valueTint != 0 || valueSharpen != 0 || valueHighlights != 1 ||
           valueShadow != 0;
}

void VideoEditorHandover::applyTo(ShareViewController& share) const {
    share.isImage = false;
    share.isTool = false;
    share.isSlideshow = false;
    share.arrayVideoURLs.clear();
    // Null entries are dropped, so the share screen's list may be shorter than clips.
    for (const auto& clip : clips)
        if (clip) share.arrayVideoURLs.push_back(clip->copy());
    share.arrayVideoTransitions = transitions;
    share.transitionDuration = transitionDuration;
    share.audioURL = audioURL;
    share.audioStartTime = audioStartTime;
    share.videoVolume = videoVolume;
    share.userAddedMusicVolume = userAddedMusicVolume;
    share.videoBackgroundColor = videoBackgroundColor;
    share.videoBackgroundPattern = videoBackgroundPattern;
    share.watermarkImage = watermarkImage;
    share.watermarkFrame = watermarkFrame;
    share.arrayStickers = arrayStickers;
    share.lutImageForFilter = lutImageForFilter;
    share.filterIntensity = filterIntensity;
    share.backgroundBlurRadius = backgroundBlurRadius;
    share.textFieldMeme = textFieldMeme;
    share.valueBrightness = valueBrightness;
    share.valueContrast = valueContrast;
    share.valueSaturation = valueSaturation;
    share.valueExposure = valueExposure;
    share.valueSepia = valueSepia;
    share.valueWarmth = valueWarmth;
    share.valueTint = valueTint;
    share.valueSharpen = valueSharpen;
    share.valueHighlights = valueHighlights;
    share.valueShadow = valueShadow;
    // A flag the editor set stays set even when the values are back at their defaults; an unset
    // flag is still raised by a differing value.
    share.isAdjustChanged = isAdjustChanged || adjustmentsDifferFromDefaults();
    share.videoDisplaySize = videoDisplaySize;
    // 1079.6 x 1920.4 becomes 1080 x 1920.
    share.finalVideoResoultion = {std::round(finalVideoResoultion.width), std::round(finalVideoResoultion.height)};
    share.videoThumbImage = videoThumbImage;
}

}  // namespace velta
