/*
 * Turns an endpoint name and its JSON fields into an HTTP request and sends it. request() takes
 * the time-out, envelope choice and method from a fixed table and puts the address together from
 * the "backEnd" setting, which is looked up again for each request. send() passes the result to
 * the session and decodes the answer before calling the completion. Apart from the constant table
 * nothing is kept between calls.
 */
#include "model/BackEndRequest.h"

#include <map>

#include "model/WebNetworking.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Url.h"

namespace velta {

namespace {

using Method = BackEndRequest::Method;
constexpr double kSession = BackEndRequest::kSessionTimeout;

// Built on first use, which the language makes thread-safe. std::less<> lets find() take a
// string_view without first copying it into a std::string.
const std::map<std::string, BackEndRequest::Endpoint, std::less<>>& endpoints() {
    static const std::map<std::string, BackEndRequest::Endpoint, std::less<>> table = {
        {"getTemplateCategory", {8, true, Method::JsonPost}},
        {"getTemplateFromCategory", {8, true, Method::JsonPost}},
        {"getAllTemplate", {8, true, Method::JsonPost}},
        {"getTemplate", {10, true, Method::JsonPost}},
        {"searchTemplate", {10, true, Method::JsonPost}},
        {"getTrendingTemplateCategory", {8, true, Method::PlainPost}},
        {"getStore", {kSession, true, Method::JsonPost}},
        {"getSticker", {8, true, Method::JsonPost}},
        {"getFilter", {8, true, Method::JsonPost}},
        {"getBackground", {8, true, Method::JsonPost}},
        {"getFont", {8, true, Method::JsonPost}},
        {"getOverlay", {8, true, Method::JsonPost}},
        {"getNewMaterial", {kSession, true, Method::JsonPost}},
        {"getVideoMusicList", {8, true, Method::JsonPost}},
        {"getSelfieSticker", {kSession, true, Method::JsonPost}},
        {"getTopUsers", {kSession, false, Method::Get}},
        {"login", {8, false, Method::JsonPost}},
        {"forgotpassword", {8, false, Method::JsonPost}},
    };
    return table;
}

}  // namespace

std::string BackEndRequest::baseAddress() { return origin() + "/velta/api/"; }

std::string BackEndRequest::feedAddress() { return origin() + "/velta/feed/"; }

std::string BackEndRequest::origin() {
    return secureOrigin(foundation::Settings::text("backEnd").value_or(std::string(kDefaultOrigin)));
}

std::string BackEndRequest::secureOrigin(std::string origin) {
    while (!origin.empty() && origin.back() == '/') origin.pop_back();
    auto url = net::Url::parse(origin);
    if (!url || url->scheme == "https" || url->isLoopback()) return origin;
    auto colon = origin.find(':');
    return "https" + origin.substr(colon);
}

std::string BackEndRequest::address(std::string_view endpoint) { return baseAddress() + std::string(endpoint); }

BackEndRequest::Endpoint BackEndRequest::endpoint(std::string_view name) {
    auto it = endpoints().find(name);
    return it == endpoints().end() ? Endpoint{} : it->second;
}

foundation::Json BackEndRequest::envelope(foundation::Json fields) {
    // Anything but an object, null included, is replaced by an empty object, since the assignments
    // below need one. They overwrite fields of the same names that the caller passed.
    if (!fields.is_object()) fields = foundation::Json::object();
    fields["os"] = "ios";
    fields["version"] = "full";
    fields["versionNo"] = foundation::Bundle::shortVersion();
    return fields;
}

net::HttpRequest BackEndRequest::request(std::string_view name, const foundation::Json& fields) {
    Endpoint e = endpoint(name);
    net::HttpRequest r;
    r.url = address(name);
    r.name = std::string(name);
    r.timeoutSeconds = e.timeoutSeconds;
    r.maxBodyBytes = net::kMaxJsonAnswerBytes;
    // Returns before a body is built, so fields passed to a GET endpoint are not sent.
    if (e.method == Method::Get) {
        r.method = "GET";
        r.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
        return r;
    }
    r.method = "POST";
    // Without the envelope the fields go out as they are, and a non-object becomes an empty
    // object, so a POST still carries a JSON object.
    r.body = WebNetworking::getJsonStringfromObject(e.envelope ? envelope(fields)
                                                               : (fields.is_object() ? fields : foundation::Json::object()));
    // This must follow the building of the body, whose size in bytes becomes "Content-Length". A
    // PlainPost request leaves with no headers set here.
    if (e.method == Method::JsonPost) {
        r.headers = {{"Accept", "application/json"},
                     {"Content-Type", "application/json"},
                     {"Content-Length", std::to_string(r.body.size())}};
    }
    return r;
}

std::shared_ptr<net::HttpTask> BackEndRequest::send(std::string_view name, const foundation::Json& fields,
                                                    Completion completion, net::HttpClient& session) {
    return session.send(request(name, fields),
                                          [completion = std::move(completion)](const net::HttpResponse& response) {
                                              // An empty completion is allowed. The body is
                                              // decoded only when the response is ok; otherwise
                                              // the completion gets the response with no JSON,
                                              // even if the error body held some.
                                              if (completion)
                                                  completion(response, response.ok()
                                                                           ? WebNetworking::decodeAnswer(response.body)
                                                                           : std::nullopt);
                                          });
}

}  // namespace velta
