#pragma once
// The template catalogue core every template screen works through: the
// catalogue requests, the build of AppDelegate::arrTemplate from an answer,
// the user-defaults caches and the "All" pages. A screen owns one instance,
// passes in what differs for it (Options) and hears what happened (Events);
// the records themselves are the app-wide ones in AppDelegate::arrTemplate.
//
//   auto catalogue = TemplateCatalogue::create(TemplateCatalogue::designTab(), {
//       .catalogueBuilt = [weak] { ... reload ... },
//       .catalogueFailed = [weak] { ... hide the busy view ... }});
//   catalogue->getTemplate();
//
// Caches (user defaults):
//   "GetTemplateJson"          the last catalogue answer's text (either endpoint's)
//   "GetTemplateCategoryJson"  category id (decimal text) -> that category's
//                              last "Result" list, nulls dropped
//   "TotalDesignCategory"      the number of categories of the first build
//
// An answer replaces a cache or the live catalogue only when it is whole:
// a 2xx status, a JSON object, and a "Result" list. Anything else (a
// transport error, a 500, text that is not JSON, no "Result") leaves the
// caches and the catalogue as they were; catalogue answers then report
// catalogueFailed, category answers categoryLoaded(.., false), and an "All"
// page clears its busy flag.
//
// Main thread only; answers arrive on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/TemplateCategory.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"

namespace velta {

class TemplateCatalogue : public std::enable_shared_from_this<TemplateCatalogue> {
public:
    using Categories = std::vector<std::shared_ptr<TemplateCategory>>;

    struct Options {
        std::string endpoint = "getTemplateCategory";  // the catalogue request
        std::string templatesKey = "Template";         // a category object's template list
        bool addAllCategory = true;                    // the "All" category first, and its pages
        bool setCategoryValue = false;                 // templates carry their category's value
        bool postNotification = true;                  // "arrTemplateNotification" after a build
        bool requestAllPage = true;                    // a new "All" asks for its first page
    };
    // The catalogue screens' form and the Design tab's form.
    static Options catalogueScreen() { return {}; }
    static Options designTab() { return {"getTemplate", "templates", false, true, false}; }
    // The paged catalogue's form: its "All" page loads by dragging.
    static Options pagedCatalogue() {
        Options o;
        o.requestAllPage = false;
        return o;
    }

    struct Events {
        std::function<void()> catalogueBuilt;   // arrTemplate was rebuilt from an answer or the cache
        std::function<void()> catalogueFailed;  // a catalogue request brought no usable answer
        std::function<void(const std::shared_ptr<TemplateCategory>&, bool loaded)> categoryLoaded;
        std::function<void(bool busy)> allPageBusy;  // show or hide the busy view
        std::function<void(const std::shared_ptr<TemplateCategory>&)> allPageLoaded;
    };

    static std::shared_ptr<TemplateCatalogue> create(Options options, Events events = {},
                                                     net::HttpClient& session = net::HttpClient::shared());

    const Options options;
    Events events;
    uint64_t selectedIndex = 0;
    bool isFetchingAllTemplates = false;

    // ---- Requests
    void getTemplate();
    void getTemplateForCategory(const std::shared_ptr<TemplateCategory>& category);
    void getAllTemplate();
    // One page of search results ("searchTemplate": "search", "skip" the
    // number of results held, "total" kSearchPage). `answered` gets false
    // (and nothing) on a transport error or a failing status; an answer
    // that is not a catalogue answer counts as an empty page. Each result is
    // marked downloaded when its own category's folder holds its package.
    static constexpr size_t kSearchPage = 14;
    using SearchAnswer = std::function<void(bool answered, std::vector<std::shared_ptr<Template>> results)>;
    void searchTemplate(const std::string& text, size_t skip, SearchAnswer answered);

    // ---- Builds
    // Rebuilds arrTemplate from a catalogue answer's text; false (and nothing
    // changed) when the text is not a whole answer.
    bool createTemplateArray(const std::string& text);
    // Builds from "GetTemplateJson"; false when there is none or it is not whole.
    bool buildFromCache();
    // Puts the "All" category first when missing and asks for its first
    // page (unless options.requestAllPage is off).
    void addAllCategoryOption();
    // selectedIndex, clamped to the catalogue (0 when it is empty).
    uint64_t clampedSelectedIndex();

    // ---- Shared helpers
    // The live catalogue (empty when nothing was built in this run).
    static Categories& arrTemplate();
    // The "Result" list of a whole answer, or nothing.
    static const foundation::Json* resultOf(const std::optional<foundation::Json>& answer);
    static const foundation::Json* resultOf(const foundation::Json& answer);
    // Stores a category's list under its id, nulls dropped; false when it
    // cannot be stored (the cache keeps what it had).
    static bool manageCacheForCategory(const TemplateCategory& category, const foundation::Json& list);
    // The cached list of a category id (decimal text), if any.
    static std::optional<foundation::Json> cachedTemplates(const std::string& categoryId);
    // The category id of an object's "id" as decimal text.
    static std::string idText(const foundation::Json& object);

private:
    TemplateCatalogue(Options options, Events events, net::HttpClient& session)
        : options(std::move(options)), events(std::move(events)), session_(session) {}
    std::weak_ptr<TemplateCatalogue> weakSelf() { return weak_from_this(); }
    Categories build(const foundation::Json& answer, const std::string& url);
    void catalogueAnswered(const net::HttpResponse& response, const std::optional<foundation::Json>& json);
    void allPageAnswered(const std::shared_ptr<TemplateCategory>& all, const net::HttpResponse& response,
                         const std::optional<foundation::Json>& json);
    void setBusy(bool busy);

    net::HttpClient& session_;
};

}  // namespace velta
