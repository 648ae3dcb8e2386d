#include "editors/videotools/SongDownload.h"

#include <algorithm>

#include "editors/videotools/SongCatalogue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

namespace velta::songs {

namespace {

constexpr size_t kMaxSongBytes = size_t{64} << 20;
constexpr float kStarted = 0.01f;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::string escapedAddress(std::string_view address) {
    std::string out, plain;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size() && isHex(address[i + 1]) &&
            isHex(address[i + 2])) {
            out += foundation::percentEncodeQuery(plain) + std::string(address.substr(i, 3));
            plain.clear();
            i += 2;
        } else {
            plain += address[i];
        }
    }
    return out + foundation::percentEncodeQuery(plain);
}

std::shared_ptr<net::HttpTask> startSongDownload(const std::shared_ptr<StickerClass>& song,
                                                 const std::filesystem::path& destination,
                                                 std::function<void()> changed, std::function<void()> failed) {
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
    request.destination = net::DownloadRequest::to(destination);
    request.maxBodyBytes = kMaxSongBytes;
    request.progress = [song, changed](double fraction) {
        if (song->progress >= 1) return;
        song->progress = std::max(kStarted, static_cast<float>(fraction));
        if (song->progress >= 1) song->progress = 0.99f;  // 1 only once the file is in place
        if (changed) changed();
    };
    request.completion = [song, changed, failed](const net::DownloadResult& result) {
        if (result.ok()) {
            foundation::logLine("File downloaded to: " + result.path.string());
            song->progress = 1;
        } else {
            foundation::logLine("Error: " + result.errorText);
            song->progress = 0;
        }
        if (changed) changed();
        if (!result.ok() && failed) failed();
    };
    return net::HttpClient::shared().download(std::move(request));
}

}  // namespace velta::songs
