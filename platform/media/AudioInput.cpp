/*
 * Supplies live sound from a configured file or from a capture device behind one pull() interface.
 * open() looks for a configured source first and tries the devices only when there is none; a
 * configured file that fails is an error, not a reason to fall back. The file input reads on the
 * caller's thread, as many frames as the clock allows. The device input has a thread that decodes
 * and converts to the requested format and fills buffer_, which pull() empties; mutex_ guards that
 * buffer.
 */
#include "platform/media/AudioInput.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/media/Asset.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/OptionalLibraries.h"

namespace media {

namespace {

// A sound file heard as if it were being captured now: as many frames as
// the clock has moved on since the first pull, silence after its end.
class FileAudioInput : public AudioInput {
public:
    FileAudioInput(std::unique_ptr<AudioSampleReader> reader, AudioFormat format)
        : reader_(std::move(reader)), start_(foundation::RunLoop::main().now()) {
        format_ = format;
    }
    int pull(float* out, int maxFrames) override {
        double now = foundation::RunLoop::main().now();
        // Frames due are counted from the start, not from the previous pull, so rounding errors do
        // not add up. At 48000 Hz, 0.5 s after the start, 24000 frames are due in total; with
        // 23000 delivered, this pull owes 1000.
        auto due = static_cast<int64_t>(std::llround((now - start_) * format_.sampleRate)) - delivered_;
        // If the clock has not moved, this gives 0. Frames beyond maxFrames stay due for the next
        // pull, since delivered_ grows only by n.
        int n = static_cast<int>(std::clamp<int64_t>(due, 0, maxFrames));
        int got = reader_->read(out, n);
        // The part the reader could not fill becomes silence and still counts as delivered, which
        // keeps the pace after the file's end.
        std::fill(out + static_cast<size_t>(got) * format_.channels, out + static_cast<size_t>(n) * format_.channels, 0.f);
        delivered_ += n;
        return n;
    }

private:
    std::unique_ptr<AudioSampleReader> reader_;
    double start_;
    int64_t delivered_ = 0;
};

// A capture device read on its own thread into a buffer of at most ten
// seconds (older sound is dropped when nobody pulls).
class DeviceAudioInput : public AudioInput {
public:
    DeviceAudioInput(ff::InputPtr input, ff::CodecPtr codec, AudioFormat format)
        : input_(std::move(input)), codec_(std::move(codec)) {
        format_ = format;
        // Started last, because capture() reads format_ and uses the buffer and mutex. For the
        // same reason thread_ is declared after the other members.
        thread_ = std::thread([this] { capture(); });
    }
    ~DeviceAudioInput() override {
        // The flag must be set before the join. capture() looks at it between packets, so the join
        // waits for a read in progress to return.
        stop_ = true;
        thread_.join();
    }
    int pull(float* out, int maxFrames) override {
        std::lock_guard lock(mutex_);
        const auto ch = static_cast<size_t>(format_.channels);
        // Only whole frames are taken, and pull() does not wait for more: 10 stereo samples in the
        // buffer give at most 5 frames, an empty buffer gives 0.
        size_t n = std::min(buffer_.size() / ch, static_cast<size_t>(maxFrames));
        std::copy_n(buffer_.begin(), n * ch, out);
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(n * ch));
        return static_cast<int>(n);
    }

private:
    // Ends when asked to stop, when the converter cannot be set up or when the device gives no
    // more packets; pull() then hands out what is left in the buffer and returns 0 after that.
    void capture() {
        auto packet = ff::makePacket();
        auto frame = ff::makeFrame();
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, format_.channels);
        SwrContext* raw = nullptr;
        if (swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, format_.sampleRate, &codec_->ch_layout,
                                codec_->sample_fmt, codec_->sample_rate, 0, nullptr) < 0 || swr_init(raw) < 0) {
            // The context is still a raw pointer here, so it has to be freed by hand; swr_free()
            // accepts null, which covers a failed allocation.
            swr_free(&raw);
            return;
        }
        ff::SwrPtr swr(raw);
        std::vector<float> converted;
        while (!stop_ && av_read_frame(input_.get(), packet.get()) >= 0) {
            avcodec_send_packet(codec_.get(), packet.get());
            av_packet_unref(packet.get());
            while (avcodec_receive_frame(codec_.get(), frame.get()) >= 0) {
                // This is an upper bound that includes samples the resampler still holds back; the
                // count really written is `got`.
                int outFrames = swr_get_out_samples(swr.get(), frame->nb_samples);
                converted.resize(static_cast<size_t>(std::max(outFrames, 0)) * format_.channels);
                uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(converted.data())};
                int got = swr_convert(swr.get(), dst, outFrames, const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
                av_frame_unref(frame.get());
                if (got <= 0) continue;
                // Locked only after decoding and converting, so that pull() waits for no more than
                // the copy into the buffer.
                std::lock_guard lock(mutex_);
                buffer_.insert(buffer_.end(), converted.begin(), converted.begin() + got * format_.channels);
                // Counted in samples: 48000 Hz stereo gives 960000. Both sizes are multiples of
                // the channel count, so the cut falls between frames and the channels keep their
                // order.
                size_t cap = static_cast<size_t>(format_.sampleRate) * format_.channels * 10;
                if (buffer_.size() > cap) buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<long>(cap));
            }
        }
    }
    ff::InputPtr input_;
    ff::CodecPtr codec_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<float> buffer_;
    std::thread thread_;
};

std::string configuredSource() {
    // The environment variable wins over the setting; an empty one counts as not set.
    if (const char* env = std::getenv("VELTA_MICROPHONE_SOURCE"); env && *env) return env;
    return foundation::Settings::text("microphoneSource").value_or("");
}

std::unique_ptr<AudioInput> openDevice(AudioFormat format) {
    ff::quietLogging();
    if (!ff::registerDevices()) return nullptr;
    for (const char* name : {"pulse", "alsa"}) {
        // Without sound cards ALSA has nothing to open (and says so loudly).
        if (std::string(name) == "alsa" && !std::filesystem::exists("/dev/snd")) continue;
        const AVInputFormat* driver = av_find_input_format(name);
        if (!driver) continue;
        AVFormatContext* raw = nullptr;
        // On failure FFmpeg frees the context itself. Once it is open, `input` owns it, so the
        // later `continue`s close the device before the next driver is tried.
        if (avformat_open_input(&raw, "default", driver, nullptr) < 0) continue;
        ff::InputPtr input(raw);
        if (avformat_find_stream_info(input.get(), nullptr) < 0 || input->nb_streams < 1) continue;
        auto codec = ff::openDecoder(input->streams[0], nullptr);
        if (!codec) continue;
        return std::make_unique<DeviceAudioInput>(std::move(input), std::move(codec), format);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<AudioInput> AudioInput::open(AudioFormat format, std::string* error) {
    std::string source = configuredSource();
    if (!source.empty()) {
        auto asset = Asset::open(source, error);
        if (!asset) return nullptr;
        auto audio = asset->tracksWithMediaType(MediaType::Audio);
        if (audio.empty() || audio.front()->segments().empty()) {
            if (error) *error = "No sound in the microphone source " + source;
            return nullptr;
        }
        // Only the first sound track is heard. Asset::open() gives a track a single segment, so
        // the front one names its stream.
        auto reader = AudioSampleReader::open(source, audio.front()->segments().front().streamIndex, format, error);
        if (!reader) return nullptr;
        return std::make_unique<FileAudioInput>(std::move(reader), format);
    }
    if (auto device = openDevice(format)) return device;
    if (error) *error = "No microphone is available";
    return nullptr;
}

}  // namespace media
