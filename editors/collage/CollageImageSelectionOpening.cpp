// What the collage picker opens: the free collage with one picture per
// pick, the video collage with the picks and a layout, and the collage
// drafts, through CollageEditorEntry; and the drafts sheet.

#include <algorithm>

#include "editors/collage/CollageImageSelectionViewController.h"
#include "input/PickedPhoto.h"
#include "input/PickerDraftsShowing.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/CollageEditorEntry.h"
#include "model/DraftArchive.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

// Turns a choice in the picker into an editor pushed on the navigation stack. A tile tap enters at
// chooseTile, which starts the free collage or hands a layout to the video collage. The free path
// shows the HUD, waits for fetchDelay_, loads the pictures in one blocking pass and takes the HUD
// down itself, while the video path leaves its HUD up for the editor. Drafts are read into
// arrayDraft before the sheet is shown, and both draftClicked and the sheet's answer end in
// openDraft.
constexpr const char* kProcessing = "Processing..";
constexpr const char* kDraftCannotOpen = "This draft cannot be opened.";
constexpr const char* kDraftsUnavailable = "The projects cannot be shown.";
constexpr double kFetchDelay = 0.1;

// The picture of one pick for the free collage, or nullptr (logged).
graphics::ImagePtr freeCollagePicture(const photos::Asset& asset) {
    auto facts = foundation::Device::current();
    // The longer screen side in pixels, used as a square box for the aspect fit. A screen of 390 x
    // 844 points at scale 3 gives 844 * 3 = 2532, so neither side of the picture exceeds 2532.
    double side = std::max(facts.screenSize.width, facts.screenSize.height) * facts.scale;
    photos::ImageRequestOptions options;
    // The handler below writes to locals by reference and picture is read right after the call, so
    // the request has to finish before this function returns.
    options.synchronous = true;
    options.networkAccessAllowed = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    graphics::ImagePtr picture;
    std::string error;
    photos::ImageManager::defaultManager().requestImage(
        asset, {side, side}, photos::ContentMode::AspectFit, options,
        [&](graphics::ImagePtr image, const foundation::UserInfo& info) {
            error = photos::infoString(info, photos::kImageErrorKey);
            // A degraded image is a low quality stand-by, so it is not taken as the result. If
            // nothing better comes, picture stays null and the caller lists the pick as
            // unreadable.
            if (image && error.empty() && !photos::infoFlag(info, photos::kImageResultIsDegradedKey)) picture = image;
        });
    if (!picture)
        foundation::logLine("Collage: no picture for " + asset.filePath.filename().string() +
                            (error.empty() ? "" : ": " + error));
    return picture;
}

}  // namespace

// ---- The strip's tiles

void CollageImageSelectionViewController::chooseTile(int tile) {
    if (tile < 0 || size_t(tile) >= arr.size()) return;
    // Tile 0 means the free collage only while no video is picked. Once a video is among the
    // picks, tile 0 is an ordinary layout and goes on to the video collage like the others.
    // tileCell draws by the same condition, so the two must change together.
    if (tile == 0 && !isVideoAssetSelected) return FreeCollage();
    gotoVideoCollageWithFrames(arr[size_t(tile)]);
}

void CollageImageSelectionViewController::gotoVideoCollageWithFrames(const std::vector<std::string>& frames) {
    auto* navigation = navigationController();
    if (!navigation || arraySelected.empty()) return;
    auto editor = CollageEditorEntry::videoCollage(arraySelected, frames);
    // Leaving before the HUD is shown matters, because nothing here would take it down again.
    if (!editor) return;  // it said so; the picks stay
    // The video collage hides it once its cells are ready.
    ui::ProgressHUD::show(kProcessing, true);
    navigation->pushViewController(editor, true);
}

// ---- The free collage

void CollageImageSelectionViewController::FreeCollage() {
    // A valid timer means a load is already on its way, so a second tap within the 0.1 seconds is
    // dropped instead of pushing two editors.
    if (arraySelected.empty() || (fetchDelay_ && fetchDelay_->isValid())) return;
    ui::ProgressHUD::show(kProcessing, true);
    auto weak = std::weak_ptr<CollageImageSelectionViewController>(self());
    // getPhotosForFreeCollage blocks the main thread while it loads, so it runs from a later turn
    // of the run loop, which gives the HUD a chance to appear first. The weak pointer lets the
    // picker go away in the meantime.
    fetchDelay_ = foundation::RunLoop::main().schedule(kFetchDelay, false, [weak](foundation::Timer&) {
        if (auto s = weak.lock()) s->getPhotosForFreeCollage();
    });
}

void CollageImageSelectionViewController::getPhotosForFreeCollage() {
    std::vector<graphics::ImagePtr> images;
    std::vector<std::string> unreadable;
    // Goes through the picks in order and keeps repeats: an item picked twice is loaded twice and
    // gives two pictures. An unreadable pick is left out and its name collected.
    for (const auto& asset : arraySelected) {
        if (auto picture = freeCollagePicture(*asset)) images.push_back(std::move(picture));
        else unreadable.push_back(PickedPhoto::displayName(*asset));
    }
    if (images.empty()) {
        ui::ProgressHUD::dismiss();
        PickedPhoto::sayUnreadable(unreadable);
        return;
    }
    gotoFreeCollageEditorWithImages(images);
    // Some pictures were readable, so the editor opens without the others. A toast already on
    // screen, perhaps from opening the editor, is left to be read.
    if (!ui::Toast::isVisible()) PickedPhoto::sayUnreadable(unreadable);
}

void CollageImageSelectionViewController::gotoFreeCollageEditorWithImages(const std::vector<graphics::ImagePtr>& images) {
    auto* navigation = navigationController();
    auto editor = navigation ? CollageEditorEntry::freeCollage(images) : nullptr;
    if (editor) navigation->pushViewController(editor, true);
    // Reached with or without an editor, so the HUD started in FreeCollage does not outlive a
    // failed opening.
    ui::ProgressHUD::dismiss();
}

// ---- Drafts

void CollageImageSelectionViewController::loadDrafts() {
    std::string error;
    auto drafts = DraftArchive::loadDrafts(&error);
    if (!drafts) foundation::logLine("Collage: the drafts cannot be read: " + error);
    // Cleared even when reading failed, so a failure leaves an empty list, not the previous one.
    arrayDraft.clear();
    for (const auto& draft : drafts ? *drafts : DraftArchive::DraftList{})
        if (draft && (draft->draftType == Draft::kTypeFreeCollage || draft->draftType == Draft::kTypeGridCollage))
            arrayDraft.push_back(draft);
}

void CollageImageSelectionViewController::gotoDraftViewController() {
    loadDrafts();
    auto screen = ui::ScreenFactory::instantiate("TavorinMediaPicker", "TavorinDraftViewController");
    auto sheet = std::dynamic_pointer_cast<PickerDraftsShowing>(screen);
    auto* navigation = navigationController();
    if (!sheet || !navigation) {
        foundation::logLine("Collage: the drafts sheet is not available");
        ui::Toast::show(kDraftsUnavailable);
        return;
    }
    // The sheet gets its list and its delegate before it is presented, so both are in place when
    // it appears.
    sheet->setArrayDraft(arrayDraft);
    sheet->setDeletage(std::weak_ptr<TavorinMediaPickerDelegate>(self()));
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    navigation->present(screen, true);
}

void CollageImageSelectionViewController::draftClicked() {
    if (!arrayDraft.empty()) openDraft(arrayDraft.back());
}

void CollageImageSelectionViewController::editingResumeForDraft(const std::shared_ptr<Draft>& draft,
                                                               const std::shared_ptr<ui::ViewController>& controller) {
    openDraft(draft);
    // The sheet is dismissed even when openDraft refused the draft. The test against this keeps
    // the picker from dismissing itself if it is passed as the controller.
    if (controller && controller.get() != this && controller->presentingViewController()) controller->dismiss(true);
}

void CollageImageSelectionViewController::imageSelectionDidCancelByController(const Picker& controller) {
    if (controller && controller->presentingViewController()) controller->dismiss(true);
}

void CollageImageSelectionViewController::openDraft(const std::shared_ptr<Draft>& draft) {
    auto* navigation = navigationController();
    if (!draft || !navigation) return;
    if (DraftArchive::folderIsMissing(*draft)) {
        foundation::logLine("Collage: the folder of draft " + draft->draftName.value_or("?") + " is missing");
        ui::Toast::show(kDraftCannotOpen);
        return;
    }
    // Every type other than the free collage takes the video path. loadDrafts lets in just the
    // free and grid types, so from arrayDraft this means a grid draft.
    bool free = draft->draftType == Draft::kTypeFreeCollage;
    auto editor = free ? CollageEditorEntry::freeCollageForDraft(draft) : CollageEditorEntry::videoCollageForDraft(draft);
    if (!editor) return;
    // The video collage hides it once it has restored the draft.
    if (!free) ui::ProgressHUD::show(kProcessing, true);
    navigation->pushViewController(editor, true);
}

}  // namespace velta
