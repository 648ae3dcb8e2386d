#pragma once
// The free-photo service as the app uses it: its addresses, the reading of
// its answers and the Documents/UNSPLASH cache of downloaded photos.
//
// Settings: "freePhotoServiceURL" (the service's origin, http or https) and
// "freePhotoAccessKey" (the app's client identifier at the service). The
// key only ever travels in a request's query, which the network layer
// never logs; nothing here writes an address into a log line.
//
// A photo record is the service's JSON object; the app reads "id" (which
// must be one safe path component: it is the cache file's name),
// "urls" -> "thumb" and "urls" -> "regular". A list answer counts only with
// a 2xx status and a JSON array (the latest list) or an object whose
// "results" is an array (a search); its records without a usable id are
// left out. Anything else is no answer: the caller's lists stay as they
// were.
//
// Downloads go through the network layer's download task: the body lands
// in a temporary file that is renamed to Documents/UNSPLASH/<id> only when
// it arrived whole with a 2xx status. A cached file that does not decode
// as a picture is deleted, so the next tap fetches it again.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpClient.h"

namespace velta {

class FreePhotoService {
public:
    static constexpr const char* kServiceSetting = "freePhotoServiceURL";
    static constexpr const char* kKeySetting = "freePhotoAccessKey";
    static constexpr const char* kFolder = "UNSPLASH";
    static constexpr double kTimeout = 8;
    static constexpr uint64_t kPageSize = 30;

    using Records = std::vector<foundation::Json>;
    using ListCompletion = std::function<void(std::optional<Records> records)>;
    // The picture, or nullptr when the download failed or the file does not
    // decode (the file is then gone).
    using DownloadCompletion = std::function<void(graphics::ImagePtr picture)>;

    // The service origin without a trailing "/"; empty when the setting is
    // missing or not an http(s) address.
    static std::string serviceAddress();
    static std::string accessKey();

    // "/photos?order_by=latest&page=P&per_page=30&client_id=K"; without a
    // page, the service's default paging ("/photos?order_by=latest&client_id=K").
    static std::string latestAddress(std::optional<uint64_t> page);
    // "/search/photos?query=W&per_page=30&page=P&client_id=K", W one
    // encoded query value.
    static std::string searchAddress(const std::string& word, uint64_t page);

    // The records of a list answer, or nothing (see above).
    static std::optional<Records> recordsOf(const net::HttpResponse& response, bool search);
    // The record's id when it is a safe path component, else empty.
    static std::string idOf(const foundation::Json& record);
    // "urls" -> key, or empty.
    static std::string urlOf(const foundation::Json& record, const char* key);

    // Documents/UNSPLASH/<id>; nothing for an unsafe id.
    static std::optional<std::filesystem::path> cachePath(const std::string& id);
    static bool isCached(const std::string& id);
    // The cached picture; a file that does not decode is deleted (nullptr).
    static graphics::ImagePtr cachedPicture(const std::string& id);

    // GET a list address; the completion runs on the main queue.
    static std::shared_ptr<net::HttpTask> requestList(const std::string& address, bool search,
                                                      ListCompletion completion,
                                                      net::HttpClient& session = net::HttpClient::shared());
    // Downloads `address` into the cache under `id` and reads it; `progress`
    // (may be empty) gets fractions on the main queue.
    static std::shared_ptr<net::HttpTask> download(const std::string& id, const std::string& address,
                                                   std::function<void(double)> progress,
                                                   DownloadCompletion completion,
                                                   net::HttpClient& session = net::HttpClient::shared());
};

}  // namespace velta
