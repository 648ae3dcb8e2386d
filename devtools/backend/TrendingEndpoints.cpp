// "getTrendingTemplateCategory": the trending design templates of the
// second home and the more-tools screen, made from the template catalogue
// the back end serves (TemplateCatalogue.h):
//   {"Status": "1", "Url": <catalogue folder>, "FontUrl": <template fonts>,
//    "Result": [template, ...]}
// The trending list is the first kTrendingPerCategory templates of every
// category, category after category; each is the catalogue's template
// object as it stands, so it carries "id", "name" (its preview is
// Url + name + ".jpeg"), "size", "categoryId" and "categoryName".
// A back end told to fail the catalogue fails this answer the same way.

#include "devtools/backend/EndpointTable.h"
#include "devtools/backend/TemplateCatalogue.h"

using foundation::Json;

namespace backend {

namespace {

constexpr size_t kTrendingPerCategory = 2;

Json trendingTemplates(const TemplateCatalogue& catalogue) {
    Json out = Json::array();
    for (const auto& category : catalogue.categories())
        for (size_t i = 0; i < category.templates.size() && i < kTrendingPerCategory; ++i)
            out.push_back(category.templates[i]);
    return out;
}

}  // namespace

void addTrendingEndpoints(EndpointTable& table, const TemplateServing& serving) {
    table.add("getTrendingTemplateCategory", [serving](const ApiRequest& request) {
        std::string url = request.contentBase + std::string(folderOf(serving)) + "/";
        std::string fontUrl = request.contentBase + std::string(TemplateCatalogue::kFontFolder) + "/";
        if (serving.failStatus != 0)
            return ApiAnswer{serving.failStatus,
                             {{"Status", "0"}, {"message", "the catalogue is failing on purpose"}}};
        std::string error;
        auto catalogue = TemplateCatalogue::load(request.content, folderOf(serving), &error);
        if (!catalogue) return ApiAnswer::error(500, error);
        return ApiAnswer{200,
                         {{"Status", "1"}, {"Url", url}, {"FontUrl", fontUrl}, {"Result", trendingTemplates(*catalogue)}}};
    });
}

}  // namespace backend
