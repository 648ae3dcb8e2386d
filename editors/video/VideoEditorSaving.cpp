// Leaving the video editor: "Save" hands the project to the share screen,
// which renders the movie; the back prompt's "Save Project" writes a draft
// of type 1 and leaves, "Discard" leaves.
//
// The editor keeps the record each draft write returns, so a second save
// replaces that draft instead of adding another. A write that fails shows
// a toast and keeps the editor open.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/AppDelegate.h"
#include "editors/video/VideoCanvasRatio.h"
#include "editors/video/VideoEditorViewController.h"
#include "kit/BottomAlertViewController.h"
#include "kit/FeaturedLabel.h"
#include "kit/StickerView.h"
#include "model/DraftArchive.h"
#include "model/VideoEditor.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "share/ShareViewController.h"

namespace velta {

namespace fs = std::filesystem;

// Rounds the chosen output size and accepts it only when both sides are finite and at least 2. The
// comparisons are written as !(x >= 2) so that NaN fails as well, since a plain x < 2 would let it
// through; infinity passes them and is caught by isfinite. A width of 1 gives nullopt, which
// saveClick turns into a toast.
std::optional<foundation::Size> VideoEditorViewController::handedOverResolution() const {
    auto size = VideoCanvasRatio::roundedOutput(finalVideoResoultion);
    if (!(size.width >= 2) || !(size.height >= 2) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return std::nullopt;
    return size;
}

// The canvas as the movie shows it: without the play button, and without
// the watermark button's label while no watermark is chosen.
graphics::ImagePtr VideoEditorViewController::getVideoThumb() {
    btnPlayPause->setHidden(true);
    // The absence of a picture for the normal state is the sign that no watermark is chosen.
    // fillShareScreen hands over that same picture, so the thumbnail and the share screen go by
    // one source.
    bool noWatermark = !btnWaterMark->imageForState(ui::StateNormal);
    if (noWatermark) btnWaterMark->setHidden(true);
    // The snapshot is taken of the live view at the device scale, so the hiding above must come
    // before it and the showing after it.
    auto picture = ui::snapshot(*viewMain, foundation::Device::current().scale);
    btnWaterMark->setHidden(false);
    btnPlayPause->setHidden(false);
    return picture;
}

// ---- Save

void VideoEditorViewController::saveClick() {
    auto app = AppDelegate::shared();
    app->haptikFeedback();
    // Text labels and stickers share the one list arrayStickers, so each kind is found by a
    // dynamic cast on its elements.
    auto has = [this](auto isKind) { return std::any_of(arrayStickers.begin(), arrayStickers.end(), isKind); };
    if (has([](const ui::ViewPtr& l) { return bool(std::dynamic_pointer_cast<FeaturedLabel>(l)); }))
        app->logEvent("Video Created With Text");
    if (has([](const ui::ViewPtr& l) { return bool(std::dynamic_pointer_cast<StickerView>(l)); }))
        app->logEvent("Video Created With Sticker");
    // Blur is tested before the pattern here, in fillShareScreen and in fillDraft. Keep the three
    // in step: with both set, blur wins in each of them.
    if (isBlurBackgroundSelected) app->logEvent("Video Created With Blur Background");
    else if (patternImage) app->logEvent("Video Created With Textured Background");
    else app->logEvent("Video Created With Color Background");
    // Item 0 of a filter section counts as no filter; fillDraft uses the same test before it
    // stores a LUT path.
    if (indexPathSelectedFilter.item > 0) app->logEvent("Video Created With Filter");
    // The layers are handed over, and drawn, without their handles.
    closeLayerSelection();
    pauseVideo();
    // Takes the strip back to the start before the thumbnail is drawn. The scroll is made by code,
    // so scrollViewDidScroll is called by hand with the user-scrolling flag up, and the flag is
    // lowered once the strip has stopped. At offset 0 there is nothing to do.
    if (collectionVwSeekBar->contentOffset().x != 0) {
        isSeekBarScrollingByUser = true;
        scrollSeekStripTo(0);
        scrollViewDidScroll(*collectionVwSeekBar);
        collectionVwSeekBar->stopScrolling();
        isSeekBarScrollingByUser = false;
    }
    // This check must stay ahead of fillShareScreen, which dereferences the resolution without
    // testing it.
    auto resolution = handedOverResolution();
    if (!resolution || arrayVideoURLs.empty()) return ui::Toast::show(kEmptyOutputText);
    auto thumb = getVideoThumb();
    // The cast gives null both when the factory returns nothing and when it returns a screen of
    // another type.
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    if (!share) return ui::Toast::show("The share screen is not available.");
    // The fields are filled before the push, so the share screen has its input by the time it is
    // shown.
    fillShareScreen(*share, thumb);
    if (auto* nav = navigationController()) nav->pushViewController(share, true);
}

// Copies the editor's state field by field into the share screen. It needs a valid
// handedOverResolution and at least one clip, both checked by saveClick. An absent choice travels
// as null, or as NaN for the blur radius.
void VideoEditorViewController::fillShareScreen(ShareViewController& share, const graphics::ImagePtr& thumb) {
    share.videoThumbImage = thumb;
    // The canvas size in points. Set against finalVideoResoultion it gives the scale from layer
    // positions to output pixels: a canvas 360 wide for an output 1080 wide means a factor of 3.
    share.videoDisplaySize = viewMain->bounds().size;
    share.finalVideoResoultion = *handedOverResolution();
    share.arrayVideoURLs.clear();
    // Clips go over through copy(), unlike in fillDraft, which gives the draft the editor's own
    // list entries.
    for (const auto& clip : arrayVideoURLs) share.arrayVideoURLs.push_back(clip->copy());
    share.arrayVideoTransitions.assign(arrayVideoTransition.begin(), arrayVideoTransition.end());
    share.transitionDuration = sliderAnimationDuration->value();
    share.audioURL = music->audioURL;
    share.audioStartTime = music->sliderMusic->value();
    share.videoVolume = music->sliderVideoMusicVolume->value();
    share.userAddedMusicVolume = music->sliderUserMusicVolume->value();
    share.videoBackgroundColor = viewMain->backgroundColor();
    share.videoBackgroundPattern = isBlurBackgroundSelected ? nullptr : patternTile();
    // NaN marks blur as off, which leaves 0 usable as a real radius. Test it with std::isnan,
    // because NaN compares unequal even to itself.
    share.backgroundBlurRadius = isBlurBackgroundSelected ? sliderBackgroundBlur->value() : std::nan("");
    share.lutImageForFilter = isFilterApplied ? lutImageForFilter : nullptr;
    share.filterIntensity = sliderFilterIntensity->value();
    share.valueBrightness = adjustValues.valueBrightness;
    share.valueContrast = adjustValues.valueContrast;
    share.valueSharpen = adjustValues.valueSharpen;
    share.valueHighlights = adjustValues.valueHighlights;
    share.valueShadow = adjustValues.valueShadow;
    share.valueSaturation = adjustValues.valueSaturation;
    share.valueExposure = adjustValues.valueExposure;
    share.valueSepia = adjustValues.valueSepia;
    share.valueWarmth = adjustValues.valueWarmth;
    share.valueTint = adjustValues.valueTint;
    share.isAdjustChanged = isAdjustChanged();
    // The list is copied but the views in it are shared pointers, so both screens hold the same
    // layer objects.
    share.arrayStickers = arrayStickers;
    share.textFieldMeme = isMemeShown() ? textFieldMeme : nullptr;
    // The watermark button's picture (none while no watermark is chosen)
    // and its place on the canvas.
    share.watermarkImage = btnWaterMark->imageForState(ui::StateNormal);
    share.watermarkFrame = btnWaterMark->frame();
}

// ---- Back

void VideoEditorViewController::backClick() {
    AppDelegate::shared()->haptikFeedback();
    // The action blocks hold the editor weakly, so an alert that outlives the editor neither keeps
    // it alive nor calls into a dead one.
    std::weak_ptr<VideoEditorViewController> weak = self();
    auto saveProject = std::make_shared<BottomAction>();
    saveProject->strTitle = "Save Project";
    saveProject->myBlock = [weak](const std::string&) {
        auto me = weak.lock();
        if (!me) return;
        ui::ProgressHUD::show("Saving Project..", true);
        me->pauseVideo();
        // The write is put off with later() so that this block returns first and the progress
        // message can be drawn; saveCurrentState takes the message down again.
        me->later(kDraftWriteDelay, [](VideoEditorViewController& editor) { editor.saveCurrentState(); });
    };
    auto discard = std::make_shared<BottomAction>();
    discard->strTitle = "Discard";
    discard->myBlock = [weak](const std::string&) {
        auto me = weak.lock();
        if (!me) return;
        me->pauseVideo();
        if (auto* nav = me->navigationController()) nav->popToRootViewController(true);
    };
    BottomAlertViewController::showAlertWithButtons({saveProject, discard}, kBackTitle, kBackSubtitle, self());
}

// ---- Draft write

bool VideoEditorViewController::saveCurrentState() {
    // Deselects the layers, draws the thumbnail and has DraftArchive write the draft, with
    // fillDraft supplying the content. It returns true only after a successful write, when the
    // editor is also popped.
    AppDelegate::shared()->haptikFeedback();
    // The layers are saved and drawn without their handles.
    closeLayerSelection();
    auto thumbnail = getVideoThumb();
    std::string why;
    auto saved = DraftArchive::saveDraft(
        draft, Draft::kTypeVideo, [this](const fs::path& folder, Draft& record) { return fillDraft(folder, record); },
        thumbnail, &why);
    // Dismissed before the result is looked at, so the progress message goes away on failure too.
    ui::ProgressHUD::dismiss();
    // On failure the draft member is left as it was, so another attempt starts from the same
    // record.
    if (!saved) {
        foundation::logLine("video editor: the draft was not saved: " + why);
        ui::Toast::show(kSaveFailedText);
        return false;
    }
    draft = saved;  // later writes replace this record
    if (auto* nav = navigationController()) nav->popToRootViewController(true);
    foundation::NotificationCenter::defaultCenter().post("AppHomeViewController");
    return true;
}

// Builds the saved form of the project and attaches it to the record as the last step. When
// saveLayersToDraft fails, the method returns false without having touched the record.
bool VideoEditorViewController::fillDraft(const fs::path& folder, Draft& record) {
    auto editor = std::make_shared<VideoEditor>();
    editor->arrayVideos = arrayVideoURLs;
    editor->arrayTransitions = arrayVideoTransition;
    editor->transitionDuration = sliderAnimationDuration->value();
    // An index past the end is clamped to the last row: 9 with five rows gives row 4. The table
    // must not be empty, because size() - 1 would then wrap and at() would throw; viewDidLoad
    // fills it first.
    editor->dictRatio = arrayRatio.at(std::min(selectedRatio, arrayRatio.size() - 1));
    // The types are 0 for colour, 1 for pattern and 2 for blur. Type 0 stands unless a branch
    // below replaces it, and the colour is stored in each case.
    editor->backgroundType = 0;
    editor->backgroundColor = viewMain->backgroundColor();
    const std::string category = indexPathSelectedBackground
                                     ? PackCategoryStrip::nameAt(arrayBackgroundCategory, size_t(indexPathSelectedBackground->section))
                                     : std::string();
    if (isBlurBackgroundSelected) {
        editor->backgroundType = 2;
        // backgroundIntensity depends on the type: the blur slider's value for type 2, the pattern
        // size slider's for type 1. Read it together with backgroundType.
        editor->backgroundIntensity = sliderBackgroundBlur->value();
    } else if (patternImage && !category.empty() && category != "COLOR") {
        editor->backgroundType = 1;
        editor->backgroundIntensity = sliderBackgroundSize->value();
        // Pattern files are numbered from 1 while items count from 0, so item 0 becomes
        // Main/1.png.
        editor->strPatternImagePath = "/" + category + "/Main/" + std::to_string(indexPathSelectedBackground->item + 1) + ".png";
    } else if (patternImage && draft && draft->draftVideo && draft->draftVideo->strPatternImagePath) {
        // A pattern restored from a pack that is gone keeps its stored path.
        editor->backgroundType = 1;
        editor->backgroundIntensity = sliderBackgroundSize->value();
        editor->strPatternImagePath = draft->draftVideo->strPatternImagePath;
    }
    editor->valueBrightness = adjustValues.valueBrightness;
    editor->valueContrast = adjustValues.valueContrast;
    editor->valueSharpen = adjustValues.valueSharpen;
    editor->valueHighlights = adjustValues.valueHighlights;
    editor->valueShadow = adjustValues.valueShadow;
    editor->valueSaturation = adjustValues.valueSaturation;
    editor->valueExposure = adjustValues.valueExposure;
    editor->valueSepia = adjustValues.valueSepia;
    editor->valueWarmth = adjustValues.valueWarmth;
    editor->valueTint = adjustValues.valueTint;
    editor->filterIntensity = sliderFilterIntensity->value();
    // There is no + 1 here, unlike the pattern path: item 0 means no filter, so item 3 is already
    // LUT/3.png.
    if (isFilterApplied && indexPathSelectedFilter.item > 0)
        editor->strFilterLUTPath = "/" + PackCategoryStrip::nameAt(arrayFilterCategory, size_t(indexPathSelectedFilter.section)) +
                                   "/LUT/" + std::to_string(indexPathSelectedFilter.item) + ".png";
    // Without music the start time and both volumes keep the initial values of a new VideoEditor.
    if (music->audioURL) {
        editor->audioURL = music->audioURL;
        editor->audioItem = music->draftMediaItem();
        editor->startTime = music->sliderMusic->value();
        editor->videoVolume = music->sliderVideoMusicVolume->value();
        editor->musicVolume = music->sliderUserMusicVolume->value();
    }
    if (!saveLayersToDraft(folder, *editor)) return false;
    record.draftVideo = editor;
    return true;
}

}  // namespace velta
