#pragma once
// The envelope every back-end request of the screens follows.
//
// Address: the base address (the "backEnd" setting, an https origin,
// followed by "/velta/api/") with the endpoint name appended. Account
// requests carry passwords, so the back end is only ever reached over
// https: an http origin is taken as https, except on the loopback host
// (tests and the local back end). Catalogue and
// feed requests are POSTs of pretty-printed JSON carrying "os": "ios",
// "version": "full" and "versionNo": the app's short version, plus their own
// fields, with "Accept" and "Content-Type" "application/json" and
// "Content-Length"; account requests ("login", "forgotpassword") carry only
// their own fields. Each endpoint has its time-out (8 s for most, 10 s for
// "getTemplate" and "searchTemplate", the session's 60 s for the store, new
// material and selfie-sticker lists); "getTrendingTemplateCategory" adds no
// headers and "getTopUsers" is a GET. Nothing is cached. The answer comes
// back on the main queue.
//
//   BackEndRequest::send("getTemplateFromCategory", {{"categoryID", "12"}},
//       [](const net::HttpResponse& r, const std::optional<foundation::Json>& json) { ... });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

namespace velta {

class BackEndRequest {
public:
    enum class Method {
        JsonPost,   // envelope headers and body
        PlainPost,  // a JSON body and no headers
        Get,        // no body; "Accept" and "Content-Type" only
    };
    struct Endpoint {
        double timeoutSeconds = 8;
        bool envelope = true;  // adds "os", "version", "versionNo"
        Method method = Method::JsonPost;
    };
    using Completion = std::function<void(const net::HttpResponse&, const std::optional<foundation::Json>&)>;

    static constexpr double kSessionTimeout = 60;
    static constexpr const char* kDefaultOrigin = "https://velta.invalid";

    // "<origin>/velta/api/" from the "backEnd" setting.
    static std::string baseAddress();
    // "<origin>/velta/feed/": the top-songs feed the same back end serves.
    static std::string feedAddress();
    // The "backEnd" setting as secureOrigin makes it.
    static std::string origin();
    // `origin` without trailing slashes, its scheme made https unless it is
    // https already or names the loopback host.
    static std::string secureOrigin(std::string origin);
    static std::string address(std::string_view endpoint);
    // How an endpoint is sent; endpoints not in the table are catalogue
    // requests (envelope, 8 s).
    static Endpoint endpoint(std::string_view name);
    // `fields` (an object) with the envelope's three fields added.
    static foundation::Json envelope(foundation::Json fields = foundation::Json::object());
    // The request as it is sent, for `fields` (an object).
    static net::HttpRequest request(std::string_view endpoint, const foundation::Json& fields);

    // Sends the request; the completion gets the answer (whatever its
    // status) and its body decoded as a JSON object or array, if it is one.
    static std::shared_ptr<net::HttpTask> send(std::string_view endpoint, const foundation::Json& fields,
                                               Completion completion,
                                               net::HttpClient& session = net::HttpClient::shared());
};

}  // namespace velta
