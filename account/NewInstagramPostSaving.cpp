// The post editor's saving, posting and deleting.

#include "account/NewInstagramPostViewController.h"
#include "app/BottomAction.h"
#include "app/PostReminders.h"
#include "app/ScheduledPostStore.h"
#include "kit/BottomAlertViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/system/Application.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "share/ShareLinks.h"
#include "share/ShareViewController.h"

namespace velta {

bool NewInstagramPostViewController::createLocalNotificationWithId(const InstagramPost& record) {
    return PostReminders::createLocalNotificationWithId(record);
}

int NewInstagramPostViewController::deleteLocalNotificationWithId(const std::string& notificationId) {
    return PostReminders::deleteLocalNotificationWithId(notificationId);
}

// ---- Save

bool NewInstagramPostViewController::savePost() {
    // One missing thing is asked for at a time, the date first. With neither set, a first tap on
    // Schedule opens the date sheet; once a date is chosen, a second tap opens the picker, and a
    // third can store.
    if (!scheduleDate) {
        dateClicked();
        return false;
    }
    if (!selectedAsset) {
        changeClicked();
        return false;
    }
    // The list is loaded before the identity is drawn, because newNotificationId checks the new
    // identity against it.
    auto posts = ScheduledPostStore::loadPostsForUpdate();
    auto record = std::make_shared<InstagramPost>();
    record->assetIdentifier = selectedAsset->localIdentifier;
    record->caption = captionText();
    record->dateToSchedule = scheduleDate;
    record->notificationId = ScheduledPostStore::newNotificationId(posts);

    // The record to replace is looked up in the list just loaded, because the erase below compares
    // pointers and `post` may be a different object with the same identity. If the post has left
    // the list meanwhile, `old` is null and the save is treated as that of a new post.
    auto old = post && post->notificationId ? ScheduledPostStore::findPost(posts, *post->notificationId) : nullptr;
    if (old) posts.erase(std::find(posts.begin(), posts.end(), old));
    posts.push_back(record);
    // The list is stored first: a post that is not kept books no reminder
    // and is not announced.
    if (!ScheduledPostStore::storePosts(posts)) {
        foundation::logLine("Scheduled post: the list could not be stored");
        ui::Toast::show(kNotSaved);
        return false;
    }
    if (old) {
        // The old reminder goes in every case; a new one only for a time ahead.
        deleteLocalNotificationWithId(*old->notificationId);
        if (*scheduleDate > foundation::Date::now()) createLocalNotificationWithId(*record);
    } else {
        createLocalNotificationWithId(*record);
        ui::Toast::show(kScheduled);
    }
    // The editor keeps what it stored, so a second save replaces it.
    post = record;
    return true;
}

// ---- Leaving

void NewInstagramPostViewController::stopPlayer() {
    // Silences and drops the player but leaves the controller and its view in place. Used before
    // leaving, before sharing and before another item is shown; with no player and no controller
    // it does nothing.
    if (player) player->pause();
    player.reset();
    if (playerController_) playerController_->setPlayer(nullptr);
}

void NewInstagramPostViewController::back() {
    stopPlayer();
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void NewInstagramPostViewController::backClicked() {
    // Leaving saves only when both date and item are there. Without this test savePost would open
    // a chooser just as the screen closes.
    if (selectedAsset && scheduleDate) savePost();
    back();
}

// ---- Done: a new post closes; a saved one goes on to the share screen

void NewInstagramPostViewController::doneClicked() {
    // Read before saving, because savePost sets `post`; read afterwards, each new post would look
    // like a saved one and go on to the share screen.
    const bool existing = post != nullptr;
    // A false answer keeps the editor open, with a chooser or the failure message showing.
    if (!savePost()) return;
    if (!existing) return back();
    stopPlayer();
    copyCaption();
    // Not null here: savePost answers true only with an item selected, so it can be used below
    // without a test.
    auto item = selectedAsset;
    ui::ProgressHUD::show();
    std::weak_ptr<NewInstagramPostViewController> weak = self();
    if (item->isVideo()) {
        getVideoUrlFromAsset(item, [weak](std::optional<std::filesystem::path> file) {
            // The progress display belongs to no screen, so it has to be taken down even when the
            // editor is gone by now.
            if (auto s = weak.lock()) file ? s->openShareScreen(file, true) : s->fileFailed();
            else ui::ProgressHUD::dismiss();
        });
        return;
    }
    photos::PhotoLibrary::shared()->requestContentEditingInput(
        *item, [weak](std::optional<photos::ContentEditingInput> input, const foundation::UserInfo&) {
            auto s = weak.lock();
            if (!s) return ui::ProgressHUD::dismiss();
            // An answer without a file path counts as a failure too, since the share screen would
            // have nothing to open.
            if (!input || input->fullSizeImageURL.empty()) return s->fileFailed();
            s->openShareScreen(input->fullSizeImageURL, false);
        });
}

void NewInstagramPostViewController::fileFailed() {
    ui::ProgressHUD::dismiss();
    ui::Toast::show(kError);
}

// The progress display goes first, so the early return below cannot leave it standing.
void NewInstagramPostViewController::openShareScreen(const std::optional<std::filesystem::path>& file, bool isVideo) {
    ui::ProgressHUD::dismiss();
    auto screen = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    auto* navigation = navigationController();
    if (!screen || !navigation || !selectedAsset) return;
    // The share screen is filled in completely before it is pushed, so its values are in place
    // when it loads.
    screen->videoThumbImage = imageView->image();
    screen->isImage = !isVideo;
    screen->shouldStopAutoSave = true;
    screen->finalLocalIdentifier = selectedAsset->localIdentifier;
    screen->libraryURL = file;
    // Only a finished movie skips the share screen's export.
    if (isVideo) screen->finalVideoURL = file;
    navigation->pushViewController(screen, true);
}

// ---- Share: caption on the pasteboard, then Instagram's library page

void NewInstagramPostViewController::copyCaption() {
    sys::Pasteboard::general().setString(captionText());
    ui::Toast::show(kCaptionCopied);
}

// Works on what the editor shows, without saving it. The item is taken before the delay, so
// choosing another one during that second does not change which one Instagram opens, and the
// delayed step does not need the editor to be alive.
void NewInstagramPostViewController::shareClick() {
    copyCaption();
    auto item = selectedAsset;
    foundation::RunLoop::main().after(kShareDelay, [item] {
        if (!item) {
            foundation::logLine("Scheduled post: no item to open in Instagram");
            return;
        }
        auto address = ShareLinks::instagramLibrary(item->localIdentifier);
        auto& app = sys::Application::shared();
        if (app.canOpenURL(address))
            app.openURL(address);
        else
            ui::Toast::show(kNoInstagram);
    });
}

// ---- Delete

void NewInstagramPostViewController::deleteClicked() {
    // Nothing is deleted here: the work waits in the Delete button's block, which holds the editor
    // weakly, while No has an empty block and leaves everything as it was.
    std::weak_ptr<NewInstagramPostViewController> weak = self();
    auto remove = std::make_shared<BottomAction>();
    remove->strTitle = "Delete";
    remove->myBlock = [weak](const std::string&) {
        if (auto s = weak.lock()) s->deletePost();
    };
    auto keep = std::make_shared<BottomAction>();
    keep->strTitle = "No";
    keep->myBlock = [](const std::string&) {};
    BottomAlertViewController::showAlertWithButtons({remove, keep}, std::string(kDeleteQuestion), std::nullopt, self());
}

void NewInstagramPostViewController::deletePost() {
    // A post without an identity has neither a reminder nor a record that could be found, so the
    // screen just closes. Otherwise the reminder is cancelled first, then each record with that
    // identity leaves the list.
    if (post && post->notificationId) {
        // A copy, so the identity stays valid whatever happens to `post` while the list is
        // changed.
        const auto id = *post->notificationId;
        deleteLocalNotificationWithId(id);
        auto posts = ScheduledPostStore::loadPostsForUpdate();
        std::erase_if(posts, [&](const auto& p) { return p->notificationId == id; });
        if (!ScheduledPostStore::storePosts(posts)) foundation::logLine("Scheduled post: the list could not be stored");
    }
    back();
}

}  // namespace velta
