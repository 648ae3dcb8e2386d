#pragma once
// What a finished request hands back: status, headers, body bytes, or why it
// failed. Answers carry the name the request was given, so one caller can
// tell several requests apart.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Why a transfer did not complete. An HTTP error status on a plain request is
// not a failure (the caller reads `status`); on a download it is.
enum class HttpError {
    None,
    Refused,    // the address is not http(s) or cannot be parsed, or the form was refused
    Transport,  // connection, TLS or protocol failure; the body broke off
    TimedOut,
    Cancelled,
    Status,     // a download answered with a status outside 2xx
    TooLarge,   // the body exceeded the request's limit
    File,       // the downloaded file could not be written or moved into place
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    std::string name;    // the request's name, as given
    long status = 0;     // 0 when no answer arrived
    HttpHeaders headers; // of the final answer, in the order received
    std::string body;    // raw bytes (empty for downloads)
    HttpError error = HttpError::None;
    std::string errorText;  // human-readable reason when error != None

    bool ok() const { return error == HttpError::None; }
    bool hasSuccessStatus() const { return status >= 200 && status < 300; }
    // First header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view headerName) const;
};

}  // namespace net
