// The free collage's ways forward: "Save" (the rendered picture to the
// share screen, then the draft), the back prompt, the draft write through
// the collage draft store and reopening a draft.

#include <algorithm>

#include "app/AppDelegate.h"
#include "editors/collage/CollageDraftStore.h"
#include "editors/collage/FreeCollageRules.h"
#include "editors/collage/FreeCollageViewController.h"
#include "kit/FeaturedLabel.h"
#include "kit/SaveProjectPrompt.h"
#include "kit/StickerView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "share/ShareViewController.h"

namespace velta {

// ---- Save

void FreeCollageViewController::saveClick() {
    // Read when the delayed write runs: true keeps saveCurrentState from popping to the root,
    // which would take the share screen away.
    isSave = true;
    std::weak_ptr<FreeCollageViewController> weak = self();
    // The write waits on the main run loop, so saveProject below has returned before it starts. It
    // happens even when the share screen could not be created, and the weak pointer turns it into
    // nothing if this screen is gone by then.
    foundation::RunLoop::main().after(kDraftWriteDelay, [weak] {
        if (auto me = weak.lock()) me->saveCurrentState();
    });
    saveProject();
}

void FreeCollageViewController::saveProject() {
    auto app = AppDelegate::shared();
    app->haptikFeedback();
    const std::string prefix = isFreeCollage ? "Free Collage" : "Layout";
    bool hasText = false, hasSticker = false;
    for (const auto& layer : arrayStickers) {
        hasText = hasText || std::dynamic_pointer_cast<FeaturedLabel>(layer) != nullptr;
        hasSticker = hasSticker || std::dynamic_pointer_cast<StickerView>(layer) != nullptr;
    }
    if (hasText) app->logEvent(prefix + " Created With Text");
    if (hasSticker) app->logEvent(prefix + " Created With Sticker");
    app->logEvent(prefix + (mainBlurImageView && mainBlurImageView->superview() == viewMain.get()
                                ? "Created With Blur Background"
                                : viewMain->backgroundPattern() ? "Created With Textured Background"
                                                                : "Created With Color Background"));
    // Any edit still open is finished before the snapshot, so the shared picture is taken from the
    // settled canvas.
    if (selectedImageView) doneAdjustClick();
    if (selectedText) doneKeyboardMenuClick();
    if (selectedSticker) doneStickerClick();

    // The snapshot is taken while the canvas is still the current screen; the share screen only
    // receives the finished picture.
    auto picture = getVideoThumbWithScale(renderScale());
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    if (!share) {
        foundation::logLine("free collage: the share screen is not available");
        return;
    }
    share->videoThumbImage = picture;
    share->isImage = true;
    if (auto* nav = navigationController()) nav->pushViewController(share, true);
}

// ---- Back

void FreeCollageViewController::backClick() {
    // With the flag down, a successful write from the prompt also leaves the editor, see the end
    // of saveCurrentState.
    isSave = false;
    saveProjctPopup();
}

void FreeCollageViewController::saveProjctPopup() {
    AppDelegate::shared()->haptikFeedback();
    std::weak_ptr<FreeCollageViewController> weak = self();
    showSaveProjectPrompt(
        "If you go back now, your edits will be discarded.", "Click on save project to continue later.", self(),
        kDraftWriteDelay,
        [weak] {
            if (auto me = weak.lock()) me->saveCurrentState();
        },
        [weak] {
            if (auto me = weak.lock())
                if (auto* nav = me->navigationController()) nav->popToRootViewController(true);
        });
}

// ---- Draft write

bool FreeCollageViewController::saveCurrentState() {
    // Collects the canvas into one CollageCanvasState, hands it to the draft store and reports
    // whether a record was written. Both the Save timer and the back prompt end here; isSave tells
    // them apart.
    if (draftFailed_) return false;  // nothing was opened: the stored draft stays as it is
    AppDelegate::shared()->haptikFeedback();
    if (selectedImageView) doneAdjustClick();
    CollageCanvasState state;
    state.isFreeCollage = isFreeCollage;
    // Free photos are read from their live views, in array order. The grid needs more than its
    // photos: the chosen cells and the slider values are stored as well, since the layout is
    // rebuilt from them.
    if (isFreeCollage) {
        for (const auto& photo : arrayImagesOnMainView) state.photos.push_back(CollageDraftStore::photoFromView(*photo));
    } else {
        state.photos = gridPhotoStates();
        state.grid.arrSelectedFrames = arrSelectedFrames;
        state.grid.layoutWidth = sliderLayoutWidth->value();
        state.grid.layoutRadius = sliderLayoutRadius->value();
        state.grid.layoutShadow = sliderLayoutShadow->value();
        // A negative spacing is raised to 0 before the conversion, because -1 as an unsigned
        // 64-bit number would become a huge spacing.
        state.grid.layoutSpacing = uint64_t(std::max(0, selectedFrame_space));
    }
    const auto& rows = FreeCollageRules::arrayRatio();
    // A row past the end falls back to the last one. This relies on the table holding at least one
    // row, as size() - 1 wraps around on an empty one.
    state.dictRatio = rows[std::min(selectedRatio, rows.size() - 1)];
    state.background = backgroundForDraft();
    state.layers = arrayStickers;
    state.meme = memeForDraft();
    // Taking the thumbnail also hides the layer handles, so they do not show in it.
    state.thumbnail = getVideoThumbWithScale(1);
    std::string why;
    auto saved = CollageDraftStore::save(state, draft, &why);
    // The progress display and the selection are cleared before the result is looked at, so a
    // failed write leaves the screen usable and not stuck behind the HUD.
    ui::ProgressHUD::dismiss();
    hideLayerHandles();
    selectedText = nullptr;
    selectedSticker = nullptr;
    if (!saved) {
        foundation::logLine("free collage: the draft was not saved: " + why);
        ui::Toast::show(kSaveFailedText);
        return false;
    }
    // Later writes replace this record instead of adding another draft.
    draft = saved;
    // Reached only after a successful write; on failure the editor stays open with the edits still
    // on the canvas.
    if (!isSave) {
        if (auto* nav = navigationController()) nav->popToRootViewController(true);
        foundation::NotificationCenter::defaultCenter().post("AppHomeViewController");
    }
    return true;
}

// ---- Reopening

// The photos that can be read come back in their saved order; those that
// cannot are counted in a toast. A draft with nothing to show is not
// opened, so that no empty collage is saved over it.
void FreeCollageViewController::restoreDraft() {
    // Runs from viewDidLoad after the ratio set-up and before the other set-up steps. Photos,
    // background and meme are only parked in members here; the later steps put them on the canvas.
    CanvasLayerDrafts::Delegates delegates{std::static_pointer_cast<StickerViewDelegate>(self()),
                                           std::static_pointer_cast<FeaturedLabelDelegate>(self()), accessoryBar()};
    std::string why;
    auto restored = CollageDraftStore::open(*draft, *viewMain, delegates, &why);
    if (!restored || (restored->photos.empty() && restored->layers.empty())) {
        foundation::logLine("free collage: draft " + draft->draftName.value_or("?") + " cannot be opened: " +
                            (restored ? std::string("nothing in it can be read") : why));
        // The flag is read in three places: the set-up places no photos or grid, viewDidAppear
        // shows the failure and leaves, and saveCurrentState refuses to write.
        draftFailed_ = true;
        return;
    }
    isFreeCollage = restored->isFreeCollage;
    if (!isFreeCollage) restoreGridState(restored->grid);
    restoredBackground_ = std::make_shared<CollageBackgroundState>(restored->background);
    // The two lists stay parallel: entry i of originalImages is the source of entry i of images.
    images.clear();
    originalImages.clear();
    for (const auto& photo : restored->photos) {
        images.push_back(photo.image);
        originalImages.push_back(photo.sourceImage);
    }
    // The moves come after the emptiness test and the loop above, which still need these lists.
    arrayStickers = std::move(restored->layers);
    pendingPhotos_ = std::move(restored->photos);
    pendingMeme_ = std::make_unique<CollageMemeState>(restored->meme);
    if (restored->photosLeftOut > 0) {
        foundation::logLine("free collage: " + std::to_string(restored->photosLeftOut) +
                            " photos of the draft could not be read");
        ui::Toast::show(missingPhotosText(restored->photosLeftOut));
    }
}

// Inside the set-up, once the canvas has its shape: the photo views of
// the draft, each with its saved size, place, rotation and border.
void FreeCollageViewController::placeDraftPhotos() {
    for (const auto& state : pendingPhotos_) {
        // makePhotoView gives a one-point frame and the standard border; applyPhoto must follow it
        // to put the saved values in their place.
        auto photo = makePhotoView(state.image, state.sourceImage, int(state.tag));
        CollageDraftStore::applyPhoto(state, *photo);
        attachPhotoGestures(photo);
        viewMain->addSubview(photo);
        arrayImagesOnMainView.push_back(photo);
    }
    // Emptied once the views exist, so the pending photos cannot be placed twice.
    pendingPhotos_.clear();
    // The photos just added lie above layers that were already on the canvas. Raising each layer
    // in array order puts them back on top and keeps their order among themselves.
    for (const auto& layer : arrayStickers)
        if (layer->superview() == viewMain.get()) viewMain->bringSubviewToFront(layer.get());
    manageFrontViewsOfMainView();
}

void FreeCollageViewController::showDraftFailure() {
    ui::Toast::show(kDraftUnreadableText);
    // Pops only while this screen is on top, so a screen pushed over it in the meantime is not
    // removed by mistake.
    if (auto* nav = navigationController(); nav && nav->topViewController().get() == this) nav->popViewController(true);
}

}  // namespace velta
