// The video editor's preview: one player for the current clip shown on the
// canvas through a live video view at its displayed size, clips played one
// after another, the seek strip of one thumbnail cell per played second
// with scroll-to-seek (one seek at a time, always to the latest target),
// and the position and total labels.

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "editors/video/StripPicture.h"
#include "editors/video/VideoClipTiming.h"
#include "editors/video/VideoEditorViewController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/PlayerItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/RotationGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

// Marks the picture view inside a strip cell, so that seekCell can find the one left by an earlier
// use and requestSeekThumbnail the one just added.
constexpr int kSeekPictureTag = 2349;
// Seconds added past the end of a cut-out range when playback jumps over it.
constexpr double kCutJump = 0.1;

// The playhead is the middle of the screen: the first cell starts this far into the strip's
// content, so a scroll offset of 0 means time zero.
double halfWindow() { return ui::Window::defaultScreenSize().width / 2; }


}  // namespace

std::string VideoEditorViewController::getFormatedTimeFromSecond(double seconds) {
    return foundation::minutesSecondsTenths(seconds);
}

// ---- The player

void VideoEditorViewController::removePlayerObservers() {
    // The observers belong to the player that registered them, so this must run before videoPlayer
    // is replaced. An id of 0 means none is registered, which makes a second call harmless.
    if (!videoPlayer) return;
    if (timeObserver_) videoPlayer->removeTimeObserver(timeObserver_);
    if (cutObserver_) videoPlayer->removeTimeObserver(cutObserver_);
    timeObserver_ = cutObserver_ = 0;
    videoPlayer->onItemEnd = nullptr;
}

// Builds a new player for the clip at currentPlayingIndex and puts it on the canvas without
// starting it; callers that want playback set the rate afterwards. With an index out of range or a
// clip without a file, the old player stays, paused and without observers.
void VideoEditorViewController::setupVideoPlayer() {
    // A seek still running belongs to the player about to be replaced. Left set, the flag would
    // make the next scroll only note its target instead of seeking the new player.
    isSeekInProgress = false;
    if (videoPlayer) {
        videoPlayer->pause();
        removePlayerObservers();
    }
    if (currentPlayingIndex >= arrayVideoURLs.size() || !arrayVideoURLs[currentPlayingIndex]->originalURL) return;
    auto clip = arrayVideoURLs[currentPlayingIndex];
    auto item = media::PlayerItem::createWithPath(clip->originalURL->string());
    videoPlayer = media::Player::create(item);
    // These three record what the player was built from; rebuildPlayerIfStale compares them with
    // the current clip.
    playerBuilt_ = true;
    playerClip_ = clip;
    playerFile_ = clip->originalURL;
    videoPlayer->setVolume(float(clipVolume_));
    // An uncut clip plays from its start time to its end time. For a cut clip the same two times
    // bound the part left out, so the item gets no end and playback jumps over that part.
    if (!clip->isCut) {
        item->seekToTime(clip->videoStartTime);
        item->setForwardPlaybackEndTime(clip->videoEndTime);
    } else {
        std::weak_ptr<VideoEditorViewController> weak = self();
        // With a cut from 3 s to 5 s, reaching 3 s sends the player to 5.1 s.
        media::Time jump = clip->videoEndTime + media::Time::makeWithSeconds(kCutJump, 600);
        cutObserver_ = videoPlayer->addBoundaryTimeObserver({clip->videoStartTime}, [weak, jump] {
            if (auto me = weak.lock()) me->videoPlayer->seekToTime(jump);
        });
    }
    std::weak_ptr<VideoEditorViewController> weak = self();
    videoPlayer->onItemEnd = [weak] {
        if (auto me = weak.lock()) me->videoPlayBackDidFinish();
    };
    // Asked for every 1/600 s; the player runs it once per frame shown.
    timeObserver_ = videoPlayer->addPeriodicTimeObserver(media::Time{1, 600}, [weak](const media::Time& t) {
        if (auto me = weak.lock()) me->manageVideoProgess(t);
    });
    foundation::logf("video editor: clip %zu plays", currentPlayingIndex);
    setupVideoPlayerLayer(clip);
}

void VideoEditorViewController::setupVideoPlayerLayer(const std::shared_ptr<VideoObject>& clip) {
    // The new view shows the old one's picture until the clip's first
    // frame is composed: the canvas never shows blank between two clips.
    const auto outgoing = videoPlayerLayer;
    auto rect = clip->rectVideo;
    // A rectangle with a non-finite or non-positive size is replaced by an empty one, in the clip
    // record too, so that placeClipView below works from the same values.
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()) || rect.width() <= 0 || rect.height() <= 0)
        clip->rectVideo = rect = {0, 0, 0, 0};
    videoPlayerLayer = std::make_shared<ui::LiveVideoView>(rect);
    if (outgoing) {
        videoPlayerLayer->holdPictureOf(*outgoing);
        outgoing->setPlayer(nullptr);
        outgoing->removeFromSuperview();
    }
    videoPlayerLayer->setVideoGravity(media::VideoGravity::ResizeAspectFill);
    videoPlayerLayer->setAccessibilityLabel("Clip");
    placeClipView(clip);
    videoPlayerLayer->setPlayer(videoPlayer);
    // Index 0 puts the video beneath everything else on the canvas.
    viewMain->insertSubview(videoPlayerLayer, 0);
    std::weak_ptr<VideoEditorViewController> weak = self();
    // Each set-up makes a new view, so the gestures are made anew as well. Their handlers hold the
    // editor weakly, because the editor owns the view that owns them.
    auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->moveVideo(static_cast<ui::PanGestureRecognizer&>(g));
    });
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->pinchVideo(static_cast<ui::PinchGestureRecognizer&>(g));
    });
    auto rotation = std::make_shared<ui::RotationGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->rotateVideoGesture(static_cast<ui::RotationGestureRecognizer&>(g));
    });
    auto delegate = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self());
    pan->setDelegate(delegate);
    pinch->setDelegate(delegate);
    rotation->setDelegate(delegate);
    for (const auto& g : std::vector<std::shared_ptr<ui::GestureRecognizer>>{pan, pinch, rotation})
        videoPlayerLayer->addGestureRecognizer(g);
    const double intensity = sliderFilterIntensity ? sliderFilterIntensity->value() : kFilterIntensityStart;
    applyEffectsToVideoPlayer(clip, intensity);
    setUpBlurPlayerLayer(clip, intensity);
}

// The player is rebuilt when it plays another clip than the current one,
// or the current clip changed under it (another file or another range).
void VideoEditorViewController::rebuildPlayerIfStale() {
    // Clips are compared by identity, not by content. A clip that no longer exists locks to null
    // and so counts as another one.
    bool stale = !playerBuilt_ || !videoPlayer || currentPlayingIndex >= arrayVideoURLs.size() ||
                 playerClip_.lock() != arrayVideoURLs[currentPlayingIndex];
    if (!stale) {
        const auto& clip = *arrayVideoURLs[currentPlayingIndex];
        auto item = videoPlayer->currentItem();
        bool otherFile = !item || clip.originalURL != playerFile_;
        // Only an uncut clip is checked, since setupVideoPlayer sets no playback end on a cut one.
        bool otherRange = !clip.isCut && item && item->forwardPlaybackEndTime() != clip.videoEndTime;
        stale = otherFile || otherRange;
    }
    if (!stale) return;
    // The index is read again when the delayed call runs, so the player is built for the clip that
    // is current by then.
    later(kPlayerRebuildDelay, [](VideoEditorViewController& me) {
        me.setupVideoPlayer();
        me.manageVideoProgess(media::Time::zero());
    });
}

// ---- Play and pause

void VideoEditorViewController::playVideoClick() {
    if (!videoPlayer) return;
    // The button toggles: any rate other than 0 means playing.
    if (videoPlayer->rate() != 0) return pauseVideo();
    // A strip still coasting from a drag would otherwise keep the flag set; its scrolling would
    // pause the player again, and the strip would not follow playback.
    isSeekBarScrollingByUser = false;
    playVideoWithSpeed();
}

void VideoEditorViewController::playVideoWithSpeed() {
    if (!videoPlayer || currentPlayingIndex >= arrayVideoURLs.size()) return;
    btnPlayPause->setImage(AppPictures::named("pause", foundation::Device::current().scale));
    btnPlayPause->setAccessibilityLabel("Pause");
    // Setting the rate is what starts playback; at speed 2, two seconds of file pass in each
    // second.
    videoPlayer->setRate(VideoClipTiming::speedOf(*arrayVideoURLs[currentPlayingIndex]));
    if (music) music->playMusicAddedbyUser();
}

void VideoEditorViewController::pauseVideo() {
    if (btnPlayPause) {
        btnPlayPause->setImage(AppPictures::named("play", foundation::Device::current().scale));
        btnPlayPause->setAccessibilityLabel("Play");
    }
    if (videoPlayer) videoPlayer->pause();
    if (music) music->pauseMusicAddedbyUser();
}

// ---- Progress and the end of a clip

void VideoEditorViewController::manageVideoProgess(const media::Time& t) {
    if (currentPlayingIndex >= arrayVideoURLs.size()) return;
    const auto& clip = *arrayVideoURLs[currentPlayingIndex];
    // File time becomes seconds played within the clip, then strip points. At speed 2, 6 played
    // seconds in the first clip give 3 seconds' worth of points, and its firstCellX less half the
    // window adds 0.
    double x = VideoClipTiming::playedSeconds(clip, t.seconds());
    if (!isSeekBarScrollingByUser) {
        double offset = x / VideoClipTiming::speedOf(clip) * kPointsPerSecond + firstCellX(currentPlayingIndex) -
                        halfWindow();
        scrollSeekStripTo(std::isfinite(offset) ? offset : 0);
    }
    updateCurrentTime();
}

// Moves on to the next clip, or after the last one returns to the first and stays paused. The
// index changes before setupVideoPlayer because that reads it.
void VideoEditorViewController::videoPlayBackDidFinish() {
    if (currentPlayingIndex + 1 < arrayVideoURLs.size()) {
        ++currentPlayingIndex;
        setupVideoPlayer();
        playVideoWithSpeed();
        return;
    }
    pauseVideo();
    currentPlayingIndex = 0;
    setupVideoPlayer();
    scrollSeekStripTo(0);
    updateCurrentTime();
    // A voice recorded over the preview ends with it, and becomes the music.
    if (recorder && recorder->isRecording()) stopRecording();
}

// ---- Labels

double VideoEditorViewController::getTotalVideoDurationInSecond() const {
    // The total is read off the strip: its content is one cell run plus half a screen at either
    // end. Clip speeds are therefore already counted, and an empty strip gives 0.
    auto size = collectionVwSeekBar->contentSize();
    return std::max(0.0, (size.width - ui::Window::defaultScreenSize().width) / kPointsPerSecond);
}

void VideoEditorViewController::updateTotalTime() {
    // The total comes from the content size, which must be laid out for the present clips first.
    collectionVwSeekBar->layoutIfNeeded();
    lblTotalTime->setText(getFormatedTimeFromSecond(getTotalVideoDurationInSecond()));
}

void VideoEditorViewController::updateCurrentTime() {
    // The time shown is the strip's offset, not the player's clock, so code that moves the strip
    // must do so before calling this.
    lblCurrentTime->setText(getFormatedTimeFromSecond(collectionVwSeekBar->contentOffset().x / kPointsPerSecond));
}

// ---- The seek strip

double VideoEditorViewController::firstCellX(size_t clip) const {
    // Adds up the widths of the clips before this one: 10 playable seconds at speed 2 take the
    // room of 5. An index past the end gives the end of the last clip.
    double x = halfWindow();
    for (size_t i = 0; i < clip && i < arrayVideoURLs.size(); ++i) {
        const auto& c = *arrayVideoURLs[i];
        x += VideoClipTiming::playableSeconds(c, VideoClipTiming::fileDuration(c)) / VideoClipTiming::speedOf(c) * kPointsPerSecond;
    }
    return x;
}

// Scrolls made here do not seek the player as long as isSeekBarScrollingByUser is false, since
// scrollViewDidScroll then returns early.
void VideoEditorViewController::scrollSeekStripTo(double x) {
    auto offset = collectionVwSeekBar->contentOffset();
    collectionVwSeekBar->setContentOffset({x, offset.y});
}

double VideoEditorViewController::seekCellWidth(ui::IndexPath path) const {
    if (size_t(path.section) >= arrayVideoURLs.size()) return kPointsPerSecond;
    const auto& clip = *arrayVideoURLs[size_t(path.section)];
    return VideoClipTiming::cellWidth(clip, VideoClipTiming::fileDuration(clip), size_t(path.item));
}

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::seekCell(ui::CollectionView& view,
                                                                            ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cellSeekbar", path);
    // A reused cell still holds its former picture. It has to go before the new one is added, or
    // the lookup by tag could find the old view.
    if (auto old = cell->contentView()->viewWithTag(kSeekPictureTag)) old->removeFromSuperview();
    const auto& clip = *arrayVideoURLs[size_t(path.section)];
    // Adding 1 to the item, rather than taking 1 from noOfFrame, keeps the test right when the
    // count is 0.
    bool last = size_t(path.item) + 1 >= clip.noOfFrame;
    // Only the picture is narrowed, leaving a small gap before the next clip; the cell keeps its
    // width, on which the time positions depend.
    double width = seekCellWidth(path) - (last ? 2 : 0);
    auto picture = std::make_shared<ui::ImageView>(foundation::Rect{0, 0, std::max(0.0, width), kPointsPerSecond});
    picture->setTag(kSeekPictureTag);
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(graphics::Color::white(0.15));
    if (path.item == 0 || last) picture->setCornerRadius(4);
    cell->contentView()->addSubview(picture);
    requestSeekThumbnail(cell, path);
    return cell;
}

void VideoEditorViewController::requestSeekThumbnail(const std::shared_ptr<ui::CollectionViewCell>& cell,
                                                     ui::IndexPath path) {
    const auto& clip = *arrayVideoURLs[size_t(path.section)];
    if (!clip.originalURL) return;
    double s = VideoClipTiming::speedOf(clip);
    // Each cell stands for one second as played, so at speed 2 cell 3 begins 6 seconds into the
    // clip's playable part, which is then turned into a time in the file.
    media::Time at = VideoClipTiming::fileTimeForPlayed(clip, path.item * s);
    double side = kPointsPerSecond * foundation::Device::current().scale;
    // The answer goes to the picture view made for this request: once the
    // cell shows another second (the clips moved, or the cell was reused),
    // that view has left it and a late answer shows nowhere.
    auto view = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kSeekPictureTag));
    if (!view) return;
    std::weak_ptr<ui::ImageView> weakView = view;
    std::weak_ptr<ui::CollectionViewCell> weakCell = cell;
    // The time is cut down to a whole second: 4500/600, or 7.5 s, asks for the picture at 7 s.
    StripPicture::request(*clip.originalURL, media::Time{at.value / at.timescale, 1}, side,
                          [weakView, weakCell](const graphics::ImagePtr& picture) {
                              auto target = weakView.lock();
                              auto holder = weakCell.lock();
                              if (target && holder && target->superview() == holder->contentView().get())
                                  target->setImage(picture);
                          });
}

void VideoEditorViewController::scrollViewWillBeginDragging(ui::ScrollView& view) {
    // While this flag is set the strip drives the player; while it is clear the player drives the
    // strip.
    if (&view == collectionVwSeekBar.get()) isSeekBarScrollingByUser = true;
}

void VideoEditorViewController::scrollViewDidEndDragging(ui::ScrollView& view, bool decelerate) {
    // If the strip goes on coasting, the flag stays set until scrollViewDidEndDecelerating, so
    // that the coasting seeks too.
    if (&view == collectionVwSeekBar.get() && !decelerate) isSeekBarScrollingByUser = false;
}

void VideoEditorViewController::scrollViewDidEndDecelerating(ui::ScrollView& view) {
    if (&view == collectionVwSeekBar.get()) isSeekBarScrollingByUser = false;
}

void VideoEditorViewController::scrollViewDidScroll(ui::ScrollView& view) {
    // Playback scrolls the strip as well; answering those scrolls would pause the player and seek
    // it to where it already is.
    if (&view != collectionVwSeekBar.get() || !isSeekBarScrollingByUser) return;
    updateCurrentTime();
    double offset = collectionVwSeekBar->contentOffset().x;
    // Looks up the cell under the middle of the screen. Past either end of the cells there is
    // none, and the player is left alone.
    auto path = collectionVwSeekBar->indexPathForItemAtPoint({offset + halfWindow(), 27});
    if (!path || size_t(path->section) >= arrayVideoURLs.size()) return;
    size_t clip = size_t(path->section);
    const auto& record = *arrayVideoURLs[clip];
    // The reverse of the sum in manageVideoProgess: 3 seconds' worth of points past the clip's
    // start, at speed 2, are 6 played seconds.
    double played = VideoClipTiming::speedOf(record) * (offset - (firstCellX(clip) - halfWindow())) / kPointsPerSecond;
    media::Time t = VideoClipTiming::fileTimeForPlayed(record, std::max(0.0, played));
    // The player must be changed before the seek below, which acts on whichever player is current.
    if (clip != currentPlayingIndex || !playerBuilt_) {
        currentPlayingIndex = clip;
        setupVideoPlayer();
    }
    stopPlayingAndSeekSmoothlyToTime(t);
}

// ---- Chase-seek

void VideoEditorViewController::stopPlayingAndSeekSmoothlyToTime(const media::Time& t) {
    pauseVideo();
    // While one seek runs, new targets only overwrite chaseTime. If 3 s and then 4 s arrive during
    // a seek to 2 s, the next seek goes straight to 4 s.
    if (t == chaseTime) return;
    chaseTime = t;
    if (!isSeekInProgress) trySeekToChaseTime();
}

void VideoEditorViewController::trySeekToChaseTime() {
    if (!videoPlayer || !videoPlayer->currentItem()) return;
    auto item = videoPlayer->currentItem();
    if (item->status() == media::PlayerItemStatus::ReadyToPlay) return actuallySeekToTime();
    // Not loaded yet: seek once it is.
    std::weak_ptr<VideoEditorViewController> weak = self();
    // The target is read from chaseTime when the item becomes ready, so scrolling during loading
    // still ends at the latest position.
    item->onStatusChange = [weak](media::PlayerItemStatus status) {
        auto me = weak.lock();
        if (me && status == media::PlayerItemStatus::ReadyToPlay && !me->isSeekInProgress) me->trySeekToChaseTime();
    };
}

void VideoEditorViewController::actuallySeekToTime() {
    isSeekInProgress = true;
    // Copied so that the completion can tell whether chaseTime has moved on meanwhile.
    media::Time target = chaseTime;
    foundation::logf("video editor: clip %zu seeks to %.3f s", currentPlayingIndex, target.seconds());
    std::weak_ptr<VideoEditorViewController> weak = self();
    videoPlayer->seekToTime(target, [weak, target](bool) {
        auto me = weak.lock();
        if (!me) return;
        // The flag stays set through a follow-up seek and is cleared only once the target reached
        // is still the one wanted. The completion's result is ignored, so an interrupted seek is
        // handled like a finished one.
        if (me->chaseTime != target)
            me->trySeekToChaseTime();
        else
            me->isSeekInProgress = false;
    });
}

}  // namespace velta
