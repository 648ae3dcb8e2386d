/*
 * Posts JSON or multipart forms and hands the decoded answer, or the failure, to a weakly held
 * delegate. The sending methods pack the delegate, request name, optional extra and log flag into
 * a Delivery; forms then go through postForm(), everything else through start(), and both end in
 * deliver(). The running task sits in the single dataTask, so a second request started before the
 * first has ended would replace the handle stopRequest() cancels.
 */
#include "model/WebNetworking.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8.h"
#include "platform/net/Url.h"

namespace velta {

namespace {

const char* const kRule = "---------------------";  // 21 hyphens

// Text that does not parse is replaced by a fixed phrase, so it does not reach the log as it
// stands.
std::string addressForLog(const std::string& url) {
    auto parsed = net::Url::parse(url);
    return parsed ? parsed->logForm() : std::string("(not an address)");
}

// Matching ignores case. "key" counts only at the end of the name, the other words anywhere:
// "apiKey" and "accessTokenId" match, "keyboard" does not. The size test keeps size() - 3 from
// wrapping round on shorter names.
bool isSecretKey(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto has = [&](const char* part) { return key.find(part) != std::string::npos; };
    bool endsWithKey = key.size() >= 3 && key.compare(key.size() - 3, 3, "key") == 0;
    return has("password") || has("passwd") || has("secret") || has("token") || endsWithKey;
}

// The parameters as they may be logged: values under password, key, token
// and secret names hidden, at any depth.
foundation::Json redacted(const foundation::Json& value) {
    // Builds a copy and leaves the input alone. A matching name hides its whole value without
    // descending: {"tokens": ["a"]} becomes {"tokens": "<hidden>"}, while {"user": {"password":
    // "x"}} keeps "user" and hides only the inner value.
    if (value.is_object()) {
        foundation::Json out = foundation::Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = isSecretKey(it.key()) ? foundation::Json("<hidden>") : redacted(it.value());
        return out;
    }
    if (value.is_array()) {
        foundation::Json out = foundation::Json::array();
        for (const auto& item : value) out.push_back(redacted(item));
        return out;
    }
    return value;
}

void logOutcome(const std::string& requestName, bool ok) {
    foundation::logLine(kRule);
    foundation::logLine((ok ? "\U0001F44D " : "\U0001F44E ") + requestName);
    foundation::logLine(kRule);
}

}  // namespace

std::shared_ptr<WebNetworking> WebNetworking::create(net::HttpClient& session) {
    // The constructor is private, so std::make_shared cannot call it. The shared_ptr must own the
    // client before any request, since shared_from_this() throws otherwise. The session is a plain
    // pointer and has to outlive its use here.
    std::shared_ptr<WebNetworking> client(new WebNetworking());
    client->session = &session;
    return client;
}

void WebNetworking::sendRequestWithUrlParameaterDelegateWithRequestName(const std::string& url,
                                                                         const foundation::Json& parameters,
                                                                         std::weak_ptr<WebNetworkingDelegate> delegate,
                                                                         const std::string& requestName) {
    sendJson(url, parameters, {std::move(delegate), requestName, std::nullopt, true});
}

void WebNetworking::sendRequestWithUrlParameaterDelegateWithRequestNameExtra(
    const std::string& url, const foundation::Json& parameters, std::weak_ptr<WebNetworkingDelegate> delegate,
    const std::string& requestName, std::any extra) {
    // Even an empty std::any fills the optional, so deliver() still picks the "Extra" operations.
    sendJson(url, parameters, {std::move(delegate), requestName, std::move(extra), true});
}

void WebNetworking::sendJson(const std::string& url, const foundation::Json& parameters, Delivery delivery) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    // The body carries the parameters unchanged; only the logged copy below goes through
    // redacted().
    request.body = getJsonStringfromObject(parameters);
    request.timeoutSeconds = timeoutInterval;
    request.name = delivery.requestName;
    foundation::logLine(kRule);
    foundation::logLine(addressForLog(url));
    foundation::logLine(getJsonStringfromObject(redacted(parameters)));
    foundation::logLine(kRule);
    start(std::move(request), std::move(delivery));
}

void WebNetworking::uploadImageWithUrl(const std::string& url, const FormFields& parameters,
                                       const std::optional<std::string>& imageData, const std::string& imageName,
                                       std::weak_ptr<WebNetworkingDelegate> delegate,
                                       const std::string& requestName) {
    postForm(url, imageForm(parameters, imageData, imageName), {std::move(delegate), requestName, std::nullopt, true});
}

net::MultipartForm WebNetworking::imageForm(const FormFields& parameters, const std::optional<std::string>& imageData,
                                            const std::string& imageName) {
    net::MultipartForm form;
    // A repeated key is added once per entry, not merged.
    for (const auto& [key, value] : parameters) form.addField(key, value);
    if (imageData) form.addFile(imageName, imageName + ".jpg", "image/jpg", *imageData);
    return form;
}

net::MultipartForm WebNetworking::profileImageForm(const FormFields& parameters, const std::string& imageData,
                                                   const std::string& imageName) {
    // Only OrganizationID is taken from the parameters. The last entry wins when it is repeated;
    // when it is missing, the part is still added with an empty file name.
    std::string organization;
    for (const auto& [key, value] : parameters)
        if (key == "OrganizationID") organization = value;
    net::MultipartForm form = getHTTPBodyParamsFromDictionary({{"OrganizationID", organization}});
    form.addFile("ProfileImage", imageName + ".jpg", "image/jpg", imageData, {{"filetype", "image/jpg"}});
    return form;
}

void WebNetworking::uploadProfileImageWithUrl(const std::string& url, const FormFields& parameters,
                                              const std::optional<std::string>& imageData,
                                              const std::string& imageName,
                                              std::weak_ptr<WebNetworkingDelegate> delegate,
                                              const std::string& requestName) {
    Delivery delivery{std::move(delegate), requestName, std::nullopt, false};
    if (imageData) {
        postForm(url, profileImageForm(parameters, *imageData, imageName), std::move(delivery));
        return;
    }
    // No picture: the form's type with an empty body.
    auto empty = net::MultipartForm().build();
    net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"Content-Type", empty->contentType}};
    request.timeoutSeconds = timeoutInterval;
    request.name = requestName;
    // postForm() would send a built form as the body, so the empty post goes through start()
    // instead.
    start(std::move(request), std::move(delivery));
}

void WebNetworking::postForm(const std::string& url, const net::MultipartForm& form, Delivery delivery) {
    auto self = shared_from_this();
    // The callback copies `delivery` because the same call also reads its requestName: arguments
    // are evaluated in no fixed order, and a move could empty the name first. The captured `self`
    // keeps the client alive as long as the callback exists.
    dataTask = session->postMultipart(url, form, timeoutInterval, delivery.requestName,
                                      [self, delivery](const net::HttpResponse& response) {
                                          deliver(response, delivery);
                                          self->dataTask.reset();
                                      });
}

void WebNetworking::start(net::HttpRequest request, Delivery delivery) {
    request.maxBodyBytes = net::kMaxJsonAnswerBytes;
    auto self = shared_from_this();
    dataTask = session->send(std::move(request), [self, delivery](const net::HttpResponse& response) {
        deliver(response, delivery);
        // Cleared only after deliver(), so dataTask is still set while the delegate runs.
        self->dataTask.reset();
    });
}

void WebNetworking::stopRequest() {
    // Does nothing before a request starts or after its answer is handled. dataTask is not cleared
    // here but in the request's callback.
    if (dataTask) dataTask->cancel();
}

void WebNetworking::deliver(const net::HttpResponse& response, const Delivery& delivery) {
    if (delivery.log) logOutcome(delivery.requestName, response.ok());
    // Locked once and held to the end, so the delegate cannot be destroyed during its own call.
    // The outcome is logged before this, even when no delegate is left.
    auto delegate = delivery.delegate.lock();
    // This tests the transport, not the HTTP status: an error page that arrives whole takes the
    // success path below, with an empty result if it is not JSON.
    if (!response.ok()) {
        if (!delegate) return;
        if (delivery.extra) {
            delegate->webNetworkingSessionDidFailWithErrorForRequestExtra(response, delivery.requestName,
                                                                          *delivery.extra);
        } else {
            delegate->webNetworkingSessionDidFailWithErrorForRequest(response, delivery.requestName);
        }
        return;
    }
    if (!delegate) return;
    // Decoded only once a delegate is known to want it.
    auto result = decodeAnswer(response.body);
    if (delivery.extra) {
        delegate->webNetworkingSessionDidCompleteWithResultForRequestExtra(result, delivery.requestName,
                                                                           *delivery.extra);
    } else {
        delegate->webNetworkingSessionDidCompleteWithResultForRequest(result, delivery.requestName);
    }
}

net::MultipartForm WebNetworking::getHTTPBodyParamsFromDictionary(const FormFields& parameters) {
    net::MultipartForm form;
    for (const auto& [key, value] : parameters) form.addFile(key, value, "", "");
    return form;
}

std::string WebNetworking::getJsonStringfromObject(const foundation::Json& object) {
    return foundation::prettyJson(object);
}

std::optional<foundation::Json> WebNetworking::getJsonObjectfromString(std::string_view text) {
    return foundation::parseJson(text);
}

std::optional<foundation::Json> WebNetworking::decodeAnswer(const std::string& body) {
    if (!foundation::isValidUtf8(body)) return std::nullopt;
    std::string error;
    auto value = foundation::parseJson(body, &error);
    // Most parse failures return silently; only nesting beyond kMaxJsonDepth adds a log line.
    if (!value) {
        // Text that is no JSON is an ordinary failure; text nested too deeply is hostile.
        if (foundation::jsonNesting(body) > foundation::kMaxJsonDepth)
            foundation::logLine("A back-end answer of " + std::to_string(body.size()) + " bytes was refused: " + error);
        return std::nullopt;
    }
    // Bodies such as 12, "ok" or null are valid JSON but give no result, so a delegate that
    // receives a value can count on an object or an array.
    if (!(value->is_object() || value->is_array())) return std::nullopt;
    return value;
}

}  // namespace velta
