#pragma once
// The back end's endpoints by name: POST /velta/api/<name> runs the handler
// registered under <name>. Each group of endpoints lives in a file of its
// own with one function that registers the group; standard() calls them
// all, so a new group adds one file and one line there.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/backend/ContentFolder.h"
#include "platform/foundation/Json.h"

namespace backend {

// One part of a multipart form, as it came.
struct FormPart {
    std::string name;
    std::string filename;  // "" for a text part
    std::string content;
};

struct ApiRequest {
    std::string endpoint;
    foundation::Json body;      // the request's JSON object (the app's envelope), or a form's text fields
    bool form = false;          // the body came as a multipart form
    std::string contentBase;    // "http://<host>/velta/content/", the base of every file address
    const ContentFolder& content;
    std::vector<FormPart> parts = {};  // a form's parts in the order sent

    // The part named `name` that carries a file; null when there is none.
    const FormPart* filePart(std::string_view name) const;
    // "http://<host>/velta/<folder>/": a base beside the content's.
    std::string siblingBase(std::string_view folder) const;
};

struct ApiAnswer {
    int status = 200;
    foundation::Json body;

    // {"Status": "0", "message": ...}: no "Url", "Result" or "Category", so
    // the app takes it as a failed request.
    static ApiAnswer error(int status, const std::string& message);
};

using EndpointHandler = std::function<ApiAnswer(const ApiRequest&)>;

// How the design-template catalogue is served.
struct TemplateServing {
    bool hostile = false;  // the hostile catalogue instead of the sample one
    int failStatus = 0;    // not 0: every catalogue request answers this status
};

// The content folder the catalogue is served from: the hostile or the sample one.
std::string_view folderOf(const TemplateServing& serving);

class EndpointTable {
public:
    // Every endpoint the back end answers.
    static EndpointTable standard(const TemplateServing& templates = {});

    // Registers `handler` under `name`; a name registered twice keeps the last.
    void add(std::string name, EndpointHandler handler);
    // The handler of `name`; null when there is none.
    const EndpointHandler* find(std::string_view name) const;

private:
    std::map<std::string, EndpointHandler, std::less<>> handlers_;
};

// The groups (one file each).
void addPackListEndpoints(EndpointTable& table);  // getSticker, getFilter, getBackground, getFont, getOverlay
void addStoreEndpoints(EndpointTable& table);     // getStore, getNewMaterial
// getTemplateCategory, getTemplateFromCategory, getAllTemplate, getTemplate,
// searchTemplate, viewTemplate
void addTemplateEndpoints(EndpointTable& table, const TemplateServing& serving);
void addSelfieStickerEndpoints(EndpointTable& table);  // getSelfieSticker
// getTrendingTemplateCategory
void addTrendingEndpoints(EndpointTable& table, const TemplateServing& serving);
void addSongEndpoints(EndpointTable& table);  // getVideoMusicList

class AccountStore;
// login, Signup, updateProfile, forgotpassword (AccountEndpoints.cpp)
void addAccountEndpoints(EndpointTable& table, std::shared_ptr<AccountStore> accounts);

}  // namespace backend
