#pragma once
// Sound out to the machine's audio device through SDL2, or to a null sink
// when there is none (no device, SDL_AUDIODRIVER=dummy, or
// VELTA_AUDIO_OUTPUT=none). The null sink pulls nothing: players keep
// time by the main run loop's clock either way, so playback still
// advances without a device.
//
// The source callback runs on SDL's audio thread and must fill `frames`
// interleaved float sample frames (silence when it has nothing).

#include <functional>
#include <memory>

#include "platform/media/AudioSampleReader.h"

namespace media {

class AudioOutput {
public:
    using Source = std::function<void(float* out, int frames)>;

    // Opens the device (started paused), or a null sink.
    static std::unique_ptr<AudioOutput> open(AudioFormat format, Source source);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool isNullSink() const { return device_ == 0; }
    // How many outputs (devices or null sinks) are open in the process.
    static int openCount();
    const AudioFormat& format() const { return format_; }
    void setPaused(bool paused);
    // Runs `f` while the audio thread is not inside the source.
    void withSourceLocked(const std::function<void()>& f);

private:
    AudioOutput() = default;
    static void callback(void* self, unsigned char* stream, int length);
    unsigned device_ = 0;
    AudioFormat format_;
    Source source_;
};

}  // namespace media
