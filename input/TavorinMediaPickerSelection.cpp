// The media picker's taps on library items: downloads of items not stored
// on this device, single and multiple picks, Done, and the re-encoding of
// picked videos with its progress ring.

#include <algorithm>

#include "input/PickedPhoto.h"
#include "input/PickedVideoExport.h"
#include "input/TavorinMediaPickerController.h"
#include "model/Draft.h"
#include "model/DraftArchive.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

constexpr const char* kDownloading = "Downloading...";
constexpr const char* kProcessing = "Processing...";
constexpr const char* kDownloadFailed = "Fail to download.";
constexpr const char* kExportFailed = "The video could not be prepared.";
constexpr const char* kDraftCannotOpen = "This draft cannot be opened.";

}  // namespace

// ---- Taps

void TavorinMediaPickerController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // Both grids report their taps here, so the view's identity tells them apart. A draft tap is
    // settled before the busy check below, so a running download or export does not hold it up.
    if (&view == collectionViewDraft.get()) {
        if (size_t(path.item) >= arrayDraft.size() || !deletage) return;
        // A draft whose folder is gone is taken away with a long press.
        if (DraftArchive::folderIsMissing(*arrayDraft[size_t(path.item)]))
            ui::Toast::show(kDraftCannotOpen);
        else
            deletage->editingResumeForDraft(arrayDraft[size_t(path.item)], self());
        return;
    }
    if (isBusyPicking()) return;  // one download or export at a time, as the progress view shows
    // With the search cell shown, item 0 is that cell and the library starts at item 1;
    // deSelectImage adds the same 1.
    if (shouldShowSearch && path.item == 0) return tapSearch();
    auto asset = assetAtItem(path.item);
    if (!asset) return;
    if (asset->locallyAvailable) {
        // The tap is counted from here until the queued block runs. The block takes the count down
        // before it handles the pick.
        ++pendingTaps_;
        auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
        foundation::dispatchMain([weak, asset] {
            auto s = weak.lock();
            if (!s) return;
            --s->pendingTaps_;
            s->handleSelection(asset);
            // Outside edit mode a video tap is followed by Done. doneClick does nothing when that
            // tap has already started an export or left arraySelected empty.
            if (!s->isForEdit && asset->isVideo()) s->doneClick();
        });
        return;
    }
    downloadAndTap(asset);
}

// Asks the photo library for the item with network access on. Both kinds of request end in
// `answered`, which passes the asset to handleSelection, as a tap on a local item would, if the
// answer counts. An asset that is neither picture nor video requests nothing.
void TavorinMediaPickerController::downloadAndTap(const photos::AssetPtr& asset) {
    auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
    bool isPhoto = asset->isImage();
    // Reports go through the main queue because onDownloadProgress changes views. The weak pointer
    // lets the picker go away during a download.
    auto progress = [weak, isPhoto](double value, const std::string& error, bool*, const foundation::UserInfo&) {
        foundation::dispatchMain([weak, value, error, isPhoto] {
            if (auto s = weak.lock()) s->onDownloadProgress(value, error, isPhoto);
        });
    };
    auto answered = [weak, asset](bool counts) {
        auto s = weak.lock();
        if (!s) return;
        if (s->downloads_ > 0) --s->downloads_;
        // Cleared before the pick is handled, so a later cancelDownloading does not cancel a
        // request that has already been answered.
        s->requestID = photos::kInvalidImageRequestID;
        if (counts) s->handleSelection(asset);
        s->hideProgress();
    };
    auto& manager = photos::ImageManager::defaultManager();
    if (isPhoto) {
        photos::ImageRequestOptions options;
        options.networkAccessAllowed = true;
        options.version = photos::RequestVersion::Unadjusted;
        options.deliveryMode = photos::DeliveryMode::HighQualityFormat;
        options.progressHandler = progress;
        ++downloads_;
        requestID = manager.requestImage(
            *asset, photos::kImageManagerMaximumSize, photos::ContentMode::AspectFit, options,
            [answered, name = PickedPhoto::displayName(*asset)](graphics::ImagePtr, const foundation::UserInfo& info) {
                // Fetched but not a picture the app can read: say which.
                if (!photos::infoString(info, photos::kImageErrorKey).empty() &&
                    !photos::infoFlag(info, photos::kImageCancelledKey) &&
                    !photos::infoFlag(info, photos::kImageResultIsInCloudKey))
                    PickedPhoto::sayUnreadable(std::vector<std::string>{name});
                // A picture counts as picked only with no error, not degraded, not cancelled, and
                // with a file URL in the answer. Otherwise nothing is selected and only the
                // progress view is closed.
                bool counts = photos::infoString(info, photos::kImageErrorKey).empty() &&
                              !photos::infoFlag(info, photos::kImageResultIsDegradedKey) &&
                              info.count(photos::kImageFileURLKey) > 0 &&
                              !photos::infoFlag(info, photos::kImageCancelledKey);
                answered(counts);
            });
        return;
    }
    if (asset->isVideo()) {
        // A video shows the progress view at once; a picture shows it with its first progress
        // report, in onDownloadProgress.
        showProgress(kDownloading);
        photos::VideoRequestOptions options;
        options.networkAccessAllowed = true;
        options.version = photos::RequestVersion::Unadjusted;
        options.deliveryMode = photos::DeliveryMode::HighQualityFormat;
        options.progressHandler = progress;
        ++downloads_;
        requestID = manager.requestAVAsset(*asset, options, [answered](media::AssetPtr movie,
                                                                       const foundation::UserInfo& info) {
            bool counts = movie && photos::infoString(info, photos::kImageErrorKey).empty() &&
                          !photos::infoFlag(info, photos::kImageCancelledKey);
            foundation::dispatchMain([answered, counts] { answered(counts); });
        });
    }
}

// Progress arrives as a fraction and the ring counts to 100, so 0.5 becomes 50. An error hides the
// view after the picture branch has shown it, so the view ends up hidden.
void TavorinMediaPickerController::onDownloadProgress(double progress, const std::string& error, bool isPhoto) {
    if (isPhoto) showProgress(kDownloading);
    if (!error.empty()) {
        ui::Toast::show(kDownloadFailed);
        hideProgress();
    }
    circleProgress->setValue(progress * 100);
}

// ---- Selection

void TavorinMediaPickerController::handleSelection(const photos::AssetPtr& asset) {
    // Outside edit mode a picture sets the maximum to 0, which the limit test below and
    // isDoneEnabled read as no upper limit.
    if (!isForEdit && asset->isImage()) maximumNoOfImages = 0;
    if (isSinglePickMode()) {
        if (!deletage || !deletage->respondsToImageSelectionDidFinishWithImage()) return;
        // Pictures go to the delegate as library items, and so do videos if it takes them that
        // way. Other videos are re-encoded first and delivered as a file path.
        if (!asset->isVideo() || deletage->answersVideosAsLibraryItems())
            return deletage->imageSelectionDidFinishWithImage(asset, self());
        showProgress(kProcessing);
        auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
        reencode(asset, [weak](const std::filesystem::path& file) {
            auto s = weak.lock();
            if (!s) return;
            // The delegate is looked up again because the export takes time and it may have been
            // cleared meanwhile.
            if (s->deletage) s->deletage->imageSelectionDidFinishWithImage(file, s);
            s->hideProgress();
        });
        return;
    }
    // A second tap on a picked item removes it, and this is tested before the limit. With a
    // maximum of 3 and three picks, tapping one of them still unpicks it, while a fourth item only
    // tells the delegate that the limit is reached.
    auto picked = std::find(arraySelected.begin(), arraySelected.end(), asset);
    if (picked != arraySelected.end()) {
        arraySelected.erase(picked);
    } else if (maximumNoOfImages == 0 || arraySelected.size() < maximumNoOfImages) {
        arraySelected.push_back(asset);
    } else {
        if (deletage) deletage->imageSelectionLimitExceedbyController(self());
        return;
    }
    // Removing a pick moves the later ones up, so the visible cells are refreshed together, not
    // just the tapped one.
    reloadVisibleGridItems();
    updateDoneButton();
}

// At least one pick is needed even when the minimum is 0. With a minimum of 2 and a maximum of 3,
// Done is enabled for 2 or 3 picks.
bool TavorinMediaPickerController::isDoneEnabled() const {
    uint64_t n = arraySelected.size();
    return n >= 1 && n >= minimumNoOfImages && (maximumNoOfImages == 0 || n <= maximumNoOfImages);
}

void TavorinMediaPickerController::updateDoneButton() {
    bool enabled = isDoneEnabled();
    btnDone->setEnabled(enabled);
    conDoneBottom = enabled ? 0 : kDoneHiddenBottom;
    if (!isDraftTabSelected) viewDone->setHidden(false);
    placeDoneButton();
    // Stays last, because doneClick may deliver the picks at once. With automatic dismissal the
    // first pick that makes the count valid finishes the picker.
    if (enabled && shouldDismissAutomatically) doneClick();
}

void TavorinMediaPickerController::placeDoneButton() {
    auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
    // The layout pass runs inside the animation, so the frames it sets move with the spring.
    ui::animateSpring(0.3, 0, 1.0, 0.8, ui::CurveLinear, [weak] {
        if (auto s = weak.lock()) s->viewDidLayoutSubviews();
    });
}

// `tag` is an index into arrayVideos, not a grid item: with the search cell shown, tag 4 reloads
// item 5. A tag out of range or an item not picked changes nothing.
void TavorinMediaPickerController::deSelectImage(int tag) {
    if (tag < 0 || size_t(tag) >= arrayVideos.size()) return;
    auto picked = std::find(arraySelected.begin(), arraySelected.end(), arrayVideos[size_t(tag)]);
    if (picked == arraySelected.end()) return;
    arraySelected.erase(picked);
    collectionView->reloadItems({{0, tag + (shouldShowSearch ? 1 : 0)}});
    updateDoneButton();
}

// ---- Done

void TavorinMediaPickerController::doneClick() {
    if (doneRunning_ || exporting_) return;
    if (arraySelected.empty()) {
        // Nothing picked (single-pick mode delivers by the tap itself): no answer.
        return;
    }
    arrayFinal.clear();
    // The run works on a copy, so taps during an export cannot shift the indices that continueDone
    // counts through.
    donePicks_ = arraySelected;
    doneRunning_ = true;
    continueDone(0);
}

// Adds pictures to arrayFinal directly. At a video it starts an export and returns, and the
// completion resumes at next + 1, so exports run one by one and the results keep pick order. For
// picture, video, picture it adds item 0, leaves at 1, and comes back at 2 to finish.
void TavorinMediaPickerController::continueDone(size_t next) {
    for (; next < donePicks_.size(); ++next) {
        const auto& asset = donePicks_[next];
        if (!asset->isVideo()) {
            arrayFinal.push_back(asset);
            continue;
        }
        showProgress(kProcessing);
        auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
        reencode(asset, [weak, next](const std::filesystem::path& file) {
            auto s = weak.lock();
            if (!s) return;
            s->arrayFinal.push_back(file);
            s->continueDone(next + 1);
        });
        return;
    }
    // The run is closed before the delegate is called, so a doneClick made from that callback is
    // not turned away as still running.
    doneRunning_ = false;
    donePicks_.clear();
    if (deletage) deletage->imageSelectionDidFinishWithImages(arrayFinal, self());
    hideProgress();
}

// ---- Re-encoding

void TavorinMediaPickerController::reencode(const photos::AssetPtr& asset,
                                            std::function<void(const std::filesystem::path&)> completed) {
    auto job = std::make_shared<PickedVideoExport>();
    // While this is set, doneClick returns early and the timer below has an export to read.
    exporting_ = job;
    exporter = nullptr;
    auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
    if (progressTimer_) progressTimer_->invalidate();
    // Polls the export to move the ring. The timer stops itself when the picker or the export is
    // gone, or when progress reaches 1.
    progressTimer_ = foundation::RunLoop::main().schedule(kProgressTick, true, [weak](foundation::Timer& timer) {
        auto s = weak.lock();
        if (!s || !s->exporting_) return timer.invalidate();
        s->exporter = s->exporting_->session();
        float progress = s->exporting_->progress();
        s->circleProgress->setValue(progress * 100, true);
        if (progress >= 1) timer.invalidate();
    });
    job->start(asset, [weak, job, completed = std::move(completed)](bool ok, const std::filesystem::path& file,
                                                                   const std::string& error) {
        auto s = weak.lock();
        if (!s) return;
        // The export and its timer are cleared before `completed` runs, because continueDone may
        // start the next video from there. Clearing afterwards would wipe the new export's state.
        if (s->exporting_ == job) s->exporting_ = nullptr;
        s->exporter = nullptr;
        if (s->progressTimer_) s->progressTimer_->invalidate();
        s->progressTimer_ = nullptr;
        if (ok) return completed(file);
        s->exportEnded(job->wasCancelled(), error);
    });
}

void TavorinMediaPickerController::exportEnded(bool cancelled, const std::string& error) {
    // A failed or cancelled export sends nothing; a later Done starts again
    // from the first pick.
    doneRunning_ = false;
    donePicks_.clear();
    arrayFinal.clear();
    hideProgress();
    // A cancel ends without a message; other failures are logged and shown. arraySelected is
    // untouched, so the picks stay selected.
    if (!cancelled) {
        foundation::logLine("Media picker: " + error);
        ui::Toast::show(kExportFailed);
    }
}

void TavorinMediaPickerController::cancelDownloading() {
    if (requestID != photos::kInvalidImageRequestID) {
        photos::ImageManager::defaultManager().cancelImageRequest(requestID);
        requestID = photos::kInvalidImageRequestID;
    }
    // exporting_ is not cleared here: the export's completion does that, and passes wasCancelled()
    // on to exportEnded.
    if (exporting_) exporting_->cancel();
    exporter = nullptr;
}

// ---- Progress view

void TavorinMediaPickerController::showProgress(const std::string& text) {
    // The ring returns to 0 only when the view was hidden, so repeated calls during a download
    // keep the progress already shown.
    if (viewProgress->isHidden()) circleProgress->setValue(0);
    lblProgress->setText(text);
    viewProgress->setHidden(false);
}

void TavorinMediaPickerController::hideProgress() { viewProgress->setHidden(true); }

}  // namespace velta
