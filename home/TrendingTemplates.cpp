/*
 * Fetches the trending template categories and turns the answer into Template objects. A failed
 * request ends with an empty optional and leaves the font address alone, while an answer that
 * cannot be read counts as an empty one and gives an empty list.
 */
#include "home/TrendingTemplates.h"

#include "app/AppDelegate.h"
#include "model/BackEndRequest.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"

namespace velta {

using foundation::Json;

namespace {

// Accepts a field sent as text or as a whole number, so 12 and "12" both give "12". A missing key,
// a fraction, a boolean or null gives an empty string.
std::string textOf(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return {};
}

}  // namespace

void TrendingTemplates::request(Completion completion) {
    BackEndRequest::send(kEndpoint, Json::object(),
                         [completion](const net::HttpResponse& response, const std::optional<Json>& json) {
                             if (!response.ok()) {
                                 foundation::logLine("Trending templates: the request failed: " + response.errorText);
                                 if (completion) completion(std::nullopt);
                                 return;
                             }
                             // Static, because answer is a reference and must have something
                             // lasting to refer to when there is no JSON object.
                             static const Json kNone = Json::object();
                             const Json& answer = json && json->is_object() ? *json : kNone;
                             auto font = textOf(answer, "FontUrl");
                             AppDelegate::shared()->setAppTemplateFontURL(
                                 font.empty() ? std::nullopt : std::optional<std::string>(font));
                             if (completion) completion(templatesOf(answer));
                         });
}

TrendingTemplates::List TrendingTemplates::templatesOf(const Json& answer) {
    List list;
    if (!answer.is_object()) return list;
    auto result = answer.find("Result");
    if (result == answer.end() || !result->is_array()) return list;
    const std::string base = textOf(answer, "Url");
    for (const auto& element : *result) {
        if (!element.is_object()) continue;
        auto item = std::make_shared<Template>();
        // strtol gives 0 for an empty or non-numeric text, so such a category id becomes 0.
        item->categoryId = static_cast<int32_t>(std::strtol(textOf(element, "categoryId").c_str(), nullptr, 10));
        item->name = textOf(element, "categoryName");
        const auto name = textOf(element, "name");
        if (!base.empty() && !name.empty()) item->imagePath = base + foundation::percentEncodeQueryValue(name) + ".jpeg";
        item->size = foundation::sizeFromString(textOf(element, "size"));
        list.push_back(item);
    }
    return list;
}

double TrendingTemplates::heightRatio(const Template* item) {
    // Written as "not above zero" so that NaN is caught as well. A size of 600 by 300 gives 0.5.
    if (!item || !(item->size.width > 0) || !(item->size.height > 0)) return kFallbackRatio;
    return item->size.height / item->size.width;
}

}  // namespace velta
