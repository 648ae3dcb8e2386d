#pragma once
// Composes an asset's frames a little ahead of a playhead on its own
// thread, for players and camera stand-ins. At most `capacity` frames wait
// at any time, whatever the length of the movie.
//
// Without a video composition the asset's first video track shows upright,
// as a player shows a movie file: turned by its preferred transform (a
// phone's portrait clip, stored sideways with a rotation tag, comes out
// portrait), at its frame rate.
//
// Frames start at the time last sought to and then follow the frame grid
// (multiples of the frame duration) up to the end. frameAt() hands out the
// frame showing at a time and forgets the ones before it, which lets the
// pump compose the next ones at once; onReady runs on
// the pump's thread once the first frame after a seek is there (or the
// pump has failed), with the seek's generation. Frames are composed no
// larger than needed to cover the maximum size, when one is set:
// decoding, scaling and colour conversion all happen on the pump's
// thread. Not part of the layer's public API.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/graphics/Image.h"
#include "platform/media/Asset.h"
#include "platform/media/VideoComposition.h"

namespace foundation {
class BackgroundWork;
}

namespace media {

class FramePump {
public:
    struct Frame {
        Time time;
        graphics::ImagePtr image;
        // Whether this is the frame for the time asked (false: the pump
        // has not composed that far yet).
        bool settled = false;
    };

    FramePump(AssetPtr asset, VideoCompositionPtr videoComposition, size_t capacity = 4);
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    std::function<void(uint64_t generation)> onReady;

    // Frames composed from now on are shrunk as far as they still cover
    // `width` x `height` pixels (proportions kept, never grown); 0 x 0
    // lifts the limit. Frames composed before keep their size.
    void setMaximumSize(int width, int height);

    // Starts composing from `t`; frames stop at `end` (exclusive).
    // Returns the new generation.
    uint64_t seek(const Time& t, const Time& end);
    // The frame showing at `t` (not before the last seek). Waits at most
    // `patience` for the pump to compose that far, then gives the best
    // frame composed so far (at once with no patience). An empty frame when
    // there is none yet.
    Frame frameAt(const Time& t, std::chrono::milliseconds patience = {});
    // The first grid time after `t`.
    Time nextFrameTime(const Time& t) const;
    // The last grid time at or before `t`.
    Time frameTimeAtOrBefore(const Time& t) const;
    Time frameDuration() const { return frameDuration_; }
    bool failed() const;
    std::string error() const;

private:
    void run();
    bool settled(const Time& t) const;
    // Takes the frames due by `t`, waking the pump for the room made.
    void takeUpTo(const Time& t);
    bool wanted() const;
    void noteDemand();
    AssetPtr asset_;
    VideoCompositionPtr videoComposition_;
    size_t capacity_;
    Time frameDuration_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> queue_;
    Frame current_;
    Time next_;         // the time the pump composes next
    Time asked_;        // the time of the latest frame asked for
    Time end_;
    int maxWidth_ = 0, maxHeight_ = 0;
    uint64_t generation_ = 0;
    bool announced_ = true;  // onReady already ran for this generation
    bool composed_ = false;  // a frame of this generation was composed
    bool stop_ = false;
    bool failed_ = false;
    std::string error_;
    // Held while a frame is wanted, from the moment it is (not only once
    // the pump's thread wakes for it).
    std::unique_ptr<foundation::BackgroundWork> demand_;
    std::thread thread_;
};

}  // namespace media
