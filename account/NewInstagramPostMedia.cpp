// The post editor's item: its picture, its player, and its file.

#include "account/NewInstagramPostViewController.h"
#include "input/PickedPhoto.h"
#include "kit/SlowMotionExport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/PlayerItem.h"
#include "platform/photos/ImageManager.h"

namespace velta {

// Makes the item the current selection and shows its still picture. Any player of the previous
// item is stopped and its view taken down, since that view lies over the picture and would hide
// it.
void NewInstagramPostViewController::fetchImageAndSetFromAsset(const photos::AssetPtr& item) {
    if (!item) return;
    selectedAsset = item;
    stopPlayer();
    if (playerController_) {
        playerController_->view()->removeFromSuperview();
        playerController_->removeFromParent();
        playerController_.reset();
    }
    if (auto picture = PickedPhoto::maximumSized(*item)) imageView->setImage(picture);
}

// The still picture comes first and stays visible until the movie arrives. That first call also
// sets selectedAsset, against which the late answer is compared, so it has to precede the request.
void NewInstagramPostViewController::fetchVideoAndSetFromAsset(const photos::AssetPtr& item) {
    if (!item) return;
    fetchImageAndSetFromAsset(item);
    photos::VideoRequestOptions options;
    options.networkAccessAllowed = true;
    // A pending request holds the editor weakly, so closing the screen lets it go, and the late
    // answer then finds nothing to update.
    std::weak_ptr<NewInstagramPostViewController> weak = self();
    photos::ImageManager::defaultManager().requestAVAsset(
        *item, options, [weak, item](media::AssetPtr movie, const foundation::UserInfo&) {
            foundation::dispatchMain([weak, item, movie] {
                auto s = weak.lock();
                // A later choice replaced this one meanwhile.
                if (!s || !movie || s->selectedAsset != item) return;
                s->showPlayer(movie);
            });
        });
}

// Reuses the player controller while one is in place, otherwise builds it over the picture.
// loadView leaves viewDisplay deaf to touches; they are switched on here so that the playback
// controls can be tapped.
void NewInstagramPostViewController::showPlayer(const media::AssetPtr& movie) {
    player = media::Player::create(media::PlayerItem::create(movie));
    if (!playerController_) {
        playerController_ = std::make_shared<ui::PlayerViewController>();
        addChild(playerController_);
        auto& shown = playerController_->view();
        shown->setFrame({{0, 0}, viewDisplay->bounds().size});
        shown->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        viewDisplay->addSubview(shown);
        viewDisplay->setUserInteractionEnabled(true);
    }
    playerController_->setPlayer(player);
    playerController_->setShowsPlaybackControls(true);
}

// A file path, a missing item and a non-video are answered before this returns; a library video is
// answered through the request's callback. Callers must cope with both timings.
void NewInstagramPostViewController::getVideoUrlFromAsset(const VideoSource& source, VideoURLCompletion completion) {
    if (const auto* file = std::get_if<std::filesystem::path>(&source)) return completion(*file);
    const auto& item = std::get<photos::AssetPtr>(source);
    if (!item || !item->isVideo()) return completion(std::nullopt);
    photos::VideoRequestOptions options;
    options.networkAccessAllowed = true;
    // Both nested callbacks need the completion after this function has returned, so they share
    // one heap copy of it.
    auto shared = std::make_shared<VideoURLCompletion>(std::move(completion));
    photos::ImageManager::defaultManager().requestAVAsset(
        *item, options, [shared](media::AssetPtr movie, const foundation::UserInfo&) {
            // A composition (slow motion) is exported; a file is handed back.
            SlowMotionExport::exportMovie(movie, [shared](std::optional<std::filesystem::path> file) { (*shared)(file); });
        });
}

}  // namespace velta
