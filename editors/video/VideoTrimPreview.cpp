/*
 * Previews a movie above a scrolling strip of one-second pictures, where the strip's offset
 * divided by the points per second is the time under the fixed centre line. Control runs both
 * ways: playback moves the strip through the periodic observer, while a drag pauses the player and
 * makes it chase the strip, and isSeekBarScrollingByUser decides which side leads. The start and
 * end markers are shared by the shades, the labels, the buttons and a single boundary observer
 * that carries out the current mode. Call build first, then setSource, then setupVideoPlayer, and
 * applyMode after that, because a new player starts without a boundary observer.
 */
#include "editors/video/VideoTrimPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/AppPictures.h"
#include "editors/video/StripPicture.h"
#include "editors/video/VideoCanvasRatio.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/PlayerItem.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

constexpr int kStripPictureTag = 2349;

// Serves as the inset at both ends of the strip and as the x of second 0 inside it, so the first
// and last moments can reach the centre line. The line is centred on the parent view, so the two
// agree when the parent is as wide as the screen.
double stripHalfWidth() { return ui::Window::defaultScreenSize().width / 2; }

media::Time seconds600(double seconds) { return {int64_t(seconds * 600), 600}; }

ui::LabelPtr timeLabel(ui::View& parent, Rect frame, double size) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(Color::whiteColor());
    label->setFont(graphics::Font("CircularStd-Book", size));
    label->setTextAlignment(graphics::TextAlignment::Center);
    parent.addSubview(label);
    return label;
}

ui::ButtonPtr markerButton(ui::View& parent, Rect frame, const char* title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleFont(graphics::Font("CircularStd-Book", 14));
    button->setTitleColor(Color::whiteColor());
    button->setCornerRadius(15);
    button->setBorderWidth(1);
    button->setBorderColor(Color::whiteColor());
    parent.addSubview(button);
    return button;
}

ui::ViewPtr shade() {
    auto view = std::make_shared<ui::View>();
    view->setBackgroundColor(Color::rgba(0, 0, 0, 0.6));
    view->setUserInteractionEnabled(false);
    return view;
}

}  // namespace

VideoTrimPreview::~VideoTrimPreview() { tearDown(); }

std::string VideoTrimPreview::getFormatedTimeFromSecond(double seconds) {
    return foundation::minutesSecondsTenths(seconds);
}

// Rounds by printing one decimal and parsing it back, so 1.26 becomes exactly the double written
// as 1.3. The minimum is applied after rounding: 0.04 turns into 0.0 and then into the minimum.
double VideoTrimPreview::speedOnATenth(double value, double minimum) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::max(minimum, std::strtod(text, nullptr));
}

// A started second counts as a cell, so 7.25 s needs 8 and 7 s needs 7. Zero, negative and NaN
// lengths fail the comparison and give an empty strip.
size_t VideoTrimPreview::cellCount(double seconds) {
    float cells = std::ceil(float(seconds));
    return cells > 0 ? size_t(cells) : 0;
}

double VideoTrimPreview::cellWidth(double seconds, size_t cell, double pointsPerSecond) {
    if (cell + 1 < cellCount(seconds)) return pointsPerSecond;
    double fraction = seconds - std::floor(seconds);
    return fraction > 0 ? pointsPerSecond * fraction : pointsPerSecond;
}

void VideoTrimPreview::setPointsPerSecond(double points) {
    // Written as a negated comparison so that NaN is refused too. Offsets are divided by this
    // value to get seconds, so it must stay above zero.
    if (!(points > 0) || !std::isfinite(points)) return;
    pointsPerSecond_ = points;
    // Before build there are no views to resize and the stored value is enough, since build reads
    // it. Afterwards the strip's height follows the scale, and the line stays 8 points taller, 4
    // above and 4 below.
    if (collectionVwSeekBar) {
        Rect strip = collectionVwSeekBar->frame();
        collectionVwSeekBar->setFrame({strip.origin.x, strip.origin.y, strip.width(), points});
        Rect marker = seekIndicator->frame();
        seekIndicator->setFrame({marker.origin.x, marker.origin.y, marker.width(), points + 8});
        collectionVwSeekBar->reloadData();
    }
}

// ---- Building

void VideoTrimPreview::build(ui::View& parent, Rect previewArea, double stripTop) {
    double width = parent.bounds().width();
    viewMain = std::make_shared<ui::View>(previewArea);
    viewMain->setClipsToBounds(true);
    viewMain->setBackgroundColor(Color::rgba(0, 0, 0, 1));
    viewMain->setAccessibilityLabel("Preview");
    parent.addSubview(viewMain);

    lblCurrentTime = timeLabel(parent, {width / 2 - 50, stripTop, 100, 20}, 12);
    btnPlayPause = std::make_shared<ui::Button>(Rect{width / 2 - 18, previewArea.maxY() - 44, 36, 36});
    btnPlayPause->setCornerRadius(18);
    btnPlayPause->setAccessibilityLabel("Play");
    parent.addSubview(btnPlayPause);
    // The buttons belong to this object and hold their handlers, so a strong pointer in a handler
    // would keep the object alive in a cycle. shared_from_this also means build can't run from a
    // constructor.
    std::weak_ptr<VideoTrimPreview> weak = shared_from_this();
    auto bind = [weak](const ui::ButtonPtr& button, void (VideoTrimPreview::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    bind(btnPlayPause, &VideoTrimPreview::playVideoClick);

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    // Any spacing between cells would add width that stands for no time, and offsets would no
    // longer convert to seconds by one division.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionVwSeekBar = std::make_shared<ui::CollectionView>(Rect{0, stripTop + 22, width, pointsPerSecond_}, layout);
    collectionVwSeekBar->setBackgroundColor(Color::clear());
    collectionVwSeekBar->setShowsHorizontalScrollIndicator(false);
    collectionVwSeekBar->setDecelerationRate(ui::ScrollView::decelerationRateFast);
    collectionVwSeekBar->registerCellClass<ui::CollectionViewCell>("cellSeekbar");
    collectionVwSeekBar->setAccessibilityLabel("Seek strip");
    collectionVwSeekBar->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(shared_from_this()));
    collectionVwSeekBar->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(shared_from_this()));
    parent.addSubview(collectionVwSeekBar);
    startView = shade();
    endView = shade();
    multicutView = shade();
    // A child of the parent and not of the strip, so it stays in the centre while the strip
    // scrolls beneath it. It takes no touches, so a drag that begins on it isn't caught by it.
    seekIndicator = std::make_shared<ui::ImageView>(Rect{width / 2 - 1.5, stripTop + 18, 3, pointsPerSecond_ + 8});
    seekIndicator->setBackgroundColor(Color::whiteColor());
    seekIndicator->setUserInteractionEnabled(false);
    parent.addSubview(seekIndicator);

    double y = stripTop + 22 + pointsPerSecond_ + 10;
    lblStartTime = timeLabel(parent, {16, y, 110, 16}, 10);
    lblEndTime = timeLabel(parent, {width - 126, y, 110, 16}, 10);
    lblVideoDuration = timeLabel(parent, {width / 2 - 80, y, 160, 16}, 12);
    lblStartTimeMulticut = timeLabel(parent, {16, y, 110, 16}, 10);
    lblEndTimeMulticut = timeLabel(parent, {width - 126, y, 110, 16}, 10);
    // This pair has the same frames as lblStartTime and lblEndTime and receives the same texts in
    // updateLabels, so it starts hidden to avoid drawing twice in one place.
    lblStartTimeMulticut->setHidden(true);
    lblEndTimeMulticut->setHidden(true);
    startBtn = markerButton(parent, {16, y + 22, 110, 34}, "START HERE");
    endBtn = markerButton(parent, {width - 126, y + 22, 110, 34}, "END HERE");
    btnFromStart = markerButton(parent, {width / 2 - 50, y + 22, 44, 34}, "|<");
    btnFromStart->setAccessibilityLabel("To the beginning");
    btnToEnd = markerButton(parent, {width / 2 + 6, y + 22, 44, 34}, ">|");
    btnToEnd->setAccessibilityLabel("To the end");
    bind(startBtn, &VideoTrimPreview::StartVideoHere);
    bind(endBtn, &VideoTrimPreview::EndVideoHere);
    bind(btnFromStart, &VideoTrimPreview::startVideoFromBegginging);
    bind(btnToEnd, &VideoTrimPreview::endVideoAtEnd);
    setPlayPicture(false);
}

// Resets both markers to the ends of the movie. A file that can't be opened gets length 0, hence
// no cells and both markers at zero. The player is left as it is; setupVideoPlayer loads the new
// file.
void VideoTrimPreview::setSource(const std::filesystem::path& file) {
    source_ = file;
    auto asset = media::Asset::open(file.string());
    sourceSeconds_ = asset ? asset->duration().seconds() : 0;
    cmTimeStart = media::Time::zero();
    cmTimeEnd = asset ? asset->duration() : media::Time::zero();
    if (collectionVwSeekBar) collectionVwSeekBar->reloadData();
}

Rect VideoTrimPreview::getVideoRectFromUrl(const std::filesystem::path& file) const {
    auto asset = media::Asset::open(file.string());
    foundation::Size shown = asset ? asset->presentationSize() : foundation::Size{0, 0};
    return VideoCanvasRatio::fitted(shown, viewMain->bounds());
}

graphics::ImagePtr VideoTrimPreview::generateThumbImage(const std::filesystem::path& file, double seconds) {
    // Asks for the nearest whole second, with halves going up: 2.4 gives second 2 and 2.5 gives
    // second 3.
    return StripPicture::frameAt(file, {int64_t(std::floor(seconds + 0.5)), 1});
}

// ---- The player

void VideoTrimPreview::removeObservers() {
    if (!videoPlayer) return;
    if (periodic_) videoPlayer->removeTimeObserver(periodic_);
    if (boundary_) videoPlayer->removeTimeObserver(boundary_);
    periodic_ = boundary_ = 0;
    hasBoundary_ = false;
    videoPlayer->onItemEnd = nullptr;
}

// Observers go before the pointer is dropped, because removeObservers returns early without a
// player. A second call does nothing, so the destructor and setupVideoPlayer can both use it.
void VideoTrimPreview::tearDown() {
    if (!videoPlayer) return;
    videoPlayer->pause();
    removeObservers();
    if (videoPlayerLayer) videoPlayerLayer->setPlayer(nullptr);
    videoPlayer = nullptr;
}

void VideoTrimPreview::setupVideoPlayer() {
    isSeekInProgress = false;
    chaseTime = media::Time();  // no scrub of this player yet
    chaseAfterLoad_ = false;
    // Comes before the check for an empty path, so that case ends with no player instead of
    // leaving the previous movie's player running.
    tearDown();
    if (source_.empty()) return;
    auto item = media::PlayerItem::createWithPath(source_.string());
    videoPlayer = media::Player::create(item);
    videoPlayer->pause();
    std::weak_ptr<VideoTrimPreview> weak = shared_from_this();
    // A scrub made while the movie was still loading: once it is ready the
    // player goes where the strip was left.
    item->onStatusChange = [weak](media::PlayerItemStatus status) {
        if (status != media::PlayerItemStatus::ReadyToPlay) return;
        // The state is checked again on the main queue, because by then this object may be gone,
        // the player taken down or the waiting scrub cancelled by another setup.
        foundation::dispatchMain([weak] {
            auto me = weak.lock();
            if (!me || !me->chaseAfterLoad_ || !me->videoPlayer) return;
            me->chaseAfterLoad_ = false;
            if (!me->isSeekInProgress) me->actuallySeekToTime();
        });
    };
    videoPlayer->onItemEnd = [weak] {
        if (auto me = weak.lock()) me->videoPlayBackDidFinish();
    };
    periodic_ = videoPlayer->addPeriodicTimeObserver({1, 60}, [weak](const media::Time& t) {
        if (auto me = weak.lock()) me->manageVideoProgess(t);
    });
    // tearDown detaches the old layer from its player but leaves it in viewMain, so it has to be
    // taken out here or layers would pile up with each setup.
    if (videoPlayerLayer) videoPlayerLayer->removeFromSuperview();
    videoPlayerLayer = std::make_shared<ui::LiveVideoView>(getVideoRectFromUrl(source_));
    videoPlayerLayer->setVideoGravity(media::VideoGravity::ResizeAspectFill);
    videoPlayerLayer->setAccessibilityValue("_AudioplayerLayer");
    videoPlayerLayer->setPlayer(videoPlayer);
    // Index 0 puts the movie behind whatever else has been added to viewMain.
    viewMain->insertSubview(videoPlayerLayer, 0);
}

// Stays invalid until the item is ready to play, so callers also use it as the test for whether
// seeking is possible yet.
media::Time VideoTrimPreview::playerItemDuration() const {
    auto item = videoPlayer ? videoPlayer->currentItem() : nullptr;
    if (!item || item->status() != media::PlayerItemStatus::ReadyToPlay) return media::Time::invalid();
    return item->duration();
}

double VideoTrimPreview::currentSeconds() const { return videoPlayer ? videoPlayer->currentTime().seconds() : 0; }

// Until a scrub's seek has landed (or while the movie is still loading and
// cannot seek yet) the playhead is where the strip points, not where the
// player last was.
media::Time VideoTrimPreview::playheadTime() const {
    if (chaseTime.isNumeric() && (isSeekInProgress || chaseAfterLoad_)) return chaseTime;
    return videoPlayer ? videoPlayer->currentTime() : media::Time::zero();
}

// Keeps at most one boundary observer; without the removal, a marker's old position would go on
// triggering its action. It does nothing without a player, and the new observer belongs to the
// current player alone.
void VideoTrimPreview::replaceBoundary(const media::Time& at, std::function<void()> action) {
    if (!videoPlayer) return;
    if (boundary_) videoPlayer->removeTimeObserver(boundary_);
    boundary_ = videoPlayer->addBoundaryTimeObserver({at}, std::move(action));
    hasBoundary_ = true;
}

// The continuation ignores the finished flag, so it also runs after an interrupted seek. Without a
// player it isn't run at all.
void VideoTrimPreview::seekThen(const media::Time& t, std::function<void()> then) {
    if (!videoPlayer) return;
    videoPlayer->seekToTime(t, [then = std::move(then)](bool) {
        if (then) then();
    });
}

void VideoTrimPreview::seekToStartMarker() {
    if (videoPlayer) videoPlayer->seekToTime(cmTimeStart);
}

// ---- Modes and markers

void VideoTrimPreview::applyMode(Mode mode) {
    mode_ = mode;
    std::weak_ptr<VideoTrimPreview> weak = shared_from_this();
    if (mode == Mode::Free) {
        if (videoPlayer && boundary_) videoPlayer->removeTimeObserver(boundary_);
        boundary_ = 0;
        hasBoundary_ = false;
    } else if (mode == Mode::Cut) {
        // Cut removes the part between the markers, so markers still at the movie's ends are moved
        // inwards by kCutMargin; otherwise nothing would be left to keep. Markers placed elsewhere
        // aren't touched.
        if (cmTimeStart.seconds() == 0) cmTimeStart = seconds600(kCutMargin);
        if (std::fabs(cmTimeEnd.seconds() - sourceSeconds_) < 1e-9)
            cmTimeEnd = media::Time::makeWithSeconds(sourceSeconds_ - kCutMargin, 600);
        // Reaching the start marker jumps to the end marker, so playback skips the removed part
        // without stopping.
        replaceBoundary(cmTimeStart, [weak] {
            if (auto me = weak.lock(); me && me->videoPlayer) me->videoPlayer->seekToTime(me->cmTimeEnd);
        });
    } else if (stopsAtEnd) {
        if (!std::isfinite(cmTimeStart.seconds())) cmTimeStart = media::Time::zero();
        stopAtEndMarker();
    } else {
        if (!std::isfinite(cmTimeStart.seconds())) cmTimeStart = media::Time::zero();
        // This variant loops: the seek back to the start marker leaves the player running, whereas
        // stopAtEndMarker also pauses it.
        replaceBoundary(cmTimeEnd, [weak] {
            if (auto me = weak.lock()) me->seekToStartMarker();
        });
    }
    layoutShades();
    updateLabels();
    // This is the span between the markers, which is what Cut throws away. With a 20 s movie and
    // markers at 5 and 8 the span is 3, so Cut shows 17 s and the other modes show 3 s.
    const double kept = cmTimeEnd.seconds() - cmTimeStart.seconds();
    lblVideoDuration->setText(timeText(mode == Mode::Cut ? sourceSeconds_ - kept : kept));
}

void VideoTrimPreview::layoutShades() {
    // The shades are children of the strip so that they scroll with the pictures. Removing them
    // first keeps one mode's shades from staying behind in the next, and leaves Free with none.
    for (const auto& view : {startView, endView, multicutView}) view->removeFromSuperview();
    if (mode_ == Mode::Free) return;
    double s = cmTimeStart.seconds(), e = cmTimeEnd.seconds(), W2 = stripHalfWidth();
    if (mode_ == Mode::Cut) {
        // With a 400 point screen, 60 points per second and markers at 5 and 8, the shade starts
        // at 200 + 300 = 500 and is 180 wide.
        multicutView->setFrame({W2 + pointsPerSecond_ * s, 0, pointsPerSecond_ * (e - s), pointsPerSecond_});
        collectionVwSeekBar->addSubview(multicutView);
        return;
    }
    double content = W2 * 2 + pointsPerSecond_ * sourceSeconds_;
    Rect before{W2, 0, pointsPerSecond_ * s + 1, pointsPerSecond_};
    if (!std::isfinite(before.width())) before = {};
    startView->setFrame(before);
    // The width works out to the points from the end marker to the end of the movie, plus one. At
    // 60 points per second, a 20 s movie with its end at 15 gets 301.
    endView->setFrame({W2 + pointsPerSecond_ * e, 0, content + 1 - 2 * W2 - pointsPerSecond_ * e, pointsPerSecond_});
    collectionVwSeekBar->addSubview(startView);
    collectionVwSeekBar->addSubview(endView);
}

void VideoTrimPreview::updateLabels() {
    lblStartTime->setText(timeText(cmTimeStart.seconds()));
    lblEndTime->setText(timeText(cmTimeEnd.seconds()));
    lblStartTimeMulticut->setText(lblStartTime->text());
    lblEndTimeMulticut->setText(lblEndTime->text());
    // Read from the strip and not from the player, so the label matches the centre line even while
    // a seek is still pending.
    lblCurrentTime->setText(timeText(collectionVwSeekBar->contentOffset().x / pointsPerSecond_));
}

void VideoTrimPreview::StartVideoHere() { setMarkerAtPlayhead(true); }
void VideoTrimPreview::EndVideoHere() { setMarkerAtPlayhead(false); }

// In Trim a start after the end, or an end before the start, is refused;
// after a marker press the preview stops at the end and returns to the start.
void VideoTrimPreview::setMarkerAtPlayhead(bool start) {
    if (!videoPlayer) return;
    // playheadTime is used instead of the player's own time, so a press right after a scrub marks
    // the moment under the centre line even if the seek hasn't landed.
    media::Time c = playheadTime();
    if (mode_ == Mode::Trim && (start ? c > cmTimeEnd : c < cmTimeStart)) return;
    (start ? cmTimeStart : cmTimeEnd) = c;
    // Going back through applyMode applies the margins again and moves the jump to the new start
    // marker.
    if (mode_ == Mode::Cut) return applyMode(Mode::Cut);
    // The boundary was registered for a fixed time, so a moved end marker needs a new one.
    stopAtEndMarker();
    layoutShades();
    updateLabels();
    lblVideoDuration->setText(kTotalPrefix + timeText(cmTimeEnd.seconds() - cmTimeStart.seconds()));
}

// Playback that reaches the end marker stops there and goes back to the start.
void VideoTrimPreview::stopAtEndMarker() {
    std::weak_ptr<VideoTrimPreview> weak = shared_from_this();
    replaceBoundary(cmTimeEnd, [weak] {
        auto me = weak.lock();
        if (!me) return;
        me->seekToStartMarker();
        me->pauseVideo();
    });
}

void VideoTrimPreview::startVideoFromBegginging() {
    if (videoPlayer) videoPlayer->seekToTime(media::Time::zero());
}

void VideoTrimPreview::endVideoAtEnd() {
    // Does nothing until the movie is ready, since its duration is invalid before then.
    auto duration = playerItemDuration();
    if (videoPlayer && duration.isValid()) videoPlayer->seekToTime(duration);
}

// Follows the refusals in setMarkerAtPlayhead. With markers at 5 and 15, second 3 enables the
// start button, 10 enables both and 18 the end button. Exactly on a marker no branch applies and
// the buttons keep their state.
void VideoTrimPreview::updateMarkerButtons() {
    if (!videoPlayer) return;
    media::Time c = playheadTime();
    if (cmTimeStart < c && c < cmTimeEnd) {
        startBtn->setEnabled(true);
        endBtn->setEnabled(true);
    } else if (c < cmTimeStart) {
        startBtn->setEnabled(true);
        endBtn->setEnabled(false);
    } else if (c > cmTimeEnd && !(c < cmTimeStart)) {
        startBtn->setEnabled(false);
        endBtn->setEnabled(true);
    }
    for (const auto& button : {startBtn, endBtn})
        button->setBorderColor(button->isEnabled() ? Color::whiteColor() : Color::white(0.4));
}

// ---- Play and pause

void VideoTrimPreview::setPlayPicture(bool playing) {
    btnPlayPause->setImage(AppPictures::named(playing ? "pause" : "play", foundation::Device::current().scale));
    btnPlayPause->setAccessibilityLabel(playing ? "Pause" : "Play");
}

void VideoTrimPreview::playVideoClick() {
    if (!videoPlayer) return;
    if (videoPlayer->rate() != 0) return pauseVideo();
    // Gives the lead back to playback even if a flick of the strip is still slowing down;
    // otherwise the strip wouldn't follow the player.
    isSeekBarScrollingByUser = false;
    playVideoWithSpeed();
}

// Runs on each new scroll step of a scrub, also when already paused, so onPause has to tolerate
// repeated calls.
void VideoTrimPreview::pauseVideo() {
    setPlayPicture(false);
    if (videoPlayer) videoPlayer->pause();
    if (onPause) onPause();
}

void VideoTrimPreview::setRate(double newRate) {
    // Zero, negative, infinite and NaN rates are replaced by 1.
    rate = newRate > 0 && std::isfinite(newRate) ? newRate : 1;
    // A nonzero rate starts a paused player, so the new rate is passed on just while playing;
    // otherwise playVideoWithSpeed applies the stored one later.
    if (videoPlayer && videoPlayer->rate() > 0) videoPlayer->setRate(rate);
}

void VideoTrimPreview::playVideoWithSpeed() {
    if (!videoPlayer) return;
    setPlayPicture(true);
    media::Time c = videoPlayer->currentTime();
    std::weak_ptr<VideoTrimPreview> weak = shared_from_this();
    auto start = [weak] {
        auto me = weak.lock();
        if (!me || !me->videoPlayer) return;
        me->videoPlayer->setRate(me->rate);
        if (me->onPlay) me->onPlay();
    };
    // Trim starts over from the start marker when the player stands outside the markers, and Cut
    // from zero when it stands inside the removed part. Playback begins in the seek's completion,
    // so it doesn't run on from the old position first.
    if (mode_ == Mode::Trim && (c < cmTimeStart || c > cmTimeEnd)) return seekThen(cmTimeStart, start);
    if (mode_ == Mode::Cut && cmTimeStart < c && c < cmTimeEnd) return seekThen(media::Time::zero(), start);
    start();
}

void VideoTrimPreview::videoPlayBackDidFinish() {
    if (!videoPlayer) return;
    // This handles the end of the movie itself, not the end marker. Outside Trim the rewind goes
    // to zero, because the start marker isn't where playback begins there.
    videoPlayer->seekToTime(mode_ == Mode::Trim ? cmTimeStart : media::Time::zero());
    pauseVideo();
    lblCurrentTime->setText(timeText(collectionVwSeekBar->contentOffset().x / pointsPerSecond_));
}

void VideoTrimPreview::manageVideoProgess(const media::Time& t) {
    auto duration = playerItemDuration();
    if (!duration.isValid() || duration.seconds() <= 0) return;
    if (!isSeekBarScrollingByUser && !chaseAfterLoad_) {  // a scrub waiting for the movie keeps the strip
        // The last factor fits the player's clock to the strip's length. If the strip was built
        // for 10 s and the item reports 10.1 s, then t = 10.1 lands at 10 s on the strip, exactly
        // its end.
        double x = pointsPerSecond_ * t.seconds() * (double(float(sourceSeconds_)) / duration.seconds());
        auto offset = collectionVwSeekBar->contentOffset();
        collectionVwSeekBar->setContentOffset({std::isfinite(x) ? x : 0, offset.y});
    }
    lblCurrentTime->setText(timeText(collectionVwSeekBar->contentOffset().x / pointsPerSecond_));
}

// ---- Chase seek

void VideoTrimPreview::stopPlayingAndSeekSmoothlyToTime(const media::Time& t) {
    pauseVideo();
    if (t == chaseTime) return;
    chaseTime = t;
    // While a seek is running the new target is just stored, and the completion picks it up, so
    // fast scrubbing doesn't queue seeks. If 1.2 and then 1.5 arrive during the seek to 1.0, the
    // next seek goes straight to 1.5.
    if (!isSeekInProgress) trySeekToChaseTime();
}

void VideoTrimPreview::trySeekToChaseTime() {
    if (playerItemDuration().isValid()) actuallySeekToTime();
    else chaseAfterLoad_ = true;
}

// Needs a player; both callers make sure of that first, one through a valid item duration and the
// other by testing the pointer.
void VideoTrimPreview::actuallySeekToTime() {
    isSeekInProgress = true;
    media::Time target = chaseTime;
    std::weak_ptr<VideoTrimPreview> weak = shared_from_this();
    videoPlayer->seekToTime(target, [weak, target](bool) {
        auto me = weak.lock();
        if (!me) return;
        // The target was copied when the seek began, so a difference means the strip has moved on
        // and another seek is due. isSeekInProgress stays set between the two, which keeps
        // playheadTime on the strip's position.
        if (me->chaseTime == target) {
            me->isSeekInProgress = false;
            me->updateMarkerButtons();  // the playhead has reached where the strip points
        } else {
            me->trySeekToChaseTime();
        }
    });
}

// ---- The strip

int VideoTrimPreview::numberOfItems(ui::CollectionView&, int) { return int(cellCount(sourceSeconds_)); }

std::optional<foundation::Size> VideoTrimPreview::sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&,
                                                              ui::IndexPath path) {
    return foundation::Size{cellWidth(sourceSeconds_, size_t(path.item), pointsPerSecond_), pointsPerSecond_};
}

std::optional<foundation::EdgeInsets> VideoTrimPreview::insetForSection(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                        int) {
    return foundation::EdgeInsets{0, stripHalfWidth(), 0, stripHalfWidth()};
}

std::shared_ptr<ui::CollectionViewCell> VideoTrimPreview::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cellSeekbar", path);
    // A reused cell still carries the picture of its former second, which is found by its tag and
    // removed.
    if (auto old = cell->contentView()->viewWithTag(kStripPictureTag)) old->removeFromSuperview();
    // A new view for each use, not one kept in the cell, lets showThumbnail recognise a late
    // frame: the view it was meant for no longer has this cell as its superview.
    auto picture = std::make_shared<ui::ImageView>(
        Rect{0, 0, cellWidth(sourceSeconds_, size_t(path.item), pointsPerSecond_), pointsPerSecond_});
    picture->setTag(kStripPictureTag);
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    cell->contentView()->addSubview(picture);
    // Held weakly: a strip that is gone, or a cell reused meanwhile, gets nothing.
    std::weak_ptr<VideoTrimPreview> weak = shared_from_this();
    std::weak_ptr<ui::CollectionViewCell> heldCell = cell;
    std::weak_ptr<ui::ImageView> target = picture;
    const int item = path.item;
    // The side is in pixels: 60 points on a screen of scale 3 asks for 180.
    double side = pointsPerSecond_ * foundation::Device::current().scale;
    StripPicture::request(source_, media::Time{int64_t(item), 1}, side,
                          [weak, heldCell, target, item](const graphics::ImagePtr& frame) {
                              auto me = weak.lock();
                              auto shownIn = heldCell.lock();
                              auto shown = target.lock();
                              if (me && shownIn && shown) me->showThumbnail(*shownIn, *shown, item, frame);
                          });
    return cell;
}

// The picture goes in only while its view is still the cell's and the cell
// still shows the second it was made for.
void VideoTrimPreview::showThumbnail(const ui::CollectionViewCell& cell, ui::ImageView& picture, int item,
                                     const graphics::ImagePtr& frame) {
    if (!collectionVwSeekBar || picture.superview() != cell.contentView().get()) return;
    auto shows = collectionVwSeekBar->indexPathForCell(cell);
    if (!shows || shows->item != item) return;
    picture.setImage(frame);
}

void VideoTrimPreview::scrollViewWillBeginDragging(ui::ScrollView&) { isSeekBarScrollingByUser = true; }

void VideoTrimPreview::scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) {
    // When the strip goes on gliding the flag stays set, so the glide keeps seeking until
    // scrollViewDidEndDecelerating clears it.
    if (!decelerate) isSeekBarScrollingByUser = false;
}

void VideoTrimPreview::scrollViewDidEndDecelerating(ui::ScrollView&) { isSeekBarScrollingByUser = false; }

void VideoTrimPreview::scrollViewDidScroll(ui::ScrollView& view) {
    updateMarkerButtons();
    // Offsets set by manageVideoProgess to follow playback stop here; treating them as scrubs
    // would pause the player.
    if (!isSeekBarScrollingByUser) return;
    // Pulling the strip past its beginning gives a negative offset, which counts as second 0.
    double x = std::max(0.0, view.contentOffset().x);
    // Converts points to ticks of 1/600 s, dropping the rest: at 60 points per second an offset of
    // 90 gives 900 ticks, or 1.5 s.
    stopPlayingAndSeekSmoothlyToTime({int64_t(x * 600 / pointsPerSecond_), 600});
    lblCurrentTime->setText(timeText(x / pointsPerSecond_));
}

}  // namespace velta
