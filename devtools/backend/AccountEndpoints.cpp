// The account endpoints, over the users table (AccountStore.h):
//   "login"          JSON {"userEmail", "userPassword"}
//   "Signup"         a form: "userName", "userEmail", "userPhone",
//                    "userPassword", "refral_code" (and the app's
//                    "timeZone", "app_version", "deviceType"), with an
//                    optional JPEG part "userProfilePhoto"
//   "updateProfile"  a form: "userID", "userName", "userPhone", with an
//                    optional JPEG part "userProfilePhoto"
//   "forgotpassword" JSON {"userEmail"}
// The first three answer {"Status": "1", "message", "Result": the account}
// or a refusal {"Status": "0", "message"}; "forgotpassword" answers with a
// lower-case "status" and the same answer for known and unknown addresses
// (it sends no mail).
//
// Every "Signup" and "updateProfile" form is recorded on stderr as one line
// naming its parts in the order sent, without their values,
//   velta-backend: record Signup {"parts":[{"name":"userName"}, ...,
//       {"name":"userProfilePhoto","filename":"userProfilePhoto.jpg","bytes":1234}]}
// so a test can read back what the app sent; passwords never reach a line.

#include <cstdio>

#include "devtools/backend/AccountStore.h"
#include "devtools/backend/EndpointTable.h"

using foundation::Json;

namespace backend {

namespace {

constexpr const char* kPhotoPart = "userProfilePhoto";
constexpr size_t kMaxPhotoBytes = 10 * 1024 * 1024;

std::string field(const Json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void recordParts(const char* endpoint, const ApiRequest& request) {
    Json parts = Json::array();
    for (const auto& part : request.parts) {
        Json entry = {{"name", part.name}};
        if (!part.filename.empty()) {
            entry["filename"] = part.filename;
            entry["bytes"] = part.content.size();
        }
        parts.push_back(std::move(entry));
    }
    std::string line = Json{{"parts", parts}}.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fprintf(stderr, "velta-backend: record %s %s\n", endpoint, line.c_str());
}

Json accountJson(const Account& a, const ApiRequest& request) {
    std::string photo;
    if (!a.photoTag.empty()) photo = request.siblingBase("photo") + AccountStore::photoName(a.id) + "?v=" + a.photoTag;
    return {{"userID", std::to_string(a.id)}, {"userName", a.name},   {"userEmail", a.email},
            {"userPhone", a.phone},           {"userReferral", a.referral}, {"userProfilePhoto", photo},
            {"userCode", a.code}};
}

ApiAnswer accepted(const Account& account, const ApiRequest& request, const char* message) {
    return {200, {{"Status", "1"}, {"message", message}, {"Result", accountJson(account, request)}}};
}

ApiAnswer answerFor(const Outcome<Account>& outcome, const ApiRequest& request, const char* message) {
    if (const auto* refused = std::get_if<Refusal>(&outcome)) return ApiAnswer::error(200, refused->message);
    return accepted(std::get<Account>(outcome), request, message);
}

// The JPEG photo part; a refusal for a part that is not a JPEG picture or
// is too large; nothing when there is no photo part.
std::optional<std::string> photoOf(const ApiRequest& request, std::optional<Refusal>& refusal) {
    const FormPart* part = request.filePart(kPhotoPart);
    if (!part) return std::nullopt;
    const std::string& bytes = part->content;
    bool jpeg = bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
    if (!jpeg) refusal = Refusal{"The profile photo is not a JPEG picture."};
    else if (bytes.size() > kMaxPhotoBytes) refusal = Refusal{"The profile photo is too large."};
    return refusal ? std::nullopt : std::optional<std::string>(bytes);
}

EndpointHandler login(std::shared_ptr<AccountStore> accounts) {
    return [accounts](const ApiRequest& request) {
        auto account = accounts->signIn(field(request.body, "userEmail"), field(request.body, "userPassword"));
        if (!account) return ApiAnswer::error(200, "Invalid email or password.");
        return accepted(*account, request, "Login successfully");
    };
}

EndpointHandler signup(std::shared_ptr<AccountStore> accounts) {
    return [accounts](const ApiRequest& request) {
        recordParts("Signup", request);
        std::optional<Refusal> refusal;
        auto photo = photoOf(request, refusal);
        if (refusal) return ApiAnswer::error(200, refusal->message);
        NewAccount fields{field(request.body, "userName"), field(request.body, "userEmail"),
                          field(request.body, "userPhone"), field(request.body, "userPassword"),
                          field(request.body, "refral_code")};
        return answerFor(accounts->create(fields, photo), request, "Signup successfully");
    };
}

EndpointHandler updateProfile(std::shared_ptr<AccountStore> accounts) {
    return [accounts](const ApiRequest& request) {
        recordParts("updateProfile", request);
        std::optional<Refusal> refusal;
        auto photo = photoOf(request, refusal);
        if (refusal) return ApiAnswer::error(200, refusal->message);
        std::string id = field(request.body, "userID");
        if (id.empty() || id.size() > 15 || id.find_first_not_of("0123456789") != std::string::npos)
            return ApiAnswer::error(200, "No such account.");
        return answerFor(accounts->updateProfile(std::stoll(id), field(request.body, "userName"),
                                                 field(request.body, "userPhone"), photo),
                         request, "Profile updated successfully");
    };
}

ApiAnswer forgotPassword(const ApiRequest& request) {
    std::string email = field(request.body, "userEmail");
    if (email.empty() || email.find('@') == std::string::npos)
        return {200, {{"status", "0"}, {"message", "Invalid Email."}}};
    return {200, {{"status", "1"}, {"message", "If an account uses this address, a reset link will be sent to it."}}};
}

}  // namespace

void addAccountEndpoints(EndpointTable& table, std::shared_ptr<AccountStore> accounts) {
    if (!accounts) return;
    table.add("login", login(accounts));
    table.add("Signup", signup(accounts));
    table.add("updateProfile", updateProfile(accounts));
    table.add("forgotpassword", forgotPassword);
}

}  // namespace backend
