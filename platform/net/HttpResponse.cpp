/*
 * Looks a header up by linear scan; comparing lengths first keeps "Content" from matching
 * "Content-Type" and bounds the read.
 */
#include "platform/net/HttpResponse.h"

#include <strings.h>

namespace net {

std::optional<std::string> HttpResponse::header(std::string_view headerName) const {
    for (const auto& [key, value] : headers)
        if (key.size() == headerName.size() &&
            strncasecmp(key.data(), headerName.data(), key.size()) == 0)
            return value;
    return std::nullopt;
}

}  // namespace net
