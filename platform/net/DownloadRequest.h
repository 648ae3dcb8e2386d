#pragma once
// A download for HttpClient::download: the body is written to a temporary
// file beside the destination and renamed into place only when the whole
// body arrived with a 2xx status. On any failure or cancel the partial file
// is removed and nothing appears at the destination.
//
// Callbacks: `progress` and `completion` run on the main queue;
// `destination` runs on the client's worker thread once the answer's status
// and headers are known, so it must only compute a path (no UI, no shared
// state without a lock).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/net/HttpResponse.h"

namespace net {

struct DownloadResult {
    std::string name;                // the request's name
    long status = 0;
    std::filesystem::path path;      // the final file when ok()
    HttpError error = HttpError::None;
    std::string errorText;

    bool ok() const { return error == HttpError::None; }
};

struct DownloadRequest {
    std::string url;     // http or https only
    std::string name;    // handed back in the result
    HttpHeaders headers;
    // Where the file goes; given the answer's status and headers. An empty
    // path fails the download. Parent folders are created when missing.
    std::function<std::filesystem::path(const HttpResponse& head)> destination;
    // Fraction 0..1 of the expected body, non-decreasing, ending at 1 on
    // success. Only reported when the server gives the body's length.
    std::function<void(double fraction)> progress;
    std::function<void(const DownloadResult&)> completion;
    // Fails with TimedOut when no byte arrives for this long (or the
    // connection cannot be made in this time).
    double idleTimeoutSeconds = 60;
    size_t maxBodyBytes = 0;  // 0: no limit

    // A destination callback that always answers `path`.
    static std::function<std::filesystem::path(const HttpResponse&)> to(std::filesystem::path path) {
        return [path = std::move(path)](const HttpResponse&) { return path; };
    }
};

}  // namespace net
