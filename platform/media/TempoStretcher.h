#pragma once
// Plays a stream of interleaved float samples faster or slower while
// keeping its pitch (FFmpeg's "atempo" time stretch): at tempo 2 a second
// of input gives half a second of output with the same tones. Pulls its
// input from a callback a block at a time; holds only the filter's own
// short window, whatever the length of the stream.

#include <functional>
#include <memory>
#include <string>

#include "platform/media/AudioSampleReader.h"

namespace media {

class TempoStretcher {
public:
    // Fills up to `frames` sample frames and returns how many it got
    // (fewer only at the end of the input).
    using Pull = std::function<int(float* out, int frames)>;

    // `tempo` > 0: how many times as fast the output plays. nullptr with
    // `error` set when the filter cannot be built.
    static std::unique_ptr<TempoStretcher> create(AudioFormat format, double tempo, std::string* error = nullptr);
    ~TempoStretcher();
    TempoStretcher(const TempoStretcher&) = delete;
    TempoStretcher& operator=(const TempoStretcher&) = delete;

    double tempo() const;
    // Writes up to `frames` output frames; fewer only when the input ends.
    int read(const Pull& pull, float* out, int frames);

private:
    struct State;
    explicit TempoStretcher(std::unique_ptr<State> s);
    bool feed(const Pull& pull);
    std::unique_ptr<State> s_;
};

}  // namespace media
