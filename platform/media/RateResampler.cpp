/*
 * Steps a fractional read position through buffered input, blending the two frames around it. read
 * advances pos_ by the rate for each output frame, and fill pulls input when the buffer runs
 * short. Both buffer and fraction carry over between calls, so blocks join without a jump.
 */
#include "platform/media/RateResampler.h"

#include <algorithm>
#include <cmath>

namespace media {

void RateResampler::reset() {
    in_.clear();
    pos_ = 0;
    ended_ = false;
}

bool RateResampler::fill(const Pull& pull, size_t needFrames) {
    const auto ch = static_cast<size_t>(channels_);
    while (in_.size() / ch < needFrames && !ended_) {
        size_t have = in_.size() / ch;
        int want = static_cast<int>(std::max<size_t>(needFrames - have, 512));
        in_.resize((have + static_cast<size_t>(want)) * ch);
        int got = std::max(0, pull(in_.data() + have * ch, want));
        in_.resize((have + static_cast<size_t>(got)) * ch);
        // A short pull counts as the end; no more input is asked for until reset.
        if (got < want) ended_ = true;
    }
    return in_.size() / ch >= needFrames;
}

int RateResampler::read(const Pull& pull, float* out, int frames, double rate) {
    const auto ch = static_cast<size_t>(channels_);
    // Written this way round so that NaN also falls back to 1.
    if (!(rate > 0)) rate = 1;
    int done = 0;
    for (; done < frames; ++done) {
        auto i = static_cast<size_t>(pos_);
        if (!fill(pull, i + 2)) {
            if (in_.size() / ch <= i) break;  // nothing left
            // The last frame: no neighbour to blend with.
            std::copy_n(in_.data() + i * ch, ch, out + static_cast<size_t>(done) * ch);
        } else {
            // At rate 1.5 the positions run 0, 1.5, 3, so the second output is halfway between
            // frames 1 and 2.
            auto f = static_cast<float>(pos_ - static_cast<double>(i));
            const float* a = in_.data() + i * ch;
            const float* b = a + ch;
            for (size_t c = 0; c < ch; ++c) out[static_cast<size_t>(done) * ch + c] = a[c] + (b[c] - a[c]) * f;
        }
        pos_ += rate;
    }
    // Drop whole frames already passed.
    auto consumed = std::min(static_cast<size_t>(pos_), in_.size() / ch);
    in_.erase(in_.begin(), in_.begin() + static_cast<long>(consumed * ch));
    // At high rates pos_ can pass the buffered input: 5.5 with 4 frames held leaves 1.5 still to
    // skip.
    pos_ -= static_cast<double>(consumed);
    return done;
}

}  // namespace media
