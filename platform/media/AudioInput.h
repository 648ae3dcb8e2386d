#pragma once
// Where recordings come from: the machine's microphone through libavdevice
// (PulseAudio, then ALSA), or, when the VELTA_MICROPHONE_SOURCE environment
// variable or the "microphoneSource" setting names a sound file, that file
// played in step with the main run loop's clock (for tests and machines
// without a microphone). Not part of the layer's public API.

#include <memory>
#include <string>

#include "platform/media/AudioSampleReader.h"

namespace media {

class AudioInput {
public:
    // nullptr with `error` set when there is no microphone.
    static std::unique_ptr<AudioInput> open(AudioFormat format, std::string* error);
    virtual ~AudioInput() = default;

    const AudioFormat& format() const { return format_; }
    // Moves up to `maxFrames` captured sample frames into `out`, returning
    // how many there were.
    virtual int pull(float* out, int maxFrames) = 0;

protected:
    AudioFormat format_;
};

}  // namespace media
