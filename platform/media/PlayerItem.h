#pragma once
// What a Player plays: a movie file, or an asset (a composition) with the
// video composition and audio mix an export would use, so the preview
// shows what the export renders.
//
// Loading starts at creation, in the background: the status moves from
// Unknown to ReadyToPlay once the first frame is composed (or the sound
// opens, for an asset without video), or to Failed with an error. Frames
// are composed a few ahead of the playhead on the item's own thread.
//
// Frames are decoded, scaled and colour-converted on that thread only, no
// larger than the views showing the item need: each view says at how many
// pixels it draws the picture (addDisplaySize), and frames are composed
// just large enough to cover the largest of those, never above the natural
// size. With no view said, frames come at full size. When the need
// changes while paused, the frame on show is composed again at the new
// size; while playing, the frames after the few composed ahead come at
// it. The main thread only hands finished frames on.
//
// Frame taps receive every frame shown, on the main thread, with its item
// time; all taps of an item receive the same picture, which nobody may
// write to. Played faster or slower, the sound is resampled, so its pitch
// follows the rate ("varispeed"). Seeks are exact (zero tolerance): the frame shown afterwards
// is the one showing at the asked time.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/graphics/Image.h"
#include "platform/media/Asset.h"
#include "platform/media/AudioMix.h"
#include "platform/media/AudioSampleReader.h"
#include "platform/media/RateResampler.h"
#include "platform/media/VideoComposition.h"

namespace media {

class AudioMixer;
class FramePump;
class Player;

enum class PlayerItemStatus { Unknown, ReadyToPlay, Failed };

class PlayerItem : public std::enable_shared_from_this<PlayerItem> {
public:
    static std::shared_ptr<PlayerItem> createWithPath(const std::string& path);
    static std::shared_ptr<PlayerItem> create(AssetPtr asset, VideoCompositionPtr videoComposition = nullptr,
                                              AudioMixPtr audioMix = nullptr);
    ~PlayerItem();
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    PlayerItemStatus status() const { return status_; }
    const std::string& error() const { return error_; }
    // Null until the file has been opened.
    AssetPtr asset() const { return asset_; }
    // Invalid until the file has been opened.
    Time duration() const;

    // Playback stops here when valid (before the end of the asset).
    Time forwardPlaybackEndTime() const { return forwardEnd_; }
    void setForwardPlaybackEndTime(const Time& t);
    // Where playback stops: the forward end time, else the duration.
    Time endTime() const;

    Time currentTime() const;
    // Jumps to `t` (clamped to the item) exactly; `completion` runs on the
    // main thread with true once the frame there is shown, false when a
    // later seek replaced this one.
    void seekToTime(const Time& t, std::function<void(bool finished)> completion = {});

    using FrameTap = std::function<void(const graphics::ImagePtr& frame, const Time& itemTime)>;
    int addFrameTap(FrameTap tap);
    void removeFrameTap(int id);
    // The frame on show (null before the first).
    graphics::ImagePtr currentFrame() const { return currentFrame_; }
    Time currentFrameTime() const { return currentFrameTime_; }

    // Views drawing the item's picture: the pixel size each draws it at.
    int addDisplaySize(int pixelWidth, int pixelHeight);
    void setDisplaySize(int id, int pixelWidth, int pixelHeight);
    void removeDisplaySize(int id);
    // The box frames are composed to cover (0 x 0: full size).
    std::pair<int, int> frameSizeLimit() const { return limit_; }

    // Called on the main thread when the status changes.
    std::function<void(PlayerItemStatus)> onStatusChange;

private:
    friend class Player;
    PlayerItem(AssetPtr asset, VideoCompositionPtr videoComposition, AudioMixPtr audioMix);
    void startLoading(const std::string& path);
    void loaded(AssetPtr asset);
    void fail(const std::string& error);
    void pumpReady(uint64_t generation);
    void settleSeek(bool finished);
    void applyDisplaySizes();

    // The timeline, driven by the player (main thread).
    void setPlayRate(double rate);
    void anchorAt(const Time& t);
    // Moves the anchor to `t` on the running timeline without touching the
    // clock: a timer that fired late does not hold the picture back.
    void advanceAnchorTo(const Time& t);
    bool isSeeking() const { return seekGeneration_ != 0; }
    bool hasVideo() const;
    Time nextFrameTime(const Time& t) const;
    // Shows the frame at `t`; with `wait`, once the pump has composed that
    // far, or (on the real clock, after a short wait) the latest frame
    // composed.
    // Answers whether the picture shown is the one for `t`.
    bool showFrameAt(const Time& t, bool wait);
    // Sound (audio thread, under the output's lock).
    void renderAudio(float* out, int frames, double rate, float volume);
    void seekAudio(const Time& t, AudioFormat format);

    AssetPtr asset_;
    VideoCompositionPtr videoComposition_;
    AudioMixPtr audioMix_;
    PlayerItemStatus status_ = PlayerItemStatus::Unknown;
    std::string error_;
    Time forwardEnd_;
    std::weak_ptr<Player> player_;

    Time position_ = Time::zero();
    double anchorClock_ = 0;
    double playRate_ = 0;
    uint64_t seekGeneration_ = 0;  // the pump generation a seek waits for
    std::function<void(bool)> seekCompletion_;
    std::unique_ptr<FramePump> pump_;
    graphics::ImagePtr currentFrame_;
    Time currentFrameTime_;
    std::map<int, FrameTap> taps_;
    int nextTapId_ = 1;
    std::map<int, std::pair<int, int>> displaySizes_;
    int nextDisplayId_ = 1;
    std::pair<int, int> limit_{0, 0};
    uint64_t refreshGeneration_ = 0;  // the pump generation recomposing the frame on show

    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<RateResampler> resampler_;
};

using PlayerItemPtr = std::shared_ptr<PlayerItem>;

}  // namespace media
