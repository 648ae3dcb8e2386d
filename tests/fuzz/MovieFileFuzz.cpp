// A movie or sound file opened through the media layer, the way a picked
// clip or song is: any bytes give an asset or a reason. An opened asset's
// tracks describe themselves sanely, and each sound track it lists can be
// decoded from its start and from the middle. Decoding stops after a
// short stretch of sound and a few pictures, so a long input costs no
// more than a short one.

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/media/Asset.h"
#include "platform/media/AudioSampleReader.h"
#include "platform/media/VideoFrameReader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int kFramesPerRead = 512;
constexpr int kMaxReads = 8;  // about a tenth of a second at 44.1 kHz
constexpr int kMaxPictures = 3;

std::string writeInput(const uint8_t* data, size_t size) {
    auto file = fuzzsupport::scratchFolder() / "input.mov";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) fuzzsupport::violated("cannot write the input file");
    return file.string();
}

void checkTrack(const media::AssetTrack& track) {
    auto range = track.timeRange();
    if (!std::isfinite(range.start.seconds()) || !std::isfinite(range.duration.seconds()) ||
        range.duration.seconds() < 0)
        fuzzsupport::violated("a track covering no sane span of time");
    if (track.mediaType == media::MediaType::Audio && (track.sampleRate < 0 || track.channelCount < 0))
        fuzzsupport::violated("a sound track with a negative rate or channel count");
}

// Reads a few blocks; every sample written is a finite number.
void readSome(media::AudioSampleReader& reader, const media::AudioFormat& format) {
    std::vector<float> block(size_t(kFramesPerRead * format.channels));
    for (int i = 0; i < kMaxReads; ++i) {
        int got = reader.read(block.data(), kFramesPerRead);
        if (got < 0 || got > kFramesPerRead) fuzzsupport::violated("a read gave a count outside what was asked");
        for (int k = 0; k < got * format.channels; ++k)
            if (!std::isfinite(block[size_t(k)])) fuzzsupport::violated("a decoded sample that is no number");
        if (got < kFramesPerRead) return;
    }
}

void decodeSound(const std::string& path, const media::AssetTrack& track, const media::Time& duration) {
    if (track.segments().empty()) return;
    const media::AudioFormat format{44100, 2};
    std::string error;
    auto reader = media::AudioSampleReader::open(path, track.segments().front().streamIndex, format, &error);
    if (!reader) return;
    readSome(*reader, format);
    if (reader->seek(media::Time::makeWithSeconds(duration.seconds() / 2, 600), 1.5)) readSome(*reader, format);
}

void decodePictures(const std::string& path, const media::AssetTrack& track, const media::Time& duration) {
    if (track.segments().empty()) return;
    auto reader = media::VideoFrameReader::open(path, track.segments().front().streamIndex);
    if (!reader) return;
    for (int i = 0; i < kMaxPictures; ++i) {
        auto at = media::Time::makeWithSeconds(duration.seconds() * i / kMaxPictures, 600);
        auto picture = reader->frameAt(at, 16, 16);
        if (picture && (picture->pixelWidth() != 16 || picture->pixelHeight() != 16))
            fuzzsupport::violated("a picture not of the size asked for");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    const std::string path = writeInput(data, size);
    std::string error;
    auto asset = media::Asset::open(path, &error);
    if (!asset) {
        if (error.empty()) fuzzsupport::violated("a file was refused without a reason");
        return 0;
    }
    if (asset->tracks().empty()) fuzzsupport::violated("an asset opened with no track");
    auto duration = asset->duration();
    if (!std::isfinite(duration.seconds()) || duration.seconds() < 0) fuzzsupport::violated("an asset of no sane length");
    for (const auto& track : asset->tracks()) checkTrack(*track);
    auto shown = asset->presentationSize();
    if (!(shown.width >= 0) || !(shown.height >= 0)) fuzzsupport::violated("a negative presentation size");
    auto sounds = asset->tracksWithMediaType(media::MediaType::Audio);
    if (sounds.size() > size_t(media::Asset::kMaxSoundTracks)) fuzzsupport::violated("more sound tracks than kept");
    for (const auto& track : sounds) decodeSound(path, *track, duration);
    auto videos = asset->tracksWithMediaType(media::MediaType::Video);
    if (!videos.empty()) decodePictures(path, *videos.front(), duration);
    return 0;
}
