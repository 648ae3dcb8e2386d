#pragma once
// The scheduled post editor ("Tools", "NewInstagramPostViewController"):
// one photo or video of the library, a caption to which hashtag groups are
// added with a tap, and a date. Saving stores the post in "ScheduledPost"
// and schedules its reminder (PostReminders); the same screen reopens a
// saved post to change it, delete it, or post it (the caption goes to the
// pasteboard, then the share screen or Instagram's library page opens).
//
// Opened empty (a new post: the picker opens at once), with `post` (from
// the lists and from a reminder's "View Post") or with `asset` (from the
// share screen).
//
// Saving a post again replaces its record with a new one under a new
// identity: the old reminder is always cancelled, and a new one is
// scheduled only when the new date lies ahead. Identities are drawn again
// while a stored post or a pending reminder has them. A video is always
// kept as its library item; getting a post's file for the share screen
// (a photo's full-size file, a video's file or its slow-motion export)
// shows "Error!" when it fails.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/InstagramPost.h"
#include "app/ScheduledPostOpening.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "platform/foundation/Date.h"
#include "platform/media/Player.h"
#include "platform/photos/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PlayerViewController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "share/AssetScheduling.h"
#include "share/ShareCaption.h"

namespace velta {

class NewInstagramPostViewController : public ui::ViewController,
                                       public ui::TextViewDelegate,
                                       public ui::CollectionViewDataSource,
                                       public ui::CollectionViewDelegate,
                                       public ScheduledPostOpening,
                                       public AssetScheduling {
public:
    static constexpr const char* kStoryboard = "Tools";
    static constexpr const char* kIdentifier = "NewInstagramPostViewController";
    static constexpr const char* kPlaceholder = ShareCaption::kPlaceholder;
    static constexpr const char* kScheduled = "Post has been schedule!\nWe will remind you to publish on scheduled time.";
    static constexpr const char* kNotSaved = "The post could not be saved. Please try again.";
    static constexpr const char* kCaptionCopied = "Caption Copied!";
    static constexpr const char* kNoInstagram = "Instagram not installed.";
    static constexpr const char* kError = "Error!";
    static constexpr const char* kDeleteQuestion = "Are you sure you want to delete schedule post?";
    static constexpr const char* kDateFormat = "MMM dd, yyyy hh:mm a";
    static constexpr double kShareDelay = 1.0;

    using VideoSource = std::variant<photos::AssetPtr, std::filesystem::path>;
    using VideoURLCompletion = std::function<void(std::optional<std::filesystem::path>)>;

    NewInstagramPostViewController() = default;
    const char* className() const override { return "NewInstagramPostViewController"; }

    // ---- Inputs.
    std::shared_ptr<InstagramPost> post;
    photos::AssetPtr asset;
    void setPost(std::shared_ptr<InstagramPost> p) { post = std::move(p); }
    void setAsset(photos::AssetPtr a) override { asset = std::move(a); }
    bool setPostWithNotificationId(const std::string& notificationId) override;

    // ---- State.
    photos::AssetPtr selectedAsset;
    std::optional<foundation::Date> scheduleDate;
    std::vector<HashTagGroup> arrayHashTag;
    media::PlayerPtr player;

    // ---- Outlets.
    std::shared_ptr<ui::TextView> tv;
    std::shared_ptr<ui::Button> btnDelete, btnDate, btnBack, btnDone, btnShare, btnChange;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::View> viewAccessoryView, viewDisplay;

    // ---- Actions.
    void backClicked();
    void doneClicked();
    void shareClick();
    void dateClicked();
    void changeClicked();
    void deleteClicked();
    void dismissKeyboard();

    // ---- Operations.
    // Stores the post (true) or stops at a missing date or item, opening
    // the chooser for it (false). The list is stored before any reminder is
    // booked; when storing fails the user is told (kNotSaved), no reminder
    // changes and the answer is false.
    bool savePost();
    void back();
    void dateSelected(foundation::Date date);
    static bool createLocalNotificationWithId(const InstagramPost& record);
    static int deleteLocalNotificationWithId(const std::string& notificationId);
    void fetchImageAndSetFromAsset(const photos::AssetPtr& item);
    void fetchVideoAndSetFromAsset(const photos::AssetPtr& item);
    // The file of a video: a file is handed back at once; a library video
    // gives its own file, or its slow-motion export; nothing on failure.
    static void getVideoUrlFromAsset(const VideoSource& source, VideoURLCompletion completion);
    // A chosen item: photos and videos of the library; anything else is ignored.
    void chooseItem(const photos::AssetPtr& item);
    // The caption as stored and copied: empty while the placeholder shows.
    std::string captionText() const;
    // The confirmed delete.
    void deletePost();

    // ---- Caption text view.
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    bool shouldChangeTextInRange(ui::TextView& view, graphics::TextRange range, const std::string& text) override;

    // ---- Hashtag strip.
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;

    // The picker's answers (PostPickerAnswers forwards them here).
    void pickerAnswered(const PickedMedia& media, const std::shared_ptr<ui::ViewController>& picker);
    void pickerCancelled(const std::shared_ptr<ui::ViewController>& picker);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<NewInstagramPostViewController> self();
    void buildBar(const ui::ViewPtr& root, double width);
    void wireActions();
    void showPost();
    void copyCaption();
    void stopPlayer();
    void showPlayer(const media::AssetPtr& movie);
    void openShareScreen(const std::optional<std::filesystem::path>& file, bool isVideo);
    void fileFailed();

    std::shared_ptr<ui::PlayerViewController> playerController_;
    bool openedPickerOnce_ = false;
};

}  // namespace velta
