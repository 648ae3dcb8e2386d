#pragma once
// Plays one sound file (or the sound of a movie) on the main run loop's
// clock, through the audio device when there is one (see AudioOutput).
//
// numberOfLoops: 0 plays once, n plays n more times, -1 loops until
// stopped. Each loop starts again from the beginning. The rate (0.5 to 2)
// applies only with enableRate set before playing; the pitch follows it.
// At the natural end the player stops, its time returns to 0 and the
// delegate and onFinish hear it on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/media/AudioSampleReader.h"
#include "platform/media/RateResampler.h"
#include "platform/media/SharedAudioOutput.h"

namespace foundation { class Timer; }

namespace media {

class AudioOutput;
class AudioPlayer;

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    virtual void audioPlayerDidFinishPlaying(AudioPlayer&, bool /*successfully*/) {}
};

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    // nullptr with `error` set when the file cannot be read or has no sound.
    static std::shared_ptr<AudioPlayer> createWithContentsOfPath(const std::string& path, std::string* error = nullptr);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    bool prepareToPlay() { return true; }
    bool play();
    void pause();
    // Stops playing; the time stays where it was.
    void stop();
    bool isPlaying() const { return playing_; }

    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int loops);
    double duration() const { return duration_; }
    double currentTime() const;
    void setCurrentTime(double seconds);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool enableRate = false;
    double rate() const { return rate_; }
    void setRate(double rate);
    const std::string& path() const { return path_; }

    std::weak_ptr<AudioPlayerDelegate> delegate;
    std::function<void(bool successfully)> onFinish;

private:
    AudioPlayer() = default;
    double effectiveRate() const { return enableRate ? rate_ : 1.0; }
    void anchor();
    void reschedule();
    void loopEnded();
    void render(float* out, int frames);
    void restartSound();

    std::string path_;
    int stream_ = -1;
    double duration_ = 0;
    int numberOfLoops_ = 0;
    int loopsLeft_ = 0;
    float volume_ = 1;
    double rate_ = 1;
    bool playing_ = false;
    double position_ = 0;     // file seconds at anchorClock_
    double anchorClock_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
    std::unique_ptr<AudioSampleReader> reader_;
    std::unique_ptr<RateResampler> resampler_;
    std::unique_ptr<SharedAudioOutput::Channel> output_;
};

}  // namespace media
