#pragma once
// The local back end's HTTP server (cpp-httplib):
//   POST /velta/api/<endpoint>          the endpoint's JSON answer; the body is
//                                       a JSON object or a multipart form; an
//                                       unknown endpoint or another body gets
//                                       a JSON error answer
//   GET  /velta/content/<folder>/<file> a file of the content folder
//   GET  /unsplash/...                  the sample free-photo service
//                                       (FreePhotoFeed.h)
//   GET  /velta/photo/<name>            an account's profile photo (servePhotos)
//   GET  /velta/feed/<country>/rss/topsongs/limit=100/json
//                                       the sample top-songs feed (SongFeed.h)
// Bodies over 20 MB are refused; a form's parts reach the endpoint in the
// order they were sent.
// Path segments are percent-decoded one by one and each must be a plain
// name (ContentFolder::isPlainName), so no request reaches outside the
// content folder. Every request is logged to stderr with its status.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/backend/ContentFolder.h"
#include "devtools/backend/EndpointTable.h"

namespace backend {

class BackendServer {
public:
    BackendServer(ContentFolder content, EndpointTable endpoints);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds to host:port (port 0: a free port); the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when the server could not run.
    bool run();
    // Safe from any thread (and from a signal-waiting thread).
    void stop();

    // The bytes of the photo named by the last path segment; nothing when
    // there is no such photo. Set before run().
    using PhotoSource = std::function<std::optional<std::string>(const std::string& name)>;
    void servePhotos(PhotoSource source);

    // The segments of a request target's path, each percent-decoded; nothing
    // when an escape is malformed or decodes to NUL.
    static std::optional<std::vector<std::string>> pathSegments(const std::string& target);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
