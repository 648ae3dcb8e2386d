/*
 * Fetches, caches and builds the category list that AppDelegate holds for the whole app. A
 * catalogue answer, fresh or stored, passes through createTemplateArray, which replaces the shared
 * list, adds "All" if the options ask for it and then tells the listeners. Later requests fill
 * single categories or append pages to "All". Options choose the endpoint, keys and steps of an
 * instance, and Events carry the outcome back. The requests that change the list hold the instance
 * weakly, so their answers are dropped once it is gone.
 */
#include "templates/catalogue/TemplateCatalogue.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "model/BackEndRequest.h"
#include "model/CachedAnswers.h"
#include "model/WebNetworking.h"
#include "platform/foundation/JsonPropertyList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ProgressHUD.h"
#include "templates/catalogue/TemplateCatalogueJson.h"

namespace velta {

using foundation::Json;

namespace {

constexpr const char* kCatalogueKey = "GetTemplateJson";
constexpr const char* kCategoryCacheKey = "GetTemplateCategoryJson";
constexpr const char* kTotalKey = "TotalDesignCategory";
constexpr const char* kAllName = "All";

foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

std::string textOf(const Json& answer, const char* key) {
    return TemplateCatalogueJson::textValue(TemplateCatalogueJson::member(answer, key)).value_or("");
}

bool wholeAnswer(const net::HttpResponse& response, const std::optional<Json>& json) {
    // An empty "Result" array still passes, because resultOf returns a pointer to it and not its
    // size.
    return response.ok() && response.hasSuccessStatus() && TemplateCatalogue::resultOf(json);
}

void setFontURL(const Json& answer) {
    // An answer without a font address leaves the earlier one in place.
    if (auto url = TemplateCatalogueJson::textValue(TemplateCatalogueJson::member(answer, "FontUrl")))
        AppDelegate::shared()->setAppTemplateFontURL(*url);
}

}  // namespace

std::shared_ptr<TemplateCatalogue> TemplateCatalogue::create(Options options, Events events,
                                                             net::HttpClient& session) {
    return std::shared_ptr<TemplateCatalogue>(new TemplateCatalogue(std::move(options), std::move(events), session));
}

// Creates an empty list on first use, so callers need not test for an unset one. This is the live
// list: a rebuild replaces its contents, so references to its elements must not be kept across
// one.
TemplateCatalogue::Categories& TemplateCatalogue::arrTemplate() {
    auto app = AppDelegate::shared();
    if (!app->arrTemplate) app->arrTemplate.emplace();
    return *app->arrTemplate;
}

const Json* TemplateCatalogue::resultOf(const Json& answer) {
    const Json* result = TemplateCatalogueJson::member(answer, "Result");
    return result && result->is_array() ? result : nullptr;
}

const Json* TemplateCatalogue::resultOf(const std::optional<Json>& answer) {
    return answer ? resultOf(*answer) : nullptr;
}

std::string TemplateCatalogue::idText(const Json& object) {
    // Uses the same decimal form as the cache key that manageCacheForCategory writes from
    // categoryId, so that a lookup by this text can find the entry.
    return std::to_string(TemplateCatalogueJson::integerValue(TemplateCatalogueJson::member(object, "id")));
}

// ---- Caches

bool TemplateCatalogue::manageCacheForCategory(const TemplateCategory& category, const Json& list) {
    // Nulls have no stored form: the conversion leaves them out.
    static const Json kNone = Json::array();
    // Anything but an array is stored as an empty list. kNone is static so that the reference can
    // bind to either value without a copy.
    const Json& whole = list.is_array() ? list : kNone;
    std::optional<foundation::PropertyList> stored;
    if (cachedAnswers::keepsAll("template list", whole.size())) {
        stored = foundation::propertyListFromJson(whole);
    } else {
        // Keeps the first kMaxEntries entries. This branch relies on keepsAll being false only for
        // longer lists, since begin() + kMaxEntries must not pass the end.
        Json kept(whole.begin(), whole.begin() + cachedAnswers::kMaxEntries);
        stored = foundation::propertyListFromJson(kept);
    }
    if (!stored) {
        foundation::logf("Template cache of category %d not stored", category.categoryId);
        return false;
    }
    // One defaults key holds the lists of all categories, so the whole dictionary is read, changed
    // in one entry and written back. Writing only the new entry would lose the others.
    auto cache = defaults().dictionaryForKey(kCategoryCacheKey).value_or(foundation::PropertyList::Dictionary{});
    cache[std::to_string(category.categoryId)] = std::move(*stored);
    bool ok = defaults().setObject(kCategoryCacheKey, std::move(cache));
    defaults().synchronize();
    return ok;
}

// Gives nullopt when there is no cache, no entry for the id or an entry that is not a list; build
// then leaves the category without templates.
std::optional<Json> TemplateCatalogue::cachedTemplates(const std::string& categoryId) {
    auto cache = defaults().dictionaryForKey(kCategoryCacheKey);
    if (!cache) return std::nullopt;
    auto it = cache->find(categoryId);
    if (it == cache->end()) return std::nullopt;
    auto list = foundation::jsonFromPropertyList(it->second);
    if (!list || !list->is_array()) return std::nullopt;
    return list;
}

// ---- Builds

TemplateCatalogue::Categories TemplateCatalogue::build(const Json& answer, const std::string& url) {
    Categories categories;
    // The answer must have passed resultOf before, as the pointer is used untested;
    // createTemplateArray makes that check.
    for (const auto& object : *resultOf(answer)) {
        if (!object.is_object()) continue;
        auto category = TemplateCatalogueJson::parseCategory(object);
        const Json* own = TemplateCatalogueJson::member(object, options.templatesKey);
        // Templates in the answer win over cached ones, even when their array is empty; the cache
        // is read only if the answer has no array for the category. A category with neither is
        // still added, empty.
        if (own && own->is_array()) {
            TemplateCatalogueJson::appendTemplates(*category, *own, url, true, options.setCategoryValue);
        } else if (auto cached = cachedTemplates(idText(object))) {
            TemplateCatalogueJson::appendTemplates(*category, *cached, url, true, options.setCategoryValue);
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

bool TemplateCatalogue::createTemplateArray(const std::string& text) {
    auto answer = WebNetworking::getJsonObjectfromString(text);
    // Tested before any change, so a bad answer leaves the font address and the list untouched and
    // sends no event.
    if (!resultOf(answer)) {
        foundation::logLine("Template catalogue: the answer holds no catalogue; the catalogue is kept");
        return false;
    }
    setFontURL(*answer);
    // The new list holds new category objects. Anyone still holding one from before has an object
    // that is no longer in the catalogue.
    arrTemplate() = build(*answer, textOf(*answer, "Url"));
    // Stored only when no total exists yet, and before "All" is added: a first answer with 12
    // categories stores 12, not 13, and later answers do not change it.
    if (!defaults().hasStoredValueForKey(kTotalKey)) defaults().setInteger(kTotalKey, int64_t(arrTemplate().size()));
    // Comes before the notification and the event, so listeners read the list with "All" already
    // in it.
    if (options.addAllCategory) addAllCategoryOption();
    if (options.postNotification)
        foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kArrTemplateNotification, {}, this);
    if (ui::ProgressHUD::isVisible()) ui::ProgressHUD::dismiss();
    if (events.catalogueBuilt) events.catalogueBuilt();
    return true;
}

bool TemplateCatalogue::buildFromCache() {
    auto text = defaults().stringForKey(kCatalogueKey);
    // False when nothing is stored or the stored text holds no catalogue. Stored text takes the
    // same path as a fresh answer, events included.
    return text && createTemplateArray(*text);
}

void TemplateCatalogue::addAllCategoryOption() {
    auto& categories = arrTemplate();
    // An answer that brings its own "All" keeps it where it is, and no page is requested here.
    // Otherwise the new one goes in front and moves each category up by one, and it must be
    // inserted before getAllTemplate, which finds it by name.
    if (std::any_of(categories.begin(), categories.end(), [](auto& c) { return c && c->name == kAllName; })) return;
    auto all = std::make_shared<TemplateCategory>();
    all->name = kAllName;
    categories.insert(categories.begin(), all);
    if (options.requestAllPage) getAllTemplate();
}

uint64_t TemplateCatalogue::clampedSelectedIndex() {
    auto count = arrTemplate().size();
    // With 3 categories a selection of 5 becomes 0 and 2 stays. An empty list also gives 0, which
    // is no valid index there, so callers must still test for emptiness.
    if (selectedIndex >= count) selectedIndex = 0;
    return selectedIndex;
}

// ---- Requests

void TemplateCatalogue::getTemplate() {
    auto weak = weakSelf();
    BackEndRequest::send(options.endpoint, Json::object(),
                         [weak](const net::HttpResponse& response, const std::optional<Json>& json) {
                             if (auto self = weak.lock()) self->catalogueAnswered(response, json);
                         }, session_);
}

void TemplateCatalogue::catalogueAnswered(const net::HttpResponse& response, const std::optional<Json>& json) {
    if (!wholeAnswer(response, json)) {
        foundation::logf("Template catalogue not updated: %s",
                         response.ok() ? ("status " + std::to_string(response.status)).c_str() : response.errorText.c_str());
        if (events.catalogueFailed) events.catalogueFailed();
        return;
    }
    // The raw body is stored so that buildFromCache can parse it again later. It is stored only
    // after the tests above, so a failed answer does not replace a cached one.
    cachedAnswers::storeText("template catalogue", kCatalogueKey, response.body);
    // A body that cannot be built reports failure as well, so an answer ends in either
    // catalogueBuilt or catalogueFailed, not both.
    if (!createTemplateArray(response.body) && events.catalogueFailed) events.catalogueFailed();
}

void TemplateCatalogue::getTemplateForCategory(const std::shared_ptr<TemplateCategory>& category) {
    if (!category) return;
    // The category is captured strongly below, so it outlives a rebuild of the list during the
    // request; the instance is not kept alive.
    auto weak = weakSelf();
    Json fields{{"categoryID", std::to_string(category->categoryId)}};
    BackEndRequest::send(
        "getTemplateFromCategory", fields,
        [weak, category](const net::HttpResponse& response, const std::optional<Json>& json) {
            auto self = weak.lock();
            if (!self) return;
            bool loaded = wholeAnswer(response, json);
            if (loaded) {
                const Json& list = *resultOf(json);
                manageCacheForCategory(*category, list);
                // Cleared so that the answer replaces the templates instead of being added to
                // them. A failed answer leaves both the templates and the cache as they were.
                category->templates.clear();
                TemplateCatalogueJson::appendTemplates(*category, list, textOf(*json, "Url"), true,
                                                       self->options.setCategoryValue);
            }
            // Sent after a failure too, with loaded false, so a listener can stop waiting.
            if (self->events.categoryLoaded) self->events.categoryLoaded(category, loaded);
        },
        session_);
}

void TemplateCatalogue::setBusy(bool busy) {
    // The flag changes before the event, so a listener that reads it sees the new value.
    isFetchingAllTemplates = busy;
    if (events.allPageBusy) events.allPageBusy(busy);
}

void TemplateCatalogue::getAllTemplate() {
    // One page at a time: the offset is the number of templates already loaded, so two requests at
    // once would ask for the same page.
    if (isFetchingAllTemplates) return;
    setBusy(true);
    auto& categories = arrTemplate();
    auto it = std::find_if(categories.begin(), categories.end(), [](auto& c) { return c && c->name == kAllName; });
    if (it == categories.end()) {
        setBusy(false);  // no request goes out, so nothing would clear the flag
        return;
    }
    // Copies the pointer because the iterator would not survive a rebuild of the list before the
    // answer comes.
    auto all = *it;
    auto weak = weakSelf();
    // With 40 templates loaded the next page starts at offset 40; an empty "All" starts at 0.
    Json fields{{"offset", std::to_string(all->templates.size())}};
    BackEndRequest::send("getAllTemplate", fields,
                         [weak, all](const net::HttpResponse& response, const std::optional<Json>& json) {
                             if (auto self = weak.lock()) self->allPageAnswered(all, response, json);
                         }, session_);
}

void TemplateCatalogue::searchTemplate(const std::string& text, size_t skip, SearchAnswer answered) {
    Json fields{{"search", text}, {"skip", std::to_string(skip)}, {"total", std::to_string(kSearchPage)}};
    // The callback captures no instance, so answered is called even if this object is gone, and it
    // must guard the lifetime of whatever it uses. A successful answer without a "Result" array
    // gives true and an empty list, which keeps "nothing found" apart from a failure.
    BackEndRequest::send("searchTemplate", fields,
                         [answered = std::move(answered)](const net::HttpResponse& response,
                                                          const std::optional<Json>& json) {
                             if (!response.ok() || !response.hasSuccessStatus()) {
                                 foundation::logf("Template search failed: %s",
                                                  response.ok() ? ("status " + std::to_string(response.status)).c_str()
                                                                : response.errorText.c_str());
                                 answered(false, {});
                                 return;
                             }
                             std::vector<std::shared_ptr<Template>> results;
                             if (const Json* list = resultOf(json)) {
                                 // A temporary category, needed because appendTemplates writes
                                 // into one; the shared list is not touched.
                                 TemplateCategory page;
                                 TemplateCatalogueJson::appendTemplates(page, *list, textOf(*json, "Url"), false, false);
                                 results = std::move(page.templates);
                             }
                             answered(true, std::move(results));
                         }, session_);
}

void TemplateCatalogue::allPageAnswered(const std::shared_ptr<TemplateCategory>& all,
                                        const net::HttpResponse& response, const std::optional<Json>& json) {
    // Cleared first and for failures as well, or no further page could be asked for. It also lets
    // a listener call getAllTemplate from inside allPageLoaded. A failure is seen only as the end
    // of the busy state.
    setBusy(false);
    if (!wholeAnswer(response, json)) return;
    setFontURL(*json);
    // Each template of "All" is tested against its own category's folder.
    TemplateCatalogueJson::appendTemplates(*all, *resultOf(json), textOf(*json, "Url"), false,
                                           options.setCategoryValue);
    if (events.allPageLoaded) events.allPageLoaded(all);
}

}  // namespace velta
