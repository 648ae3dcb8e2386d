#pragma once
// The local back end's HTTP server (cpp-httplib):
//   POST /velta/api/<endpoint>          the endpoint's JSON answer; the body is
//                                       a JSON object or a multipart form; an
//                                       unknown endpoint or another body gets
//                                       a JSON error answer
//   GET  /velta/content/<folder>/<file> a file of the content folder
//   GET  /unsplash/...                  the sample free-photo service
//                                       (FreePhotoFeed.h)
// Path segments are percent-decoded one by one and each must be a plain
// name (ContentFolder::isPlainName), so no request reaches outside the
// content folder. Every request is logged to stderr with its status.

#include <memory>
#include <string>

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

    // The segments of a request target's path, each percent-decoded; nothing
    // when an escape is malformed or decodes to NUL.
    static std::optional<std::vector<std::string>> pathSegments(const std::string& target);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
