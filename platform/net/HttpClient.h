#pragma once
// The app's URL session: JSON posts, GETs, multipart forms and file
// downloads over libcurl. One worker thread runs every transfer of a client
// at once; every completion and progress callback is handed to the main
// queue (foundation::RunLoop::main()).
//
// Policy, for every request:
// - only http and https addresses; anything else fails at once (Refused);
// - TLS peers and host names are verified; redirects stay on http(s);
// - nothing is cached;
// - logs name the method, host and path only: never the query (it may carry
//   keys) and never a body (it may carry passwords).
//
//   net::HttpClient::shared().postJson(url, body, 8, "getStore",
//       [](const net::HttpResponse& r) { ... on the main thread ... });

#include <functional>
#include <memory>
#include <string>

#include "platform/net/DownloadRequest.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpTask.h"
#include "platform/net/MultipartForm.h"

namespace net {

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // The process's shared client (never destroyed).
    static HttpClient& shared();

    HttpClient();
    // Cancels what is still running; their completions still reach the main
    // queue as Cancelled.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any request. The completion gets the answer whatever its status.
    std::shared_ptr<HttpTask> send(HttpRequest request, Completion completion);

    // The three helpers below expect JSON answers: larger ones than
    // kMaxJsonAnswerBytes fail with TooLarge.
    // POST `jsonBody` with Accept and Content-Type "application/json" and
    // Content-Length.
    std::shared_ptr<HttpTask> postJson(const std::string& url, std::string jsonBody,
                                       double timeoutSeconds, std::string name, Completion completion);
    // GET with Accept and Content-Type "application/json" (as the back end expects).
    std::shared_ptr<HttpTask> get(const std::string& url, double timeoutSeconds, std::string name,
                                  Completion completion);
    // POST a multipart form. A refused form fails at once (Refused, with the
    // form's message) and nothing is sent.
    std::shared_ptr<HttpTask> postMultipart(const std::string& url, const MultipartForm& form,
                                            double timeoutSeconds, std::string name, Completion completion);

    // Downloads into a file (see DownloadRequest).
    std::shared_ptr<HttpTask> download(DownloadRequest request);

    // Transfers started and not yet completed.
    size_t activeCount() const;

private:
    struct Transfer;
    struct Ops;
    class Worker;
    std::shared_ptr<HttpTask> start(std::unique_ptr<Transfer> transfer);

    std::unique_ptr<Worker> worker_;
};

}  // namespace net
