#pragma once
// The trending template categories the home screens ask the back end for
// ("getTrendingTemplateCategory", a POST of the envelope with no extra
// headers, 8 s). A transport failure changes nothing (the completion gets
// nothing); any other answer replaces the list: the templates of its
// "Result" (none when the answer is not JSON or has no "Result"), and the
// app delegate's template-font address from "FontUrl" (cleared when
// absent).
//
// Each element of "Result" becomes a Template: `categoryId` from
// "categoryId", `name` from "categoryName", `imagePath` = "Url" + the
// element.s "name" (percent-encoded as one segment) + ".jpeg", `size` from
// "size" read as a size string.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/Template.h"
#include "platform/foundation/Json.h"

namespace velta {

class TrendingTemplates {
public:
    static constexpr const char* kEndpoint = "getTrendingTemplateCategory";
    static constexpr double kFallbackRatio = 16.0 / 9.0;
    using List = std::vector<std::shared_ptr<Template>>;
    using Completion = std::function<void(std::optional<List> templates)>;

    static void request(Completion completion);
    // The templates of an answer (empty when it has no "Result" list).
    static List templatesOf(const foundation::Json& answer);
    // Height over width of the template's size; 16:9 without a template or
    // with a size of no width or no height.
    static double heightRatio(const Template* item);
};

}  // namespace velta
