/*
 * Opens an SDL audio device that pulls float samples from a source function, or an object that
 * only counts as open when no device is wanted or available. The device id tells the two apart:
 * while it is 0, pausing does nothing and a locked call just runs its function. SDL calls the
 * source on its own thread, so state the source reads should change under the device lock.
 */
#include "platform/media/AudioOutput.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/foundation/Log.h"

namespace media {

namespace {

std::atomic<int> openOutputs{0};

bool deviceWanted() {
    const char* choice = std::getenv("VELTA_AUDIO_OUTPUT");
    if (choice && std::string(choice) == "none") return false;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return !(driver && std::string(driver) == "dummy");
}

bool audioSubsystemUp() {
    static std::once_flag once;
    static bool up = false;
    // Runs once per process. A failure is remembered, so later opens go silent without another
    // attempt or log line.
    std::call_once(once, [] {
        up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!up) foundation::logf("Audio: no sound device (%s); playing silently", SDL_GetError());
    });
    return up;
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(AudioFormat format, Source source) {
    std::unique_ptr<AudioOutput> out(new AudioOutput());
    // Counted before the early returns, so null sinks count too and the destructor's decrement has
    // its match.
    openOutputs.fetch_add(1);
    out->format_ = format;
    out->source_ = std::move(source);
    if (!deviceWanted() || !audioSubsystemUp()) return out;
    SDL_AudioSpec want{}, have{};
    want.freq = format.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    want.callback = &AudioOutput::callback;
    want.userdata = out.get();
    // With 0 for the allowed changes SDL converts to the wanted format itself, so the source can
    // rely on format_ whatever the hardware uses.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        foundation::logf("Audio: cannot open a sound device (%s); playing silently", SDL_GetError());
        return out;
    }
    out->device_ = id;
    return out;
}

AudioOutput::~AudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    openOutputs.fetch_sub(1);
}

int AudioOutput::openCount() { return openOutputs.load(); }

void AudioOutput::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::withSourceLocked(const std::function<void()>& f) {
    if (device_) SDL_LockAudioDevice(device_);
    f();
    if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioOutput::callback(void* self, unsigned char* stream, int length) {
    auto* out = static_cast<AudioOutput*>(self);
    // With two channels, 8192 bytes are 8192 / (4 * 2) = 1024 frames.
    int frames = length / static_cast<int>(sizeof(float) * out->format_.channels);
    std::memset(stream, 0, static_cast<size_t>(length));
    if (out->source_) out->source_(reinterpret_cast<float*>(stream), frames);
}

}  // namespace media
