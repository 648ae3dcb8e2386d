#pragma once
// Records the microphone into an AAC .m4a file (see AudioInput for where
// the sound comes from). The file is written under a temporary name and
// appears at the path only when stop() completes it.
//
// Without a microphone record() returns false and the recording finishes
// unsuccessfully at once: the delegate and onFinish hear false on the
// next turn of the main run loop. Otherwise they hear the outcome of
// stop() on the main thread.
//
// Metering (when enabled): updateMeters() takes the sound captured since
// the last update; averagePower is its RMS level and peakPower its peak,
// in decibels (0 for full scale, -160 for silence).

#include <functional>
#include <memory>
#include <string>

#include "platform/media/AudioSampleReader.h"

namespace foundation { class Timer; }

namespace media {

class AudioInput;
class AudioRecorder;
class MovieWriter;

class AudioRecorderDelegate {
public:
    virtual ~AudioRecorderDelegate() = default;
    virtual void audioRecorderDidFinishRecording(AudioRecorder&, bool /*successfully*/) {}
};

class AudioRecorder : public std::enable_shared_from_this<AudioRecorder> {
public:
    static std::shared_ptr<AudioRecorder> create(const std::string& path, AudioFormat format = {44100, 1});
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    bool meteringEnabled = false;

    bool prepareToRecord() { return true; }
    bool record();
    void stop();
    bool isRecording() const { return recording_; }
    // Seconds recorded so far.
    double currentTime() const;
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

    void updateMeters();
    float averagePowerForChannel(int channel) const;
    float peakPowerForChannel(int channel) const;

    std::weak_ptr<AudioRecorderDelegate> delegate;
    std::function<void(bool successfully)> onFinish;

private:
    AudioRecorder() = default;
    void drain();
    void finish(bool successfully);

    std::string path_;
    AudioFormat format_;
    bool recording_ = false;
    std::string error_;
    std::unique_ptr<AudioInput> input_;
    std::unique_ptr<MovieWriter> writer_;
    std::shared_ptr<foundation::Timer> timer_;
    int64_t framesWritten_ = 0;
    // Levels since the last updateMeters(), per channel.
    std::vector<double> sumSquares_, peak_;
    int64_t meterFrames_ = 0;
    std::vector<float> average_, peakPower_;
};

}  // namespace media
