#pragma once
// What a WebNetworking request answers, always on the main queue, with the
// request name the caller gave (so one delegate can tell several requests
// apart). Every operation is optional; the "Extra" forms answer requests
// sent with an extra object.

#include <any>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/net/HttpResponse.h"

namespace velta {

class WebNetworkingDelegate {
public:
    virtual ~WebNetworkingDelegate() = default;

    // `result` is the answer decoded from JSON (an object or an array);
    // nothing when the body is not JSON (an error page, for instance). The
    // HTTP status is not looked at.
    virtual void webNetworkingSessionDidCompleteWithResultForRequest(const std::optional<foundation::Json>& /*result*/,
                                                                     const std::string& /*requestName*/) {}
    // A transport failure: no connection, time-out, cancellation, or a form
    // refused before sending. `error.error` and `error.errorText` say which.
    virtual void webNetworkingSessionDidFailWithErrorForRequest(const net::HttpResponse& /*error*/,
                                                                const std::string& /*requestName*/) {}
    virtual void webNetworkingSessionDidCompleteWithResultForRequestExtra(
        const std::optional<foundation::Json>& /*result*/, const std::string& /*requestName*/,
        const std::any& /*extra*/) {}
    virtual void webNetworkingSessionDidFailWithErrorForRequestExtra(const net::HttpResponse& /*error*/,
                                                                     const std::string& /*requestName*/,
                                                                     const std::any& /*extra*/) {}
};

}  // namespace velta
