#pragma once
// One sound output for the whole process: every player adds its sound as
// a source and the output plays their sum, clipped to -1..1. The output
// (the device, or the null sink, see AudioOutput) opens with the first
// source and closes when the last one goes, so nine players playing at
// once hold one device between them.
//
// Each source has a channel. A source renders on the audio thread only
// while its channel is not paused (channels start paused), into a buffer
// of its own that starts silent. channel.withSourceLocked(f) runs f while
// no source is rendering; destroying a channel returns only once its
// source will not run again. Channels are made and dropped on any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/AudioOutput.h"

namespace media {

class SharedAudioOutput {
public:
    // The process's output (never destroyed).
    static SharedAudioOutput& shared();

    class Channel {
    public:
        ~Channel();
        Channel(const Channel&) = delete;
        Channel& operator=(const Channel&) = delete;
        void setPaused(bool paused);
        bool isPaused() const;
        void withSourceLocked(const std::function<void()>& f);
        // Whether the output plays into the null sink.
        bool isNullSink() const;
        const AudioFormat& format() const { return owner_->format_; }

    private:
        friend class SharedAudioOutput;
        Channel(SharedAudioOutput* owner, uint64_t id) : owner_(owner), id_(id) {}
        SharedAudioOutput* owner_;
        uint64_t id_;
    };

    std::unique_ptr<Channel> addSource(AudioOutput::Source source);
    // Fills `frames` interleaved sample frames with the sum of the playing
    // sources: what the output pulls on the audio thread (tests pull it by
    // hand when the output is the null sink).
    void render(float* out, int frames);
    const AudioFormat& format() const { return format_; }
    size_t sourceCount() const;
    // Whether an output is open (while any source exists).
    bool isOpen() const;

private:
    struct Entry {
        uint64_t id;
        AudioOutput::Source source;
        bool playing = false;
    };
    SharedAudioOutput() = default;
    void removeSource(uint64_t id);
    void setPaused(uint64_t id, bool paused);
    bool isPaused(uint64_t id) const;
    Entry* find(uint64_t id);

    const AudioFormat format_{};
    // Opening and closing the output; taken before mix_, never while
    // holding it (closing waits for the audio thread, which takes mix_).
    mutable std::mutex lifecycle_;
    std::unique_ptr<AudioOutput> output_;
    mutable std::mutex mix_;  // the sources; held while they render
    std::vector<Entry> entries_;
    std::vector<float> scratch_;
    uint64_t nextId_ = 1;
};

}  // namespace media
