/*
 * Sums the sources of the playing channels into one output, which pulls render on its audio
 * thread. Channels hold just an id and forward their calls here. lifecycle_ covers opening,
 * closing and pausing the output, while mix_ covers the entries and stays held as the sources run.
 * The output itself is paused when no entry is playing.
 */
#include "platform/media/SharedAudioOutput.h"

#include <algorithm>

namespace media {

SharedAudioOutput& SharedAudioOutput::shared() {
    // Never destroyed: players living to the end of the process may still
    // drop their channels while statics go.
    static auto* output = new SharedAudioOutput();
    return *output;
}

std::unique_ptr<SharedAudioOutput::Channel> SharedAudioOutput::addSource(AudioOutput::Source source) {
    // Held to the end, so two threads adding the first source cannot both open an output.
    std::lock_guard life(lifecycle_);
    uint64_t id;
    {
        std::lock_guard lock(mix_);
        id = nextId_++;
        entries_.push_back({id, std::move(source), false});
    }
    if (!output_) {
        output_ = AudioOutput::open(format_, [this](float* out, int frames) { render(out, frames); });
        output_->setPaused(true);
    }
    return std::unique_ptr<Channel>(new Channel(this, id));
}

// Call with mix_ held and drop the pointer before releasing it: adding or erasing entries can move
// them.
SharedAudioOutput::Entry* SharedAudioOutput::find(uint64_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

void SharedAudioOutput::removeSource(uint64_t id) {
    std::unique_ptr<AudioOutput> closing;
    // Declared ahead of the guard, as locals are destroyed in reverse order: a source whose
    // destruction drops another channel would otherwise re-enter here with lifecycle_ locked.
    AudioOutput::Source gone;  // whatever it holds goes outside the locks
    std::lock_guard life(lifecycle_);
    bool anyPlaying = false;
    {
        // Waits out a render in progress, so the source cannot be running once its entry is gone.
        std::lock_guard lock(mix_);
        if (Entry* e = find(id)) gone = std::move(e->source);
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
        for (const auto& e : entries_) anyPlaying = anyPlaying || e.playing;
        // Leaves output_ null, so the pause below is skipped and the next addSource opens a fresh
        // output.
        if (entries_.empty()) closing = std::move(output_);
    }
    if (output_ && !anyPlaying) output_->setPaused(true);
    closing.reset();  // waits for the audio thread, which needs mix_ (free here)
}

void SharedAudioOutput::setPaused(uint64_t id, bool paused) {
    std::lock_guard life(lifecycle_);
    bool anyPlaying = false;
    {
        std::lock_guard lock(mix_);
        if (Entry* e = find(id)) e->playing = !paused;
        for (const auto& e : entries_) anyPlaying = anyPlaying || e.playing;
    }
    if (output_) output_->setPaused(!anyPlaying);
}

bool SharedAudioOutput::isPaused(uint64_t id) const {
    std::lock_guard lock(mix_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    // An id no longer listed counts as paused.
    return it == entries_.end() || !it->playing;
}

void SharedAudioOutput::render(float* out, int frames) {
    const size_t n = static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(format_.channels);
    std::fill(out, out + n, 0.f);
    std::lock_guard lock(mix_);
    if (scratch_.size() < n) scratch_.resize(n);
    for (auto& e : entries_) {
        if (!e.playing || !e.source) continue;
        // Cleared for each source: one that writes fewer frames would otherwise add the previous
        // source's leftovers.
        std::fill(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(n), 0.f);
        e.source(scratch_.data(), frames);
        for (size_t i = 0; i < n; ++i) out[i] += scratch_[i];
    }
    // Clipped after the sum, not per source: 0.8 + 0.7 - 0.6 passes as 0.9, while 0.8 + 0.7
    // becomes 1.
    for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

size_t SharedAudioOutput::sourceCount() const {
    std::lock_guard lock(mix_);
    return entries_.size();
}

bool SharedAudioOutput::isOpen() const {
    std::lock_guard life(lifecycle_);
    return output_ != nullptr;
}

// Must not run inside a source's callback: render holds mix_ there, and removeSource needs it.
SharedAudioOutput::Channel::~Channel() { owner_->removeSource(id_); }

void SharedAudioOutput::Channel::setPaused(bool paused) { owner_->setPaused(id_, paused); }

bool SharedAudioOutput::Channel::isPaused() const { return owner_->isPaused(id_); }

// f must not pause, query or drop a channel, since those take mix_ again and the mutex is not
// recursive.
void SharedAudioOutput::Channel::withSourceLocked(const std::function<void()>& f) {
    std::lock_guard lock(owner_->mix_);
    f();
}

bool SharedAudioOutput::Channel::isNullSink() const {
    std::lock_guard life(owner_->lifecycle_);
    return !owner_->output_ || owner_->output_->isNullSink();
}

}  // namespace media
