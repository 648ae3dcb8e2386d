#pragma once
// A small back-end client: one object per request. The caller creates it
// with WebNetworking::create(), starts one request and need not keep it:
// the running request keeps it alive until its answer has been handed to
// the delegate on the main queue. A request without a delegate (or whose
// delegate is gone) drops its answer.
//
//   WebNetworking::create()->uploadImageWithUrl(BackEndRequest::address("Signup"), fields,
//       jpeg, "userProfilePhoto", weakSelf, "UploadProfileImage");
//
// Forms are multipart/form-data with a boundary drawn at random until it
// occurs in no value; a value holding CR, LF or NUL (or a name holding a
// quote) is refused before anything is sent and reaches the delegate as a
// failure. Logs name the address without its query and never show
// passwords, keys or tokens.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/WebNetworkingDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

namespace velta {

class WebNetworking : public std::enable_shared_from_this<WebNetworking> {
public:
    // Form fields, sent in this order.
    using FormFields = std::vector<std::pair<std::string, std::string>>;
    // Time-out of the JSON post and the forms (the session's default).
    static constexpr double kDefaultTimeout = 60;

    // A client on `session` (the app's shared one unless given).
    static std::shared_ptr<WebNetworking> create(net::HttpClient& session = net::HttpClient::shared());

    // The session requests run on, and the running request.
    net::HttpClient* session = nullptr;
    std::shared_ptr<net::HttpTask> dataTask;
    // The whole request's time-out, connection included.
    double timeoutInterval = kDefaultTimeout;

    // POST of `parameters` as pretty-printed JSON, no headers added.
    void sendRequestWithUrlParameaterDelegateWithRequestName(const std::string& url,
                                                             const foundation::Json& parameters,
                                                             std::weak_ptr<WebNetworkingDelegate> delegate,
                                                             const std::string& requestName);
    // The same; the answer goes to the "Extra" operations with `extra`.
    void sendRequestWithUrlParameaterDelegateWithRequestNameExtra(const std::string& url,
                                                                  const foundation::Json& parameters,
                                                                  std::weak_ptr<WebNetworkingDelegate> delegate,
                                                                  const std::string& requestName, std::any extra);

    // A form of the fields, then, when `imageData` is given, the picture
    // as the part `imageName` with the file name "<imageName>.jpg" and type
    // "image/jpg".
    void uploadImageWithUrl(const std::string& url, const FormFields& parameters,
                            const std::optional<std::string>& imageData, const std::string& imageName,
                            std::weak_ptr<WebNetworkingDelegate> delegate, const std::string& requestName);
    // The profile-picture form: with image data, a part "OrganizationID"
    // whose file name is that field's value (empty body), then the part
    // "ProfileImage" with the picture as "<imageName>.jpg"; without image
    // data, an empty body. Nothing is logged.
    void uploadProfileImageWithUrl(const std::string& url, const FormFields& parameters,
                                   const std::optional<std::string>& imageData, const std::string& imageName,
                                   std::weak_ptr<WebNetworkingDelegate> delegate, const std::string& requestName);

    // Cancels the running request; its delegate hears of it as a failure.
    void stopRequest();

    // The forms the two upload operations send.
    static net::MultipartForm imageForm(const FormFields& parameters, const std::optional<std::string>& imageData,
                                        const std::string& imageName);
    static net::MultipartForm profileImageForm(const FormFields& parameters, const std::string& imageData,
                                               const std::string& imageName);
    // A form with one part per field, named by the key, whose file name is
    // the value and whose body is empty.
    static net::MultipartForm getHTTPBodyParamsFromDictionary(const FormFields& parameters);
    // Pretty-printed JSON text.
    static std::string getJsonStringfromObject(const foundation::Json& object);
    // The JSON value of the text; nothing when it is not JSON.
    static std::optional<foundation::Json> getJsonObjectfromString(std::string_view text);

    // The answer body as the delegate gets it: an object or an array decoded
    // from UTF-8 JSON; nothing for anything else.
    static std::optional<foundation::Json> decodeAnswer(const std::string& body);

private:
    WebNetworking() = default;
    struct Delivery {
        std::weak_ptr<WebNetworkingDelegate> delegate;
        std::string requestName;
        std::optional<std::any> extra;
        bool log = true;
    };
    void sendJson(const std::string& url, const foundation::Json& parameters, Delivery delivery);
    void start(net::HttpRequest request, Delivery delivery);
    void postForm(const std::string& url, const net::MultipartForm& form, Delivery delivery);
    static void deliver(const net::HttpResponse& response, const Delivery& delivery);
};

}  // namespace velta
