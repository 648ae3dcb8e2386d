// The video collage's preview: one player for each clip cell, all started
// and stopped together by the play/pause button. Each clip plays its kept
// range once; when the longest clip reaches its end every cell rewinds to
// its start and stays paused. The collage's song plays and pauses with
// them and stops at the rewind.

#include "app/AppPictures.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "kit/MusicPanel.h"
#include "platform/foundation/Device.h"
#include "platform/media/PlayerItem.h"

namespace velta {

// A player for every clip cell, at the start of its kept range and ending
// at its end; the cell's live view (when built) shows the new player.
void VideoCollageViewController::initializeVideoPlayer() {
    std::weak_ptr<VideoCollageViewController> weak = self();
    for (size_t i = 0; i < arrayVideoURLs.size() && i < cellPlayback.size(); ++i) {
        auto& place = cellPlayback[i];
        if (place.player) place.player->pause();
        place.player = nullptr;
        const auto& cell = *arrayVideoURLs[i];
        if (!cell.isVideo() || !cell.mainURL) continue;
        auto item = media::PlayerItem::createWithPath(cell.mainURL->string());
        item->seekToTime(cell.videoStartTime);
        item->setForwardPlaybackEndTime(cell.videoEndTime);
        auto player = media::Player::create(item);
        player->setVolume(float(cell.videoVolume));
        std::weak_ptr<media::PlayerItem> weakItem = item;
        player->onItemEnd = [weak, weakItem] {
            auto me = weak.lock();
            auto ended = weakItem.lock();
            if (me && ended) me->videoPlayBackDidFinish(ended);
        };
        place.player = player;
        if (place.videoView) place.videoView->setPlayer(player);
    }
    applyMusicClipVolume();
}

void VideoCollageViewController::playpause() {
    if (isVideoPlaying()) pauseAllVideoPlayer();
    else playAllVideoPlayer();
}

void VideoCollageViewController::playAllVideoPlayer() {
    for (auto& place : cellPlayback)
        if (place.player) place.player->setRate(1.0);
    if (music) music->playMusicAddedbyUser();
    setPlayButtonSelected(isVideoPlaying());
}

void VideoCollageViewController::pauseAllVideoPlayer() {
    for (auto& place : cellPlayback)
        if (place.player) place.player->setRate(0);
    if (music) music->pauseMusicAddedbyUser();
    setPlayButtonSelected(isVideoPlaying());
}

void VideoCollageViewController::resetAllVideoPlayer() {
    for (size_t i = 0; i < cellPlayback.size() && i < arrayVideoURLs.size(); ++i)
        if (const auto& player = cellPlayback[i].player) player->seekToTime(arrayVideoURLs[i]->videoStartTime);
    if (music) music->stopMusicAddedbyUser();
}

bool VideoCollageViewController::isVideoPlaying() const {
    for (const auto& place : cellPlayback)
        if (place.player && place.player->rate() > 0) return true;
    return false;
}

// A clip reached its end: when it ends where the longest clip ends, every
// cell goes back to its start.
void VideoCollageViewController::videoPlayBackDidFinish(const media::PlayerItemPtr& item) {
    auto longest = VideoCollageRules::longestCell(arrayVideoURLs);
    if (longest && item->currentTime() == arrayVideoURLs[*longest]->videoEndTime) resetAllVideoPlayer();
    setPlayButtonSelected(isVideoPlaying());
}

void VideoCollageViewController::setPlayButtonSelected(bool selected) {
    if (!btnPlayPause) return;
    btnPlayPause->setSelected(selected);
    auto icon = AppPictures::named(selected ? "pause" : "play", foundation::Device::current().scale);
    btnPlayPause->setImage(icon);
    btnPlayPause->setAccessibilityLabel(selected ? "Pause" : "Play");
}

}  // namespace velta
