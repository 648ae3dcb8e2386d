/*
 * Builds the free-photo service's addresses, reads its lists and keeps downloaded photos as files
 * named by their id. A list goes from an address through requestList to recordsOf, which drops
 * records whose id could not serve as a file name. A photo goes through download into the cache
 * and is then read back by cachedPicture, so callers get a picture only if the saved file decodes.
 * The class holds no state of its own; settings and files are read at each call.
 */
#include "input/FreePhotoService.h"

#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/Url.h"

namespace velta {

namespace fs = std::filesystem;
using foundation::Json;

std::string FreePhotoService::serviceAddress() {
    // Slashes at the end are removed one by one, since the callers append paths that begin with
    // "/".
    auto text = foundation::Settings::text(kServiceSetting).value_or("");
    while (!text.empty() && text.back() == '/') text.pop_back();
    auto url = net::Url::parse(text);
    return url && url->isHttp() ? text : std::string();
}

std::string FreePhotoService::accessKey() { return foundation::Settings::text(kKeySetting).value_or(""); }

std::string FreePhotoService::latestAddress(std::optional<uint64_t> page) {
    std::string address = serviceAddress() + "/photos?order_by=latest";
    if (page) address += "&page=" + std::to_string(*page) + "&per_page=" + std::to_string(kPageSize);
    return address + "&client_id=" + foundation::percentEncodeQueryValue(accessKey());
}

std::string FreePhotoService::searchAddress(const std::string& word, uint64_t page) {
    return serviceAddress() + "/search/photos?query=" + foundation::percentEncodeQueryValue(word) +
           "&per_page=" + std::to_string(kPageSize) + "&page=" + std::to_string(page) +
           "&client_id=" + foundation::percentEncodeQueryValue(accessKey());
}

std::string FreePhotoService::idOf(const Json& record) {
    if (!record.is_object()) return {};
    auto it = record.find("id");
    if (it == record.end() || !it->is_string()) return {};
    const auto& id = it->get_ref<const std::string&>();
    // The id becomes a file name in cachePath, so one that could lead out of the folder is treated
    // as missing.
    return foundation::isSafePathComponent(id) ? id : std::string();
}

std::string FreePhotoService::urlOf(const Json& record, const char* key) {
    if (!record.is_object()) return {};
    auto urls = record.find("urls");
    if (urls == record.end() || !urls->is_object()) return {};
    auto it = urls->find(key);
    return it != urls->end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<FreePhotoService::Records> FreePhotoService::recordsOf(const net::HttpResponse& response,
                                                                    bool search) {
    if (!response.ok() || !response.hasSuccessStatus()) return std::nullopt;
    auto json = foundation::parseJson(response.body);
    if (!json) return std::nullopt;
    // Points into json instead of copying, so it is valid only while json lives. A search moves it
    // on to the "results" value.
    const Json* list = &*json;
    if (search) {
        if (!json->is_object()) return std::nullopt;
        auto it = json->find("results");
        if (it == json->end()) return std::nullopt;
        list = &*it;
    }
    if (!list->is_array()) return std::nullopt;
    Records records;
    for (const auto& record : *list) {
        // One bad record is skipped rather than failing the whole list, so the result can be
        // shorter than the answer or even empty, which still counts as an answer.
        if (idOf(record).empty()) {
            foundation::logLine("Free photos: a photo without a usable id is left out");
            continue;
        }
        records.push_back(record);
    }
    return records;
}

std::optional<fs::path> FreePhotoService::cachePath(const std::string& id) {
    return foundation::safeChildPath(foundation::Container::current().documents() / kFolder, id);
}

bool FreePhotoService::isCached(const std::string& id) {
    auto path = cachePath(id);
    std::error_code ec;
    // With the error code overload a file system problem reads as "not cached" instead of
    // throwing.
    return path && fs::is_regular_file(*path, ec);
}

// Decodes the file on each call. One that does not decode is removed, so isCached turns false and
// a later download can replace it.
graphics::ImagePtr FreePhotoService::cachedPicture(const std::string& id) {
    auto path = cachePath(id);
    if (!path || !isCached(id)) return nullptr;
    auto decoded = graphics::ImageCodec::decodeFile(*path);
    if (decoded.image) return decoded.image;
    foundation::logLine("Free photos: the saved photo " + id + " does not decode; it is removed");
    std::error_code ec;
    fs::remove(*path, ec);
    return nullptr;
}

std::shared_ptr<net::HttpTask> FreePhotoService::requestList(const std::string& address, bool search,
                                                             ListCompletion completion, net::HttpClient& session) {
    net::HttpRequest request;
    request.url = address;
    request.timeoutSeconds = kTimeout;
    request.maxBodyBytes = net::kMaxJsonAnswerBytes;
    request.name = search ? "searchPhotos" : "latestPhotos";
    return session.send(std::move(request), [search, completion = std::move(completion)](const net::HttpResponse& r) {
        auto records = recordsOf(r, search);
        if (!records) foundation::logLine("Free photos: the " + r.name + " request brought no photos (status " +
                                          std::to_string(r.status) + ")");
        if (completion) completion(std::move(records));
    });
}

std::shared_ptr<net::HttpTask> FreePhotoService::download(const std::string& id, const std::string& address,
                                                          std::function<void(double)> progress,
                                                          DownloadCompletion completion, net::HttpClient& session) {
    auto path = cachePath(id);
    // Without a usable path or an address the completion runs at once, before this returns, and
    // the returned task is null. Callers have to allow for both.
    if (!path || address.empty()) {
        if (completion) completion(nullptr);
        return nullptr;
    }
    net::DownloadRequest request;
    request.url = foundation::percentEncodeQuery(address);
    request.name = "freePhoto";
    request.destination = net::DownloadRequest::to(*path);
    request.progress = std::move(progress);
    request.completion = [id, completion = std::move(completion)](const net::DownloadResult& result) {
        if (!result.ok()) foundation::logLine("Free photos: the download of " + id + " failed: " + result.errorText);
        // The picture is read back from the cache file, not from the answer, so a complete
        // download that is no picture also ends as nullptr and its file is removed.
        graphics::ImagePtr picture = result.ok() ? cachedPicture(id) : nullptr;
        if (completion) completion(picture);
    };
    return session.download(std::move(request));
}

}  // namespace velta
