#pragma once
// One request for HttpClient::send. Nothing is ever cached: every request
// goes to the server.

#include <cstddef>
#include <string>

#include "platform/net/HttpResponse.h"

namespace net {

// The most a JSON answer (a back-end list, a search) may bring: a few
// megabytes is far more than any real list, and keeps a hostile answer from
// filling memory and the caches made from it.
constexpr size_t kMaxJsonAnswerBytes = size_t{4} << 20;

struct HttpRequest {
    std::string method = "GET";
    std::string url;          // http or https only
    HttpHeaders headers;
    std::string body;         // sent as is when not empty (or when the method is POST)
    double timeoutSeconds = 60;  // the whole request, connection included
    std::string name;         // handed back in the answer
    size_t maxBodyBytes = 0;  // 0: no limit; larger answers fail with TooLarge
};

}  // namespace net
