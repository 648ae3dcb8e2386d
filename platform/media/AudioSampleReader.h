#pragma once
// Decodes audio streams of a file into interleaved float samples at one
// output rate and channel count, starting at any time and optionally
// playing the source faster or slower (the pitch moves with the speed, as
// a tape does). Memory stays at a few decoded frames per stream.
//
// One reader may serve several streams of the file from one opening (the
// sound tracks of a movie, read side by side): each is read on its own
// with read(member, ...), and packets met for the others wait decoded in
// their buffers. A buffer never grows past kMaxAheadSeconds: a stream read
// that far behind the others gets silence instead (files interleave their
// streams far more closely than that).

#include <memory>
#include <string>
#include <vector>

#include "platform/media/Time.h"

struct AVFrame;

namespace media {

struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
    bool operator==(const AudioFormat&) const = default;
};

class AudioSampleReader {
public:
    static constexpr double kMaxAheadSeconds = 10;

    static std::unique_ptr<AudioSampleReader> open(const std::string& path, int streamIndex,
                                                   AudioFormat format, std::string* error = nullptr);
    // The streams `streamIndexes` of one file (each an audio stream, none
    // twice), as members 0, 1 ... in that order.
    static std::unique_ptr<AudioSampleReader> open(const std::string& path, const std::vector<int>& streamIndexes,
                                                   AudioFormat format, std::string* error = nullptr);
    ~AudioSampleReader();

    // Positions reading of every stream at source time `t`, consuming the
    // source `speed` times as fast as real time (speed > 0).
    bool seek(const Time& t, double speed = 1.0);
    // Writes up to `frames` sample frames (channels floats each) of the
    // first stream and returns how many; fewer only at the end of the stream.
    int read(float* out, int frames) { return read(0, out, frames); }
    // The same for stream `member`.
    int read(size_t member, float* out, int frames);

private:
    struct Member;
    struct State;
    explicit AudioSampleReader(std::unique_ptr<State> s);
    bool refill(Member& m);
    bool readPacket();
    void receiveFrames(Member& m);
    void appendFrame(Member& m, AVFrame* f);
    void finishStreams();
    bool othersFull(const Member& m) const;
    std::unique_ptr<State> s_;
};

}  // namespace media
