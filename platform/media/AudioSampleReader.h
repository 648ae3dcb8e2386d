#pragma once
// Decodes one audio stream of a file into interleaved float samples at one
// output rate and channel count, starting at any time and optionally
// playing the source faster or slower (the pitch moves with the speed, as
// a tape does). Memory stays at a few decoded frames.

#include <memory>
#include <string>
#include <vector>

#include "platform/media/Time.h"

namespace media {

struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
    bool operator==(const AudioFormat&) const = default;
};

class AudioSampleReader {
public:
    static std::unique_ptr<AudioSampleReader> open(const std::string& path, int streamIndex,
                                                   AudioFormat format, std::string* error = nullptr);
    ~AudioSampleReader();

    // Positions reading at source time `t`, consuming the source `speed`
    // times as fast as real time (speed > 0).
    bool seek(const Time& t, double speed = 1.0);
    // Writes up to `frames` sample frames (channels floats each) and returns
    // how many; fewer only at the end of the stream.
    int read(float* out, int frames);

private:
    struct State;
    explicit AudioSampleReader(std::unique_ptr<State> s);
    bool refill();
    std::unique_ptr<State> s_;
};

}  // namespace media
