// The design-template catalogue (see TemplateCatalogue.h). Every answer has
// "Status" "1", "Url" (the base of previews and packages: the catalogue's
// folder) and "Result":
//   "getTemplateCategory"      every category as {"id", "name", "value",
//                              "Template": [templates]}, and "FontUrl"
//   "getTemplate"              the same with the list under "templates"
//   "getTemplateFromCategory"  the templates of "categoryID" (none for an
//                              unknown id)
//   "getAllTemplate"           a page of kAllPage templates of every category
//                              from "offset" on, and "FontUrl"
//   "searchTemplate"           "total" (at most kMaxSearchPage) templates from
//                              "skip" on whose name or category holds "search"
//   "viewTemplate"             counts a view of "template_id" (a multipart
//                              form, as the editor sends it, or JSON)
// Every "viewTemplate" and "searchTemplate" request is recorded on stderr
// as one line,
//   velta-backend: record viewTemplate {"template_id":"12"}
// holding the fields it carried, so a test can read back what the app sent
// (the pages a search asked for, in order).
// A back end started to fail the catalogue answers the five catalogue
// requests with that status and a body shaped like an empty catalogue, so
// only the status tells the failure.

#include <cstdio>
#include <cstdlib>

#include "devtools/backend/EndpointTable.h"
#include "devtools/backend/TemplateCatalogue.h"

using foundation::Json;

namespace backend {

namespace {

constexpr size_t kAllPage = 6;
constexpr size_t kSearchPage = 14, kMaxSearchPage = 100;

struct Bases {
    std::string url, fontUrl;
};

Bases bases(const ApiRequest& request, const TemplateServing& serving) {
    return {request.contentBase + std::string(folderOf(serving)) + "/",
            request.contentBase + std::string(TemplateCatalogue::kFontFolder) + "/"};
}

// A count field given as decimal text or a number; `fallback` when absent,
// nothing when it is anything else or negative.
std::optional<size_t> count(const Json& body, const char* key, size_t fallback) {
    auto it = body.find(key);
    if (it == body.end()) return fallback;
    std::string text = TemplateCatalogue::idText(*it);
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<size_t>(std::strtoul(text.c_str(), nullptr, 10));
}

Json page(const std::vector<Json>& all, size_t from, size_t size) {
    Json out = Json::array();
    for (size_t i = from; i < all.size() && i < from + size; ++i) out.push_back(all[i]);
    return out;
}

Json categoryList(const TemplateCatalogue& catalogue, const char* listKey) {
    Json out = Json::array();
    for (const auto& c : catalogue.categories()) {
        Json category = c.fields;
        category[listKey] = c.templates;
        out.push_back(std::move(category));
    }
    return out;
}

using CatalogueAnswer = std::function<ApiAnswer(const TemplateCatalogue&, const ApiRequest&, const Bases&)>;

// Loads the catalogue for every request, or answers the failure it was told to.
EndpointHandler catalogueEndpoint(const TemplateServing& serving, CatalogueAnswer answer) {
    return [serving, answer = std::move(answer)](const ApiRequest& request) {
        Bases base = bases(request, serving);
        if (serving.failStatus != 0)
            return ApiAnswer{serving.failStatus,
                             {{"Status", "0"},
                              {"message", "the catalogue is failing on purpose"},
                              {"Url", base.url},
                              {"FontUrl", base.fontUrl},
                              {"Result", Json::array()}}};
        std::string error;
        auto catalogue = TemplateCatalogue::load(request.content, folderOf(serving), &error);
        if (!catalogue) return ApiAnswer::error(500, error);
        return answer(*catalogue, request, base);
    };
}

ApiAnswer categories(const TemplateCatalogue& catalogue, const char* listKey, const Bases& base) {
    return {200,
            {{"Status", "1"}, {"Url", base.url}, {"FontUrl", base.fontUrl}, {"Result", categoryList(catalogue, listKey)}}};
}

ApiAnswer fromCategory(const TemplateCatalogue& catalogue, const ApiRequest& request, const Bases& base) {
    auto id = request.body.find("categoryID");
    if (id == request.body.end() || TemplateCatalogue::idText(*id).empty())
        return ApiAnswer::error(400, "\"categoryID\" is missing");
    const auto* category = catalogue.category(TemplateCatalogue::idText(*id));
    Json result = category ? Json(category->templates) : Json::array();
    return {200, {{"Status", "1"}, {"Url", base.url}, {"Result", result}}};
}

ApiAnswer allTemplates(const TemplateCatalogue& catalogue, const ApiRequest& request, const Bases& base) {
    auto offset = count(request.body, "offset", 0);
    if (!offset) return ApiAnswer::error(400, "\"offset\" is not a count");
    return {200,
            {{"Status", "1"},
             {"Url", base.url},
             {"FontUrl", base.fontUrl},
             {"Result", page(catalogue.allTemplates(), *offset, kAllPage)}}};
}

void record(const char* endpoint, const ApiRequest& request) {
    std::string fields = request.body.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fprintf(stderr, "velta-backend: record %s %s\n", endpoint, fields.c_str());
}

ApiAnswer search(const TemplateCatalogue& catalogue, const ApiRequest& request, const Bases& base) {
    record("searchTemplate", request);
    auto skip = count(request.body, "skip", 0);
    auto total = count(request.body, "total", kSearchPage);
    auto text = request.body.find("search");
    if (!skip || !total || text == request.body.end() || !text->is_string())
        return ApiAnswer::error(400, "\"search\", \"skip\" or \"total\" is missing or malformed");
    Json result = page(catalogue.search(text->get<std::string>()), *skip, std::min(*total, kMaxSearchPage));
    return {200, {{"Status", "1"}, {"Url", base.url}, {"Result", result}}};
}

EndpointHandler viewTemplate(const TemplateServing& serving) {
    return [serving](const ApiRequest& request) {
        record("viewTemplate", request);
        auto id = request.body.find("template_id");
        if (id == request.body.end() || TemplateCatalogue::idText(*id).empty())
            return ApiAnswer::error(400, "\"template_id\" is missing");
        std::string error;
        auto catalogue = TemplateCatalogue::load(request.content, folderOf(serving), &error);
        if (!catalogue) return ApiAnswer::error(500, error);
        if (!catalogue->hasTemplate(TemplateCatalogue::idText(*id))) return ApiAnswer::error(404, "no such template");
        return ApiAnswer{200, {{"Status", "1"}, {"message", "view counted"}}};
    };
}

}  // namespace

void addTemplateEndpoints(EndpointTable& table, const TemplateServing& serving) {
    table.add("getTemplateCategory", catalogueEndpoint(serving, [](const auto& c, const auto&, const auto& b) {
                  return categories(c, "Template", b);
              }));
    table.add("getTemplate", catalogueEndpoint(serving, [](const auto& c, const auto&, const auto& b) {
                  return categories(c, "templates", b);
              }));
    table.add("getTemplateFromCategory", catalogueEndpoint(serving, fromCategory));
    table.add("getAllTemplate", catalogueEndpoint(serving, allTemplates));
    table.add("searchTemplate", catalogueEndpoint(serving, search));
    table.add("viewTemplate", viewTemplate(serving));
}

std::string_view folderOf(const TemplateServing& serving) {
    return serving.hostile ? TemplateCatalogue::kHostileFolder : TemplateCatalogue::kSampleFolder;
}

}  // namespace backend
