// The video editor's clips: records made from movie files, adding through
// the picker, deleting, reordering in the manage list, a clip replaced after
// a crop, and the manage-video panel with its per-clip buttons.

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "editors/video/ManageCollectionViewCell.h"
#include "editors/video/StripPicture.h"
#include "editors/video/TrimmingViewController.h"
#include "editors/video/VideoCanvasRatio.h"
#include "editors/video/VideoClipTiming.h"
#include "editors/video/VideoEditorViewController.h"
#include "editors/video/VideoTransitionList.h"
#include "input/PickerDismissal.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/SlowMotionExport.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// The clip list's pictures: the first frame, at most this many pixels.
constexpr double kClipListPictureSide = 320;

// Writes a size as text with up to six significant digits and no trailing zeros, so 1920 by 1080
// becomes "{1920, 1080}".
std::string sizeString(foundation::Size size) {
    return foundation::stringWithFormat("{%g, %g}", size.width, size.height);
}

}  // namespace

// ---- Records

std::shared_ptr<VideoObject> VideoEditorViewController::makeClip(const fs::path& file) {
    // Opens the file and returns null when it cannot be opened or has no video track. Callers test
    // for null and leave their clip list as it was, so a record in the list has had a picture
    // track at this point.
    std::string why;
    auto asset = media::Asset::open(file.string(), &why);
    if (!asset || !asset->hasVideoTrack()) {
        foundation::logLine("video editor: " + file.string() + " has no picture to edit" +
                            (why.empty() ? "" : ": " + why));
        return nullptr;
    }
    auto clip = VideoObject::videoWithAsset(file, *asset);
    // mainURL starts out as the file itself. updateVideoObject overwrites it afterwards, so that a
    // cropped copy still points at the file its old record named.
    clip->mainURL = file;
    clip->thumbImage = StripPicture::frameAt(asset, media::Time::zero(), kClipListPictureSide);
    auto displayed = asset->presentationSize();
    clip->originalVideoSize = sizeString(displayed);
    // The frame is worked out against the canvas's present bounds, so viewMain needs its size
    // before a clip is made. Bounds and centre follow from that frame: a frame at {0, 50} sized
    // 300 by 200 gives bounds {0, 0, 300, 200} and centre {150, 150}.
    clip->rectVideo = VideoCanvasRatio::fitted(displayed, viewMain->bounds());
    clip->videoBounds = {0, 0, clip->rectVideo.width(), clip->rectVideo.height()};
    clip->videoCenter = {clip->rectVideo.midX(), clip->rectVideo.midY()};
    clip->videoOrientation = asset->orientation();
    auto tracks = asset->tracksWithMediaType(media::MediaType::Video);
    // The length is that of the first video track, not of the whole asset, so a longer sound track
    // does not stretch the clip. It is in seconds.
    clip->videoLength = tracks.empty() ? 0 : tracks.front()->timeRange().duration.seconds();
    // The strip's cell count takes the whole record, so it comes after the length has been filled
    // in.
    clip->noOfFrame = VideoClipTiming::cellCount(*clip, clip->fileLength);
    return clip;
}

bool VideoEditorViewController::initializeVideoObjectFromArray(const std::vector<fs::path>& files) {
    // One bad file does not stop the rest: the files that open are added in their given order, and
    // false only tells the caller that at least one was left out. Transitions are not touched
    // here.
    bool all = true;
    for (const auto& file : files) {
        if (auto clip = makeClip(file))
            arrayVideoURLs.push_back(clip);
        else
            all = false;
    }
    // The limit depends on the shortest clip in the list, so once after the whole batch is enough.
    updateTransitionDurationLimit();
    return all;
}

bool VideoEditorViewController::initializeVideoObjectFromURL(const fs::path& file) {
    auto clip = makeClip(file);
    if (clip) arrayVideoURLs.push_back(clip);
    // Runs on failure too, which is harmless: the limit is computed afresh from the clips in the
    // list.
    updateTransitionDurationLimit();
    return clip != nullptr;
}

void VideoEditorViewController::updateTransitionDurationLimit() {
    // The slider may not have been built when the first clips are loaded, and with no clips there
    // is no shortest length to use.
    if (!sliderAnimationDuration || arrayVideoURLs.empty()) return;
    // A transition may last no longer than the shortest clip, and never more than 2 seconds. Clips
    // of 5, 1.2 and 3 seconds give a maximum of 1.2; clips of 5 and 3 seconds give 2.
    double shortest = 2.0;
    for (const auto& clip : arrayVideoURLs) shortest = std::min(shortest, clip->videoLength);
    // The maximum is never set below the slider's own minimum. With a minimum of 0.5, a clip of
    // 0.3 seconds gives a maximum of 0.5.
    sliderAnimationDuration->setMaximumValue(std::max(shortest, sliderAnimationDuration->minimumValue()));
}

void VideoEditorViewController::reloadClipViews() {
    // The manage list and the seek strip both read arrayVideoURLs, so a change to that array has
    // to reload both.
    collectionVwManageVideo->reloadData();
    collectionVwSeekBar->reloadData();
}

// ---- Adding

void VideoEditorViewController::addVideos() {
    pauseVideo();
    // Both casts give null when the screen is missing or of another type, and the single check on
    // the picker below covers each of these cases before anything is presented.
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) return ui::Toast::show("The media picker is not available.");
    picker->mediaType = 2;
    picker->isForEdit = true;
    // The picker reports back through the imageSelection methods below, so the editor is set as
    // its receiver before the navigation controller is presented.
    picker->setDeletage(self());
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(navigation, true);
}

void VideoEditorViewController::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& picker) {
    addPickedFile(media, picker);
}

void VideoEditorViewController::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& media,
                                                                  const Picker& picker) {
    // Only the first item of a multiple selection is added.
    if (!media.empty()) addPickedFile(media.front(), picker);
}

void VideoEditorViewController::imageSelectionDidCancelByController(const Picker& picker) {
    dismissMediaPicker(picker, nullptr);
}

void VideoEditorViewController::addPickedFile(const PickedMedia& media, const Picker& picker) {
    // The progress display stays up across the merge and the adding. It is taken down in
    // gotoVideoEditorWithURL's dismissal callback, or right here when the merge fails.
    ui::ProgressHUD::show("Processing..", true);
    // A non-empty path means the picked item is already a file and can be added at once.
    auto file = pickedFile(media);
    if (!file.empty()) return gotoVideoEditorWithURL(file, picker);
    // A library item: slow-motion compositions are merged into one file
    // first; a failed merge adds nothing and says so.
    std::weak_ptr<VideoEditorViewController> weak = self();
    // The merge answers later through a callback, by which time the editor may be gone, so it is
    // held weakly. The picker is captured by value because it still has to be dismissed then.
    SlowMotionExport::start(pickedAsset(media), [weak, picker](std::optional<fs::path> merged) {
        auto me = weak.lock();
        if (!me) return;
        if (!merged) {
            ui::ProgressHUD::dismiss();
            ui::Toast::show(kErrorText);
            return dismissMediaPicker(picker, nullptr);
        }
        // The merged file goes through the same adding step as a plain file, after a short wait.
        // The path is copied into the delayed call, since the callback's own argument will be gone
        // by then.
        me->later(kSlowMotionAddDelay, [merged, picker](VideoEditorViewController& editor) {
            editor.gotoVideoEditorWithURL(*merged, picker);
        });
    });
}

void VideoEditorViewController::gotoVideoEditorWithURL(const fs::path& file, const Picker& picker) {
    bool added = initializeVideoObjectFromURL(file);
    // Transitions belong to the gaps between clips, so an added clip brings one default transition
    // for the gap before it: going from 3 clips to 4 takes the transitions from 2 to 3. A file
    // that failed adds neither, which keeps the two arrays in step.
    if (added) arrayVideoTransition.push_back(VideoTransitionList::defaultType());
    reloadClipViews();
    // The result is reported from the dismissal's callback rather than at once, while the picker
    // is still in front. The flag is copied because this method has returned by then.
    dismissMediaPicker(picker, [added] {
        ui::ProgressHUD::dismiss();
        if (!added) ui::Toast::show(kErrorText);
    });
    later(kLabelRefreshDelay, [](VideoEditorViewController& me) { me.updateTotalTime(); });
}

void VideoEditorViewController::addVideoObject(const std::shared_ptr<VideoObject>& clip,
                                               const std::shared_ptr<VideoObject>& after) {
    // The new clip goes directly behind the given one. A null clip, or a neighbour that is no
    // longer in the list, changes nothing.
    auto at = std::find(arrayVideoURLs.begin(), arrayVideoURLs.end(), after);
    if (!clip || at == arrayVideoURLs.end()) return;
    size_t index = size_t(at - arrayVideoURLs.begin());
    arrayVideoURLs.insert(arrayVideoURLs.begin() + long(index) + 1, clip);
    // The new gap lies between the given clip and the new one, so its transition takes the given
    // clip's index. With clips A, B, C and transitions ab, bc, inserting X after A gives default,
    // ab, bc: A to X gets the default and X to B keeps ab. The clamp keeps the insert position
    // within a shorter transition array.
    arrayVideoTransition.insert(arrayVideoTransition.begin() + long(std::min(index, arrayVideoTransition.size())),
                                VideoTransitionList::defaultType());
    reloadClipViews();
}

// ---- Deleting and reordering

void VideoEditorViewController::deleteVideo(size_t index) {
    size_t count = arrayVideoURLs.size();
    // The last remaining clip cannot be deleted, so the code below can count on at least one clip
    // being left.
    if (count <= 1 || index >= count) return;
    selectedVideoToManage = -1;
    // A deleted clip takes the transition after it along, except the last clip, which takes the
    // one before it. With clips A, B, C and transitions ab, bc, deleting B removes bc and A to C
    // keeps ab; deleting C also removes bc.
    size_t gap = index + 1 == count ? index - 1 : index;
    if (gap < arrayVideoTransition.size()) arrayVideoTransition.erase(arrayVideoTransition.begin() + long(gap));
    arrayVideoURLs.erase(arrayVideoURLs.begin() + long(index));
    collectionVwManageVideo->reloadData();
    collectionVwSeekBar->reloadData();
    // The list is reloaded once more after the delay, together with the time labels, which read
    // the clips as they are by then.
    later(kLabelRefreshDelay, [](VideoEditorViewController& me) {
        me.collectionVwManageVideo->reloadData();
        me.updateTotalTime();
        me.updateCurrentTime();
    });
    // When the playing clip goes, the one before it takes over, or the new first clip if it was at
    // index 0, and the player is rebuilt for it.
    if (index == currentPlayingIndex) {
        if (currentPlayingIndex > 0) --currentPlayingIndex;
        setupVideoPlayer();
    } else if (index < currentPlayingIndex) {
        // Only the position shifts here: with clip 2 playing, deleting clip 0 makes it clip 1, and
        // the player carries on untouched.
        --currentPlayingIndex;
    }
}

void VideoEditorViewController::moveClip(size_t from, size_t to) {
    if (from >= arrayVideoURLs.size() || to >= arrayVideoURLs.size() || from == to) return;
    auto clip = arrayVideoURLs[from];
    // After the erase, the target index is the clip's final position: moving A from 0 to 2 in A,
    // B, C leaves B, C, and inserting at 2 gives B, C, A. Transitions are not moved; they stay
    // with their gap.
    arrayVideoURLs.erase(arrayVideoURLs.begin() + long(from));
    arrayVideoURLs.insert(arrayVideoURLs.begin() + long(to), clip);
    collectionVwSeekBar->reloadData();
    collectionVwManageVideo->reloadData();
    updateVideoDisplayAccordingToRatioWithAnimation(false);
    // The current index stays; the preview shows whichever clip now holds it.
    if (playerClip_.lock() != arrayVideoURLs[std::min(currentPlayingIndex, arrayVideoURLs.size() - 1)])
        setupVideoPlayer();
}

bool VideoEditorViewController::canMoveItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view != collectionVwManageVideo.get()) return false;
    // For n clips the list has 2n items: clips at even places, transitions at odd ones, and "Add
    // Clip" last at 2n - 1. With 3 clips, items 0, 2 and 4 can be dragged, items 1 and 3 are
    // transitions and 5 adds a clip.
    return path.item % 2 == 0 && size_t(path.item) + 1 < arrayVideoURLs.size() * 2;
}

ui::IndexPath VideoEditorViewController::targetIndexPathForMove(ui::CollectionView& view, ui::IndexPath original,
                                                                ui::IndexPath proposed) {
    if (&view != collectionVwManageVideo.get()) return original;
    // A drop on "Add Clip" or on a transition sends the clip back to where it started. With 3
    // clips, item 0 may go to 2 or 4, but not to 1, 3 or 5.
    bool last = size_t(proposed.item) + 1 >= arrayVideoURLs.size() * 2;
    if (last || proposed.item % 2 != original.item % 2) return original;
    return proposed;
}

void VideoEditorViewController::moveItem(ui::CollectionView& view, ui::IndexPath from, ui::IndexPath to) {
    if (&view != collectionVwManageVideo.get()) return;
    // Halving an even item number gives the clip's index, so moving item 4 to item 0 moves clip 2
    // to the front.
    moveClip(size_t(from.item / 2), size_t(to.item / 2));
}

void VideoEditorViewController::handleLongPress(ui::LongPressGestureRecognizer& press) {
    // The point is taken in the list's own coordinates, which both the item lookup and the drag
    // position need.
    auto point = press.locationIn(collectionVwManageVideo.get());
    switch (press.state()) {
    case ui::GestureState::Began:
        // A press that hits no item starts no movement.
        if (auto path = collectionVwManageVideo->indexPathForItemAtPoint(point))
            collectionVwManageVideo->beginInteractiveMovementForItem(*path);
        break;
    case ui::GestureState::Changed:
        collectionVwManageVideo->updateInteractiveMovementTargetPosition(point);
        break;
    case ui::GestureState::Ended:
        collectionVwManageVideo->endInteractiveMovement();
        break;
    default:
        // A gesture that is cancelled or fails must also close the movement, and does so without
        // committing a new order.
        collectionVwManageVideo->cancelInteractiveMovement();
        break;
    }
}

// ---- A clip replaced by its cropped copy

void VideoEditorViewController::updateVideoObject(const std::shared_ptr<VideoObject>& old, const fs::path& cropped) {
    // The record is found by identity, not by position, because clips may have moved while the
    // crop screen was open. A record no longer in the list is ignored.
    auto at = std::find(arrayVideoURLs.begin(), arrayVideoURLs.end(), old);
    if (!old || at == arrayVideoURLs.end()) return;
    // A fresh record supplies what depends on the cropped picture, such as thumbnail, size and
    // frame. The user's edits are then copied over it from the old record.
    auto clip = makeClip(cropped);
    if (!clip) return ui::Toast::show(kErrorText);
    clip->mainURL = old->mainURL;
    clip->transform = old->transform;
    clip->videoCenter = old->videoCenter;
    // The kept range and the speed also decide the length set below: a range from 2 to 8 seconds
    // at a speed of 2 plays for 3 seconds, replacing the full track length makeClip stored.
    clip->videoStartTime = old->videoStartTime;
    clip->videoEndTime = old->videoEndTime;
    clip->speed = old->speed;
    clip->isCut = old->isCut;
    // The kept range played at the clip's speed.
    clip->videoLength = (old->videoEndTime.seconds() - old->videoStartTime.seconds()) / VideoClipTiming::speedOf(*old);
    *at = clip;
    btnPlayPause->setImage(AppPictures::named("play", foundation::Device::current().scale));
    // The preview goes back to the first clip, so the button's picture, the player, the strip and
    // the time label are all reset together. The new record takes the old one's slot, so
    // transitions need no change.
    currentPlayingIndex = 0;
    setupVideoPlayer();
    scrollSeekStripTo(0);
    updateCurrentTime();
}

// ---- Manage-video panel

void VideoEditorViewController::buildManagePanel() {
    viewManageVideo = makePanel(204, "Manage video", &VideoEditorViewController::doneManageVideoClick);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(8);
    layout->setMinimumInteritemSpacing(8);
    collectionVwManageVideo =
        std::make_shared<ui::CollectionView>(foundation::Rect{0, 40, view()->bounds().width(), 140}, layout);
    collectionVwManageVideo->setBackgroundColor(graphics::Color::clear());
    // Two cell kinds serve three sorts of item: clips and "Add Clip" share the first, transitions
    // use the second. The names must match those manageCell asks for.
    collectionVwManageVideo->registerCellClass<ManageCollectionViewCell>("manageVideoCell");
    collectionVwManageVideo->registerCellClass<ui::CollectionViewCell>("transitionCell");
    auto me = self();
    collectionVwManageVideo->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVwManageVideo->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    viewManageVideo->addSubview(collectionVwManageVideo);
    auto hint = std::make_shared<ui::Label>(foundation::Rect{12, 8, 240, 24});
    hint->setText("Long press a clip to move it.");
    hint->setFont(graphics::Font("CircularStd-Book", 12));
    hint->setTextColor(graphics::Color::whiteColor());
    viewManageVideo->addSubview(hint);
}

void VideoEditorViewController::viewManageVideoSetup() {
    std::weak_ptr<VideoEditorViewController> weak = self();
    // The editor keeps the recognizer, so the handler holds the editor weakly; a strong pointer
    // would form a cycle and neither would be freed. The panel and its list must be built before
    // this runs.
    manageLongPress_ = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handleLongPress(static_cast<ui::LongPressGestureRecognizer&>(g));
    });
    collectionVwManageVideo->addGestureRecognizer(manageLongPress_);
    selectedVideoToManage = -1;
    parkPanel(viewManageVideo);
}

void VideoEditorViewController::showManageVideoOption() {
    // selectedVideoToManage counts list items, not clips, and -1 means none. Item 0 is the first
    // clip, which therefore opens with its buttons showing.
    selectedVideoToManage = 0;
    collectionVwManageVideo->reloadData();
    showOptionViewWithAnimation(viewManageVideo, viewBottom);
}

void VideoEditorViewController::doneManageVideoClick() {
    setControlHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, viewManageVideo);
}

void VideoEditorViewController::selectManageItem(size_t item) {
    size_t count = arrayVideoURLs.size();
    // Odd items before the last are gaps: with 3 clips, item 3 is the gap between clips 1 and 2
    // and reads transition 1.
    if (item % 2 == 1 && item + 1 < count * 2) {  // a gap: its transition
        selectedTransition = arrayVideoTransition[std::min(item / 2, arrayVideoTransition.size() - 1)];
        selectedVideoToManage = long(item);
        collectionVwManageVideo->reloadData();
        return showTransitionOption();
    }
    if (item + 1 == count * 2) {  // "Add Clip"
        // Adding clears the selection first, so no clip shows its buttons when the list comes
        // back.
        selectedVideoToManage = -1;
        collectionVwManageVideo->reloadData();
        return addVideos();
    }
    pauseVideo();
    size_t clip = item / 2;
    // Tapping the clip that is already current only selects it; the player and the strip's
    // position are left alone.
    if (clip != currentPlayingIndex) {
        currentPlayingIndex = clip;
        setupVideoPlayer();
        // Places the clip's first cell at the middle of the screen: a cell at x 900 on a screen
        // 390 wide gives an offset of 705.
        scrollSeekStripTo(firstCellX(clip) - ui::Window::defaultScreenSize().width / 2);
    }
    selectedVideoToManage = long(item);
    collectionVwManageVideo->reloadData();
}

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::manageCell(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    size_t item = size_t(path.item), count = arrayVideoURLs.size();
    double scale = foundation::Device::current().scale;
    if (item % 2 == 1 && item + 1 < count * 2) {
        auto cell = view.dequeueReusableCell("transitionCell", path);
        // Cells are reused, so the icon frame of an earlier use is removed first; otherwise frames
        // would pile up in the cell.
        for (auto subviews = cell->contentView()->subviews(); const auto& v : subviews) v->removeFromSuperview();
        auto frame = std::make_shared<ui::ImageView>(foundation::Rect{5, 42, 40, 40});
        frame->setCornerRadius(12);
        frame->setBorderWidth(2);
        frame->setBorderColor(graphics::Color::white(0.2));
        // A gap without a stored transition is drawn as type 0, and the clamp below keeps an
        // out-of-range type within the list: with 10 entries, 12 shows entry 9 and -1 shows entry
        // 0.
        int64_t type = item / 2 < arrayVideoTransition.size() ? arrayVideoTransition[item / 2] : 0;
        auto items = VideoTransitionList::arrayTransition();
        const auto& transition = *items[size_t(std::clamp<int64_t>(type, 0, int64_t(items.size()) - 1))];
        auto icon = AppPictures::named(transition.strEditFeatureImage.value_or(""), scale);
        frame->setImage(icon ? icon->withTemplateRendering() : nullptr);
        frame->setTintColor(graphics::Color::whiteColor());
        frame->setContentMode(ui::ContentMode::Center);
        cell->contentView()->addSubview(frame);
        cell->setAccessibilityLabel(transition.strEditFeatureTitle.value_or(""));
        return cell;
    }
    auto cell = std::static_pointer_cast<ManageCollectionViewCell>(view.dequeueReusableCell("manageVideoCell", path));
    if (item + 1 == count * 2) {
        auto add = AppPictures::named("addvideo", scale);
        cell->imageVw->setImage(add ? add->withTemplateRendering() : nullptr);
        cell->imageVw->setTintColor(graphics::Color::whiteColor());
        cell->imageVw->setContentMode(ui::ContentMode::Center);
        cell->lblTitle->setText("Add Clip");
        // This cell may have shown a selected clip before, so its button layer is hidden
        // explicitly.
        cell->viewImageSuper->setHidden(true);
        cell->setAccessibilityLabel("Add Clip");
        return cell;
    }
    size_t clip = item / 2;
    cell->imageVw->setImage(arrayVideoURLs[clip]->thumbImage);
    // Set each time because a reused cell may last have been "Add Clip", which centres its
    // picture.
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->lblTitle->setText(getFormatedTimeFromSecond(arrayVideoURLs[clip]->videoLength));
    // The per-clip buttons show only on the selected item. With the selection at -1 they are
    // hidden everywhere.
    cell->viewImageSuper->setHidden(long(item) != selectedVideoToManage);
    cell->setAccessibilityLabel(foundation::stringWithFormat("Clip %zu", clip + 1));
    std::weak_ptr<VideoEditorViewController> weak = self();
    auto wire = [&](const ui::ButtonPtr& button, void (VideoEditorViewController::*action)(size_t)) {
        button->setTag(int(clip));
        // Without this a reused cell would keep the targets of the clip it showed before, and one
        // tap would act on both clips.
        button->removeAllTargets();
        button->addTarget(ui::TouchUpInside, [weak, action, clip](ui::Control&, ui::ControlEvent) {
            auto me = weak.lock();
            if (!me) return;
            // The selection is cleared and playback paused before the action opens a screen or
            // changes the list. The index was fixed when the cell was filled, so the list has to
            // be reloaded whenever clips change places.
            me->selectedVideoToManage = -1;
            me->collectionVwManageVideo->reloadData();
            me->pauseVideo();
            ((*me).*action)(clip);
        });
    };
    wire(cell->btnTrim, &VideoEditorViewController::trimVideo);
    wire(cell->btnCrop, &VideoEditorViewController::cropVideo);
    wire(cell->btnSpeed, &VideoEditorViewController::speedVideo);
    wire(cell->btnDelete, &VideoEditorViewController::deleteVideo);
    // Matches deleteVideo, which refuses to remove the only clip.
    cell->btnDelete->setEnabled(count > 1);
    return cell;
}

// ---- The per-clip screens

void VideoEditorViewController::openClipScreen(const char* identifier, size_t index, bool speed) {
    if (index >= arrayVideoURLs.size()) return;
    auto screen = ui::ScreenFactory::instantiate("Video", identifier);
    // The screen's type decides how it opens: a trimming screen is pushed, a cropping screen is
    // presented over the full screen. A missing screen fails both casts and ends in the message.
    if (auto trimming = std::dynamic_pointer_cast<TrimmingViewController>(screen)) {
        trimming->videoObject = arrayVideoURLs[index];
        trimming->delegate = std::static_pointer_cast<TrimmingVideoDelegate>(self());
        // Trimming and speed use the same screen, and this flag is all that tells it which of the
        // two was asked for.
        trimming->isSpeed = speed;
        if (auto* nav = navigationController()) nav->pushViewController(screen, true);
    } else if (auto cropping = std::dynamic_pointer_cast<ClipCropping>(screen)) {
        // The cropped file comes back to this editor with the same clip record.
        cropping->setVideoObject(arrayVideoURLs[index], std::static_pointer_cast<VideoObjectUpdating>(self()));
        screen->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
        if (auto* nav = navigationController()) nav->present(screen, true);
    } else {
        ui::Toast::show("Clip cropping is not available in the video editor yet.");
    }
}

void VideoEditorViewController::trimVideo(size_t index) { openClipScreen("TrimmingViewController", index, false); }
void VideoEditorViewController::speedVideo(size_t index) { openClipScreen("TrimmingViewController", index, true); }
void VideoEditorViewController::cropVideo(size_t index) { openClipScreen("CropVideoViewController", index, false); }

}  // namespace velta
