// The share screen's targets: the target list, saving to the album (also
// automatically), and handing the result to the scheduler, the grid split,
// Instagram, Facebook, WhatsApp, Messenger, the share sheet, the editor and
// the preview.

#include <filesystem>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "input/PhotoEditorInput.h"
#include "model/EditFeatures.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerItem.h"
#include "platform/system/Application.h"
#include "platform/system/DocumentHandoff.h"
#include "platform/system/Pasteboard.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlayerViewController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Animation.h"
#include "share/AssetScheduling.h"
#include "share/HashTagCell.h"
#include "share/ImageDisplayViewController.h"
#include "share/OriginalImageTaking.h"
#include "share/ShareCaption.h"
#include "share/ShareLinks.h"
#include "share/ShareTargetCell.h"
#include "share/ShareViewControllerState.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// One target of the list. The title is both the shown text and the key selectTarget looks the row
// up by. The event suffix starts with a space because it is appended to the media kind: "Video"
// and " Save" give "Video Save".
struct TargetRow {
    const char* title;
    const char* icon;
    const char* eventSuffix;
    void (ShareViewController::*action)();
    bool pictureOnly;
};

// The order here is the order on screen. Save has to stay first: cellForItem and animateSavedRow
// treat item 0 as the Save row. Titles have to be unique, since rowTitled returns the first match.
constexpr TargetRow kTargetRows[] = {
    {"Save", "ShareSave", " Save", &ShareViewController::saveCicked, false},
    {"Schedule", "SchedulePink", " scheduleClick", &ShareViewController::scheduleClick, false},
    {"Grid", "GridPink", " showGrid", &ShareViewController::showGrid, true},
    {"Instagram", "ShareInsta", " Share To Instagram", &ShareViewController::instaClick, false},
    {"Facebook", "ShareFb", " Share To Facebook", &ShareViewController::facebookClick, false},
    {"WhatsApp", "ShareWhatapp", " Share To WhatsApp", &ShareViewController::whatsAppClick, false},
    {"Messenger", "ShareFb_message", " Share To Messanger", &ShareViewController::messangerClick, false},
    {"More", "ShareMore", " Share To Other", &ShareViewController::moreClick, false},
};

// The pointer leads into the constant table, so it stays valid for as long as the program runs. An
// unknown title gives null.
const TargetRow* rowTitled(const std::string& title) {
    for (const auto& row : kTargetRows)
        if (title == row.title) return &row;
    return nullptr;
}

// Activities the More sheet leaves out.
const std::vector<std::string> kExcludedActivities = {"print",           "copyToPasteboard", "assignToContact",
                                                      "addToReadingList", "airDrop",          "openInIBooks",
                                                      "markupAsPDF"};

void show(const std::string& text) { ui::Toast::show(text); }

}  // namespace

// ---- The target list

void ShareViewController::viewShareSetup() {
    // Cleared first, so a repeated setup does not double the rows. A picture gets all eight
    // targets, a video seven because Grid is left out. The rows after Schedule then move up by
    // one, so an index into this list is not an index into kTargetRows.
    arrayVideos.clear();
    for (const auto& row : kTargetRows)
        if (isImage || !row.pictureOnly) arrayVideos.push_back(EditFeatures::initWithName(row.title, row.icon));
    imgPreview->setCornerRadius(8);
    viewProgress->setCornerRadius(8);
}

// A title set by animateSavedRow wins. Until then "Saved" needs all of the automatic-save
// conditions and a libraryURL. A save made on the way to another target sets libraryURL without
// the animation, so with AutoSave off the row still reads "Save".
std::string ShareViewController::saveRowTitle() const {
    if (!state_->saveTitle.empty()) return state_->saveTitle;
    bool autoSave = foundation::UserDefaults::standard().boolForKey("AutoSave");
    return autoSave && !shouldStopAutoSave && !isSelfieImage && libraryURL ? "Saved" : "Save";
}

int ShareViewController::numberOfItems(ui::CollectionView& view, int) {
    // One more than the groups, for the add item that cellForItem puts at position 0.
    if (&view == collectionHashTag.get()) return static_cast<int>(arrayHashTag.size()) + 1;
    return static_cast<int>(arrayVideos.size());
}

std::shared_ptr<ui::CollectionViewCell> ShareViewController::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view == collectionHashTag.get()) {
        auto cell = std::static_pointer_cast<HashTagCell>(view.dequeueReusableCell(HashTagCell::kIdentifier, path));
        if (path.item == 0) cell->showAddItem();
        else {
            // Shifted by one because of the add item: item 3 shows the group at index 2.
            const auto& group = arrayHashTag[static_cast<size_t>(path.item - 1)];
            cell->showGroup(group.title, group.tags);
        }
        return cell;
    }
    auto cell = std::static_pointer_cast<ShareTargetCell>(view.dequeueReusableCell(ShareTargetCell::kIdentifier, path));
    const auto& item = arrayVideos[static_cast<size_t>(path.item)];
    std::string title = item->strEditFeatureTitle.value_or("");
    std::string icon = item->strEditFeatureImage.value_or("");
    // The changing title and icon go to the cell only. The entry in arrayVideos keeps "Save", so
    // selectTarget still finds its row while the cell reads "Saved".
    if (path.item == 0) {
        title = saveRowTitle();
        // A stored icon wins over the one that follows from the title; the latter covers an
        // automatic save whose animation has not stored anything yet.
        if (!state_->saveIcon.empty()) icon = state_->saveIcon;
        else if (title == "Saved") icon = "ShareImageSaved";
    }
    cell->setTarget(title, icon);
    return cell;
}

std::optional<foundation::Size> ShareViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                                 ui::IndexPath path) {
    if (&view == collectionHashTag.get()) {
        if (path.item == 0) return foundation::Size{HashTagCell::kAddWidth, HashTagCell::kHeight};
        return foundation::Size{view.bounds().size.width * HashTagCell::kGroupWidthShare, HashTagCell::kHeight};
    }
    return foundation::Size{ShareTargetCell::kWidth, ShareTargetCell::kHeight};
}

void ShareViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    view.deselectItem(path, false);
    if (&view == collectionHashTag.get()) selectHashTag(path.item);
    else selectTarget(path.item);
}

// Taps are ignored until the result is ready, and the index is checked before arrayVideos is read.
// The row is then found by title, which works for the shorter video list as well as for the full
// one.
void ShareViewController::selectTarget(int index) {
    if (!isResultReady() || index < 0 || index >= static_cast<int>(arrayVideos.size())) return;
    const auto* row = rowTitled(arrayVideos[static_cast<size_t>(index)]->strEditFeatureTitle.value_or(""));
    if (!row) return;
    // Done before the action, so the caption is already on the pasteboard when the target opens
    // another app. This holds for every row, Save and Grid included, and replaces what the
    // pasteboard held.
    sys::Pasteboard::general().setString(ShareCaption::pasteboardText(captionText()));
    // The video test comes first, so isSelfieImage matters only for pictures. A selfie sent to
    // WhatsApp is logged as "Selfi Image Share To WhatsApp".
    std::string kind = !isImage ? "Video" : isSelfieImage ? "Selfi Image" : "Image";
    AppDelegate::shared()->logEvent(kind + row->eventSuffix);
    (this->*(row->action))();
}

// ---- Saving

void ShareViewController::saveToAlbum(bool animateRow, Done then) {
    // Picks the picture or the finished video by isImage. With neither at hand it shows the
    // failure and returns, and the follow-up does not run. Callers can therefore rely on a
    // successful save inside their follow-up, but not on being called back after a failure.
    AppDelegate::Media media;
    if (isImage && videoThumbImage) media = videoThumbImage;
    else if (!isImage && finalVideoURL) media = *finalVideoURL;
    else {
        show(kSaveFailed);
        return;
    }
    // The answer comes through a callback, so the screen is held weakly: if it is gone by then,
    // nothing is stored and the follow-up is skipped.
    auto weak = weakSelf();
    AppDelegate::shared()->saveMediaToAlbumWithComplection(
        media, kAlbumName,
        [weak, animateRow, then](std::optional<fs::path> file, const std::string& localIdentifier,
                                 photos::AssetPtr asset) {
            auto self = weak.lock();
            if (!self) return;
            // An empty answer is a save that did not happen: nothing is
            // stored and the Save row stays as it was.
            if (!file || file->empty() || localIdentifier.empty() || !asset) {
                self->lblSaved->setHidden(true);
                foundation::logf("Share screen: the album save failed (\"%s\")", kSaveFailed);
                show(kSaveFailed);
                return;
            }
            // The three results are stored before the follow-up runs because the follow-ups read
            // them: pushScheduler takes finalAsset, openInstagramLibrary finalLocalIdentifier and
            // shareToFacebook libraryURL.
            self->libraryURL = *file;
            self->finalLocalIdentifier = localIdentifier;
            self->finalAsset = asset;
            if (animateRow) self->animateSavedRow();
            if (then) then();
        });
}

// saveToAlbum calls this after the library has answered, so the "Saving" texts are a short show
// and do not track any work. Timers of an earlier run are invalidated first; otherwise a late one
// could put "Saving." over a finished "Saved".
void ShareViewController::animateSavedRow() {
    for (auto& timer : state_->rowTimers) timer->invalidate();
    state_->rowTimers.clear();
    auto weak = weakSelf();
    // Plans one change of the Save row, the given number of seconds from now. An empty title or
    // icon leaves that part as it is, so the text can change at 0.6 and the icon be stored at 0.8.
    auto step = [this, weak](double at, std::string title, std::string icon) {
        state_->rowTimers.push_back(foundation::RunLoop::main().after(at, [weak, title, icon] {
            auto self = weak.lock();
            if (!self) return;
            if (!title.empty()) self->state_->saveTitle = title;
            if (!icon.empty()) self->state_->saveIcon = icon;
            // Only item 0 is reloaded; cellForItem then reads the new title and icon from the
            // state. The check covers a list that has not been set up.
            if (!self->arrayVideos.empty()) self->collectionShare->reloadItems({ui::IndexPath{0, 0}});
        }));
    };
    step(0.2, "Saving.", "");
    step(0.4, "Saving..", "");
    step(0.6, "Saved", "");
    step(0.8, "", "ShareImageSaved");
    ui::animate(0.2, [this] {
        btnSave->setTitle("Saved");
        btnSave->setImage(AppPictures::named("ShareImageSaved", foundation::Device::current().scale));
    });
}

void ShareViewController::saveCicked() {
    if (!isResultReady()) return;
    // Does not look at libraryURL, unlike instaClick: a tap on this row starts a save of its own
    // even when an earlier one succeeded.
    saveToAlbum(true, nullptr);
}

// This is the automatic save. It uses the same switches as saveRowTitle, so the row can read
// "Saved" only where this save was allowed to run, and it waits for a ready result instead of
// reporting a failure.
void ShareViewController::showRatingPopupIfConditionsatisfied() {
    bool autoSave = foundation::UserDefaults::standard().boolForKey("AutoSave");
    if (!autoSave || shouldStopAutoSave || isSelfieImage || !isResultReady()) return;
    auto weak = weakSelf();
    // The notice shows once the library has the item, never before.
    saveToAlbum(true, [weak] {
        if (auto self = weak.lock()) self->lblSaved->setHidden(false);
    });
}

// ---- Targets

void ShareViewController::scheduleClick() {
    if (!isResultReady()) return;
    // An asset from an earlier save is used again, so scheduling does not put a second copy in the
    // album. Otherwise the save comes first and the scheduler opens from its follow-up; if the
    // save fails, the scheduler does not open.
    if (finalAsset) {
        pushScheduler();
        return;
    }
    auto weak = weakSelf();
    saveToAlbum(false, [weak] {
        if (auto self = weak.lock()) self->pushScheduler();
    });
}

void ShareViewController::pushScheduler() {
    auto screen = ui::ScreenFactory::instantiate("Tools", "NewInstagramPostViewController");
    auto* nav = navigation();
    if (!screen || !nav) return;
    // The screen is created by name, so its type is known only at run time. It receives the asset
    // through the AssetScheduling interface; a screen without that interface is still pushed, but
    // gets no asset.
    if (auto scheduling = std::dynamic_pointer_cast<AssetScheduling>(screen)) scheduling->setAsset(finalAsset);
    nav->pushViewController(screen, true);
}

void ShareViewController::showGrid() {
    if (!isResultReady()) return;
    auto screen = ui::ScreenFactory::instantiate("Tools", "ImageCutViewController");
    auto* nav = navigation();
    if (!screen || !nav) return;
    // The picture is handed over before the push, so the grid screen has it when it comes up.
    if (auto grid = std::dynamic_pointer_cast<OriginalImageTaking>(screen)) grid->setOriginalImage(videoThumbImage);
    nav->pushViewController(screen, true);
}

void ShareViewController::instaClick() {
    auto& app = sys::Application::shared();
    // Asked before anything is saved, so a missing Instagram does not leave a new item in the
    // album.
    if (!app.canOpenURL(ShareLinks::appAddress(ShareLinks::instagramApp(), "app"))) {
        show("Instagram not installed.");
        return;
    }
    // saveToAlbum sets libraryURL together with finalLocalIdentifier, which the Instagram link is
    // built from, so an earlier save can be opened directly.
    if (libraryURL) {
        openInstagramLibrary();
        return;
    }
    auto weak = weakSelf();
    saveToAlbum(false, [weak] {
        if (auto self = weak.lock()) self->openInstagramLibrary();
    });
}

void ShareViewController::openInstagramLibrary() {
    sys::Application::shared().openURL(ShareLinks::instagramLibrary(finalLocalIdentifier));
}

void ShareViewController::facebookClick() {
    if (!sys::Application::shared().canOpenURL(ShareLinks::facebookApp())) show("Facebook not installed.");
    // A picture is shared from memory and needs no album item. A video is shared by its
    // libraryURL, so without one it is saved first and shared from the follow-up.
    if (isImage || libraryURL) {
        shareToFacebook();
        return;
    }
    // Returning here keeps saveToAlbum from showing its failure notice when there is no video to
    // save.
    if (!finalVideoURL) return;
    auto weak = weakSelf();
    saveToAlbum(false, [weak] {
        if (auto self = weak.lock()) self->shareToFacebook();
    });
}

void ShareViewController::shareToFacebook() {
    sys::ShareItem item;
    if (isImage) item.image = videoThumbImage;
    else if (libraryURL) item.url = libraryURL->string();
    sys::ShareSheet::shared().presentShareDialog(sys::ShareService::Facebook, {item});
}

void ShareViewController::whatsAppClick() {
    if (!sys::Application::shared().canOpenURL(ShareLinks::appAddress(ShareLinks::whatsAppApp(), "app"))) {
        show("WhatsApp not installed.");
        return;
    }
    // WhatsApp gets a file and a type name rather than an image object: a picture is first written
    // out as a JPEG, while a video is handed over as the finished file itself, with no album save.
    fs::path file;
    std::string type;
    if (isImage) {
        if (!videoThumbImage) return;
        auto documents = foundation::Container::current().documents();
        std::error_code ec;
        fs::create_directories(documents, ec);
        // The name is fixed, so repeated shares use the same path instead of collecting files in
        // the documents folder.
        file = documents / "whatsAppTmp.wai";
        std::string error;
        if (!graphics::ImageCodec::writeJPEG(*videoThumbImage, file, 1.0, &error)) {
            foundation::logf("WhatsApp hand-off file not written: %s", error.c_str());
            show(kHandoffFailed);
            return;
        }
        type = "net.whatsapp.image";
    } else {
        if (!finalVideoURL) return;
        file = *finalVideoURL;
        type = "net.whatsapp.movie";
    }
    std::string error;
    // Kept in the state so that the hand-off outlives this method. A new share replaces the
    // previous hand-off, and a failed one leaves the field empty, which is what the next test
    // looks at.
    state_->handoff = sys::DocumentHandoff::present(file, type, &error);
    if (!state_->handoff) {
        foundation::logf("WhatsApp hand-off failed: %s", error.c_str());
        show(kHandoffFailed);
    }
}

void ShareViewController::messangerClick() {
    // Uses the finished video file directly, so unlike the Facebook share it needs no album save.
    // With no video there is no dialog.
    sys::ShareItem item;
    if (isImage) item.image = videoThumbImage;
    else if (finalVideoURL) item.url = finalVideoURL->string();
    else return;
    sys::ShareSheet::shared().presentShareDialog(sys::ShareService::Messenger, {item});
}

void ShareViewController::moreClick() {
    sys::ShareItem item;
    // Both branches check that the result exists, so the sheet is not presented with an empty
    // item.
    if (isImage && videoThumbImage) item.image = videoThumbImage;
    else if (!isImage && finalVideoURL) item.url = finalVideoURL->string();
    else return;
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<sys::ShareItem>{item});
    sheet->excludedActivityTypes = kExcludedActivities;
    sheet->completionWithItemsHandler = [](const std::string&, bool) {};
    // On a tablet the sheet becomes a popover, which needs a view to be anchored to; the screen's
    // own view serves as that anchor.
    if (foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet) {
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        if (auto* popover = sheet->popoverPresentation()) popover->sourceView = view();
    }
    present(sheet, true);
}

void ShareViewController::editCicked() {
    auto screen = ui::ScreenFactory::instantiate("Image", "ImageEditorViewController");
    auto editor = std::dynamic_pointer_cast<PhotoEditorInput>(screen);
    auto* nav = navigation();
    // Casting a null screen gives null, so the editor test covers both a screen that could not be
    // created and one that takes no picture. The editor and the screen are the same object, which
    // is why the picture is set on one and the other is pushed.
    if (!editor || !nav || !videoThumbImage) return;
    editor->setImage(resizeImageIfNeeded(videoThumbImage), false);
    nav->pushViewController(screen, true);
}

void ShareViewController::playVideoClick() {
    // One button serves three cases: a picture opens its preview, a finished video plays, and a
    // stopped export starts again.
    if (isImage) {
        auto preview = std::dynamic_pointer_cast<ImageDisplayViewController>(
            ui::ScreenFactory::instantiate("Comman", "ImageDisplayViewController"));
        if (!preview) return;
        preview->image = videoThumbImage;
        preview->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
        preview->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
        if (auto* nav = navigation()) nav->present(preview, true);
        else present(preview, true);
        return;
    }
    // stopExport empties finalVideoURL, so after a stop or a failure this branch is passed over
    // and the tap reaches the restart below.
    if (finalVideoURL) {
        auto player = media::Player::create(media::PlayerItem::createWithPath(finalVideoURL->string()));
        auto screen = std::make_shared<ui::PlayerViewController>();
        screen->setPlayer(player);
        screen->setShowsPlaybackControls(true);
        // Playback starts once the player screen has been presented. The callback holds its own
        // reference to the player, so it is still there at that point.
        present(screen, true, [player] { player->play(); });
        return;
    }
    // Stopped: the restart button.
    if (isTool) {
        // The video collage has its own start and is told apart by toolType; other single tools
        // share startSingleTool. Outside the tools, startExport is called unless this is a
        // slideshow.
        if (toolType == "VideoCollage") startExpoertingVideoCollage();
        else if (isSingleTool()) startSingleTool();
    } else if (!isSlideshow) {
        startExport();
    }
}

}  // namespace velta
