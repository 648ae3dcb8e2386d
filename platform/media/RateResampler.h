#pragma once
// Plays a stream of interleaved float samples faster or slower by linear
// interpolation, as a tape run at another speed does: the pitch follows
// the rate. Pulls its input from a callback a block at a time.

#include <functional>
#include <vector>

namespace media {

class RateResampler {
public:
    // Fills up to `frames` sample frames and returns how many it got.
    using Pull = std::function<int(float* out, int frames)>;

    explicit RateResampler(int channels) : channels_(channels) {}
    // Forgets buffered input (after a seek).
    void reset();
    // Writes up to `frames` output frames, consuming about frames * rate
    // input frames; fewer only when the input ends.
    int read(const Pull& pull, float* out, int frames, double rate);

private:
    bool fill(const Pull& pull, size_t needFrames);
    int channels_;
    std::vector<float> in_;
    double pos_ = 0;  // read position in frames within in_
    bool ended_ = false;
};

}  // namespace media
