/*
 * Fetches one song and lets it reach its destination only after it has decoded as sound.
 * startSongDownload cleans the address, marks the song as started and hands the request to the
 * shared HTTP client. The body lands in a hidden sibling file, and the completion passes it
 * through decodesAsSound before the rename. The song object carries the progress between these
 * steps, so it has to be written before each call of `changed`.
 */
#include "editors/videotools/SongDownload.h"

#include <algorithm>
#include <vector>

#include "editors/videotools/SongCatalogue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/media/Asset.h"
#include "platform/media/AudioSampleReader.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

namespace velta::songs {

namespace {

// 64 MiB, 67,108,864 bytes; the client gets it as the limit for a body.
constexpr size_t kMaxSongBytes = size_t{64} << 20;
// Above 0 on purpose: rows offer a download only at exactly 0, so a song just started cannot be
// started again by a second tap.
constexpr float kStarted = 0.01f;

constexpr int kCheckedFrames = 1024;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Where a body waits while it is checked: hidden beside the song, with the
// song's extension (the decoder takes it as a hint).
std::filesystem::path uncheckedPath(const std::filesystem::path& destination) {
    // "a.mp3" waits as ".unchecked-a.mp3". Staying in the same folder keeps the later rename
    // within one file system.
    return destination.parent_path() / (".unchecked-" + destination.filename().string());
}

// Puts a checked body in place; false (and nothing left behind) when it is
// not sound or cannot be moved.
bool placeSong(const std::filesystem::path& body, const std::filesystem::path& destination,
               SongDownloadFailure& failure) {
    std::string why;
    std::error_code ec;
    // Set ahead of each step, so whichever return gives false leaves the matching reason behind.
    failure = SongDownloadFailure::NotSound;
    if (!decodesAsSound(body, why)) {
        foundation::logLine("Error: the song " + destination.filename().string() + " is not sound: " + why);
        std::filesystem::remove(body, ec);
        return false;
    }
    failure = SongDownloadFailure::NotFetched;
    std::filesystem::rename(body, destination, ec);
    if (ec) {
        // Logged before the clean-up, because remove() overwrites `ec`.
        foundation::logLine("Error: the song cannot be put in place: " + ec.message());
        std::filesystem::remove(body, ec);
        return false;
    }
    foundation::logLine("File downloaded to: " + destination.string());
    return true;
}

}  // namespace

bool decodesAsSound(const std::filesystem::path& file, std::string& why) {
    auto asset = media::Asset::open(file.string(), &why);
    if (!asset) return false;
    auto sound = asset->tracksWithMediaType(media::MediaType::Audio);
    // The segment check also guards the front() calls below, which need a non-empty list.
    if (sound.empty() || sound.front()->segments().empty()) {
        why = "no sound stream";
        return false;
    }
    media::AudioFormat format;
    auto reader = media::AudioSampleReader::open(file.string(), sound.front()->segments().front().streamIndex,
                                                 format, &why);
    if (!reader) return false;
    // Sized after open, which supplies the format: two channels need 2048 floats for 1024 frames.
    std::vector<float> samples(static_cast<size_t>(kCheckedFrames * format.channels));
    if (reader->read(samples.data(), kCheckedFrames) > 0) return true;
    why = "no samples decode";
    return false;
}

std::string escapedAddress(std::string_view address) {
    std::string out, plain;
    for (size_t i = 0; i < address.size(); ++i) {
        // A '%' without two hex digits after it, such as the one in "50%", is ordinary text and
        // gets escaped itself.
        if (address[i] == '%' && i + 2 < address.size() && isHex(address[i + 1]) &&
            isHex(address[i + 2])) {
            out += foundation::percentEncodeQuery(plain) + std::string(address.substr(i, 3));
            plain.clear();
            // The loop's own ++i steps over the third character of the escape.
            i += 2;
        } else {
            plain += address[i];
        }
    }
    return out + foundation::percentEncodeQuery(plain);
}

std::shared_ptr<net::HttpTask> startSongDownload(const std::shared_ptr<StickerClass>& song,
                                                 const std::filesystem::path& destination,
                                                 std::function<void()> changed,
                                                 std::function<void(SongDownloadFailure)> failed) {
    // A null result means nothing was started: neither callback runs and `progress` keeps its
    // value.
    if (!song) return nullptr;
    std::string address = escapedAddress(song->strUrl.value_or(""));
    if (!isWebAddress(address)) {
        foundation::logLine("Error: a song address that is not http(s) is not fetched");
        return nullptr;
    }
    song->progress = kStarted;
    if (changed) changed();
    net::DownloadRequest request;
    request.url = address;
    request.name = "song";
    request.destination = net::DownloadRequest::to(uncheckedPath(destination));
    request.maxBodyBytes = kMaxSongBytes;
    request.progress = [song, changed](double fraction) {
        if (song->progress >= 1) return;
        song->progress = std::max(kStarted, static_cast<float>(fraction));
        // A fraction of 1.0 is held at 0.99, since 1 would let a row play or pick a file that is
        // still unchecked.
        if (song->progress >= 1) song->progress = 0.99f;  // 1 only once the file is in place
        if (changed) changed();
    };
    request.completion = [song, changed, failed, destination](const net::DownloadResult& result) {
        auto failure = SongDownloadFailure::NotFetched;
        // placeSong runs only for a complete answer; otherwise `failure` stays NotFetched.
        bool placed = result.ok() && placeSong(result.path, destination, failure);
        if (!result.ok()) foundation::logLine("Error: " + result.errorText);
        // Back to 0 makes the row offer the download again, and `changed` shows that before
        // `failed` reports the reason.
        song->progress = placed ? 1 : 0;
        if (changed) changed();
        if (!placed && failed) failed(failure);
    };
    return net::HttpClient::shared().download(std::move(request));
}

}  // namespace velta::songs
