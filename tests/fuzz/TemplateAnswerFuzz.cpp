// The template answers: a catalogue answer ("getTemplate",
// "getTemplateCategory"), one category's list ("getTemplateFromCategory",
// kept in the defaults and read back) and the trending categories
// ("getTrendingTemplateCategory"). Any body is read the way the back end's
// answers are; a category list that was cached reads back as a list.

#include <cmath>

#include "home/TrendingTemplates.h"
#include "model/WebNetworking.h"
#include "platform/foundation/Container.h"
#include "templates/catalogue/TemplateCatalogue.h"
#include "templates/catalogue/TemplateCatalogueJson.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace velta;

namespace {

std::shared_ptr<TemplateCatalogue> catalogue() {
    TemplateCatalogue::Options options;
    options.requestAllPage = false;  // no request leaves the process
    options.postNotification = false;
    static auto shared = TemplateCatalogue::create(options);
    return shared;
}

void readCategoryList(const foundation::Json& answer) {
    const foundation::Json* list = TemplateCatalogue::resultOf(answer);
    if (!list) return;
    TemplateCategory category;
    category.categoryId = 7;
    const bool cached = TemplateCatalogue::manageCacheForCategory(category, *list);
    TemplateCatalogueJson::appendTemplates(category, *list, "https://example.invalid/", true, false);
    if (cached && !TemplateCatalogue::cachedTemplates("7")) fuzzsupport::violated("a cached category list is gone");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::useScratchContainer();
    const std::string body(fuzzsupport::text(data, size));
    (void)catalogue()->createTemplateArray(body);
    (void)catalogue()->clampedSelectedIndex();
    auto answer = WebNetworking::decodeAnswer(body);
    if (!answer) return 0;
    readCategoryList(*answer);
    for (const auto& item : TrendingTemplates::templatesOf(*answer)) {
        double ratio = TrendingTemplates::heightRatio(item.get());
        if (!(ratio > 0) || !std::isfinite(ratio)) fuzzsupport::violated("a trending template without a usable height");
    }
    return 0;
}
