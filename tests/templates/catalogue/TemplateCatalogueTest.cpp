/*
 * Runs a TemplateCatalogue against the fixture's test server and checks what it reports, what ends
 * up in the shared category list and what it stores in user defaults. A test sets an answer with
 * serve(), makes a catalogue whose events feed heard_, starts a request and turns the loop until a
 * counter shows that the answer was handled. The list behind arrTemplate() and the cached answers
 * are static, so a second catalogue in the same test starts from what the first one left. Expected
 * values are therefore read from the list and the defaults, not from the catalogue object.
 */
#include "templates/catalogue/TemplateCatalogue.h"

#include "app/AppDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/templates/catalogue/TemplateTest.h"

namespace velta::templatetest {
namespace {

class TemplateCatalogueTest : public TemplateTest {
protected:
    // A catalogue screen's core that records what it reported.
    struct Heard {
        int built = 0, failed = 0, categories = 0, allPages = 0;
        std::vector<bool> busy;
        bool lastCategoryLoaded = false;
    };
    // The callbacks write into the fixture's heard_, so catalogues made in the same test add to
    // the same counters. Reset heard_ before a step whose counts must stand alone.
    std::shared_ptr<TemplateCatalogue> makeCatalogue(TemplateCatalogue::Options options) {
        TemplateCatalogue::Events events;
        events.catalogueBuilt = [this] { ++heard_.built; };
        events.catalogueFailed = [this] { ++heard_.failed; };
        events.categoryLoaded = [this](auto&, bool loaded) {
            ++heard_.categories;
            heard_.lastCategoryLoaded = loaded;
        };
        events.allPageBusy = [this](bool busy) { heard_.busy.push_back(busy); };
        events.allPageLoaded = [this](auto&) { ++heard_.allPages; };
        return TemplateCatalogue::create(std::move(options), std::move(events));
    }
    // Gives up at the limit of 10 and returns false, so callers assert on it before reading
    // anything the answer should have changed.
    bool waitFor(const std::function<bool()>& done) { return loop().runUntil(done, 10); }

    // A category-list answer: "Sale" with its own list, "Cards" without one.
    Json categoryAnswer() const {
        // One id is a string and the other a number, and both forms must be accepted. "Cards" has
        // no "Template" key, so its templates can come only from a cached list.
        return Json{{"Url", filesBase()},
                    {"FontUrl", filesBase() + "fonts/"},
                    {"Result",
                     Json::array({Json{{"id", "1"}, {"name", "Sale"}, {"value", 3}, {"Template", Json::array({templateJson("Spring", "Sale")})}},
                      Json{{"id", 2}, {"name", "Cards"}, {"value", 4}}})}};
    }

    Heard heard_;
};

TEST_F(TemplateCatalogueTest, ACategoryListBuildsAllFirstThenTheAnswersCategoriesWithCachedLists) {
    // The cache holds "Cards" (id 2) from an earlier category answer, with a null inside.
    TemplateCategory cards;
    cards.categoryId = 2;
    // The list is stored under category id 2, the id "Cards" has in the answer below; with another
    // id the new "Cards" would stay empty.
    ASSERT_TRUE(TemplateCatalogue::manageCacheForCategory(
        cards, Json::array({Json{{"name", "Birthday"}, {"categoryName", "Cards"}, {"backgroundColor", nullptr}}})));

    serve("getTemplateCategory", categoryAnswer().dump());
    // Its font address differs from the category answer's, which lets the test tell which of the
    // two was applied last.
    serve("getAllTemplate", Json{{"Url", filesBase()}, {"FontUrl", "f/"}, {"Result", Json::array({templateJson("Any", "Sale")})}}.dump());
    int notifications = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::notifications::kArrTemplateNotification, [&](const foundation::Notification&) { ++notifications; });
    auto catalogue = makeCatalogue(TemplateCatalogue::catalogueScreen());
    catalogue->getTemplate();
    // The "All" page is requested after the category list, so its arrival means that both answers
    // have been handled.
    ASSERT_TRUE(waitFor([&] { return heard_.allPages == 1; }));

    auto& categories = TemplateCatalogue::arrTemplate();
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0]->name, "All");
    EXPECT_EQ(categories[1]->name, "Sale");
    EXPECT_EQ(categories[1]->value, 3);
    ASSERT_EQ(categories[1]->templates.size(), 1u);
    EXPECT_EQ(categories[1]->templates[0]->zipPath, filesBase() + "Spring.zip");
    ASSERT_EQ(categories[2]->templates.size(), 1u);  // from the cache
    EXPECT_EQ(categories[2]->templates[0]->name, "Birthday");
    ASSERT_EQ(categories[0]->templates.size(), 1u);  // the first "All" page
    // The offset is the number of templates "All" already held, sent as text: none before the
    // first page, hence "0".
    EXPECT_EQ(Json::parse(server_.lastRequest().body)["offset"], "0");
    EXPECT_EQ(heard_.busy, (std::vector<bool>{true, false}));
    EXPECT_FALSE(catalogue->isFetchingAllTemplates);
    EXPECT_EQ(notifications, 1);
    // Counts the answer's own categories: the list has three entries, but "All" is added locally
    // and left out of the total.
    EXPECT_EQ(defaults().integerForKey("TotalDesignCategory"), 2);
    EXPECT_EQ(AppDelegate::shared()->appTemplateFontURL(), "f/");  // the "All" page's came last
    // The answer is cached as the exact text received, before any parsing could reorder or drop
    // something.
    EXPECT_EQ(defaults().stringForKey("GetTemplateJson"), categoryAnswer().dump());
    auto body = Json::parse(server_.requests().front().body);
    EXPECT_EQ(body["os"], "ios");
    EXPECT_EQ(body["version"], "full");
}

TEST_F(TemplateCatalogueTest, AnAnswerThatIsNotAWholeCatalogueKeepsTheCacheAndTheCatalogue) {
    const std::string cached = designAnswer({{"Sale", Json::array({templateJson("Spring", "Sale")})}}).dump();
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    // The first body is a complete catalogue, so the status alone must reject it. The next three
    // arrive with status 200 and must be rejected for their content.
    const Case cases[] = {
        {"server error with a catalogue body", 500, cached},
        {"not JSON", 200, "<html>busy</html>"},
        {"no Result", 200, R"({"Status": 0, "Message": "maintenance"})"},
        {"Result is no list", 200, R"({"Result": {"id": 1}})"},
        {"not found", 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        defaults().setString("GetTemplateJson", cached);
        auto catalogue = makeCatalogue(TemplateCatalogue::designTab());
        ASSERT_TRUE(catalogue->buildFromCache());
        // Copies the vector of shared pointers. The comparison after the failure is by pointer, so
        // even a rebuild with equal contents would be noticed.
        auto before = TemplateCatalogue::arrTemplate();
        serve("getTemplate", c.body, c.status);
        // Cleared after the build from the cache, so that the counts below belong to getTemplate()
        // alone, and cleared for each case so that one failure is again the first.
        heard_ = {};
        catalogue->getTemplate();
        ASSERT_TRUE(waitFor([&] { return heard_.failed == 1; }));
        EXPECT_EQ(heard_.built, 0);
        EXPECT_EQ(defaults().stringForKey("GetTemplateJson"), cached);
        EXPECT_EQ(TemplateCatalogue::arrTemplate(), before);
    }

    // Nothing listening on the port: a transport error changes nothing either.
    foundation::Settings::setForTesting(Json{{"backEnd", "http://127.0.0.1:1"}});
    // The list and the cache still hold what the last case left, and that is what must survive
    // here.
    auto catalogue = makeCatalogue(TemplateCatalogue::designTab());
    heard_ = {};
    catalogue->getTemplate();
    ASSERT_TRUE(waitFor([&] { return heard_.failed == 1; }));
    EXPECT_EQ(defaults().stringForKey("GetTemplateJson"), cached);
}

TEST_F(TemplateCatalogueTest, TheDesignTabBuildCarriesCategoryValuesAndAddsNoAllCategory) {
    // "Empty" has a list without entries, which is a valid category and must be kept, unlike an
    // answer whose list is missing.
    serve("getTemplate", designAnswer({{"Sale", Json::array({templateJson("Spring", "Sale")})}, {"Empty", Json::array()}}).dump());
    auto catalogue = makeCatalogue(TemplateCatalogue::designTab());
    catalogue->getTemplate();
    ASSERT_TRUE(waitFor([&] { return heard_.built == 1; }));
    auto& categories = TemplateCatalogue::arrTemplate();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]->name, "Sale");
    EXPECT_EQ(categories[0]->templates.at(0)->categoryValue, 5);
    EXPECT_TRUE(categories[1]->templates.empty());
    // This set of options adds no "All" category, so there is no first page to ask for once the
    // build is done.
    EXPECT_EQ(requestsTo("getAllTemplate"), 0u);
}

TEST_F(TemplateCatalogueTest, ACategoryAnswerReplacesItsListAndCacheOnlyWhenWhole) {
    auto category = std::make_shared<TemplateCategory>();
    category->categoryId = 9;
    category->name = "Sale";
    auto catalogue = makeCatalogue(TemplateCatalogue::catalogueScreen());

    // Nulls in the answer are dropped from the cache; the list is replaced.
    Json list = Json::array({Json{{"name", "One"}, {"textValidCharacter", nullptr}, {"components", Json::array({nullptr})}}, nullptr,
                             Json{{"name", "Two"}}});
    // The list has nulls at three depths: a field, an element of a nested array and a whole entry.
    serve("getTemplateFromCategory", Json{{"Url", "u/"}, {"Result", list}}.dump());
    catalogue->getTemplateForCategory(category);
    ASSERT_TRUE(waitFor([&] { return heard_.categories == 1; }));
    EXPECT_TRUE(heard_.lastCategoryLoaded);
    // The numeric id 9 becomes the text "9" both in the request and as the key of the cached list.
    EXPECT_EQ(Json::parse(server_.lastRequest().body)["categoryID"], "9");
    // Three entries arrive and the null one is skipped, leaving two.
    ASSERT_EQ(category->templates.size(), 2u);
    auto cached = TemplateCatalogue::cachedTemplates("9");
    ASSERT_TRUE(cached);
    // A null field loses its key, while "components" stays as an empty array because just its null
    // element is removed.
    EXPECT_EQ(*cached, Json::array({Json{{"name", "One"}, {"components", Json::array()}}, Json{{"name", "Two"}}}));

    // A failed answer keeps both.
    serve("getTemplateFromCategory", "{\"Status\": 0}", 200);
    catalogue->getTemplateForCategory(category);
    // A failure arrives through the same event as a success, with false as its flag, so the
    // counter still moves on to 2.
    ASSERT_TRUE(waitFor([&] { return heard_.categories == 2; }));
    EXPECT_FALSE(heard_.lastCategoryLoaded);
    EXPECT_EQ(category->templates.size(), 2u);
    // Both sides are optionals: the cached list must still exist and still have the same content.
    EXPECT_EQ(TemplateCatalogue::cachedTemplates("9"), cached);
}

TEST_F(TemplateCatalogueTest, AnAllPageWithoutAnAllCategoryClearsItsFlagsAndIndicesStayInTheList) {
    auto catalogue = makeCatalogue(TemplateCatalogue::catalogueScreen());
    TemplateCatalogue::arrTemplate() = {std::make_shared<TemplateCategory>()};
    // The one category has no name, so there is no "All" to fill. The call ends at once, with busy
    // switched on and off before it returns, and no loop turn is needed.
    catalogue->getAllTemplate();
    EXPECT_FALSE(catalogue->isFetchingAllTemplates);
    EXPECT_EQ(heard_.busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(server_.requestCount(), 0u);
    // So the next page is not refused.
    catalogue->getAllTemplate();
    // The second call adds its own pair, 2 + 2 = 4. Had the fetching flag stayed set, the call
    // would have been refused and the count would still be 2.
    EXPECT_EQ(heard_.busy.size(), 4u);

    catalogue->selectedIndex = 5;
    // Index 5 lies beyond a list of one and falls back to 0. An empty list gives 0 too, so a
    // caller must check for emptiness before using the result as an index.
    EXPECT_EQ(catalogue->clampedSelectedIndex(), 0u);
    TemplateCatalogue::arrTemplate().clear();
    catalogue->selectedIndex = 0;
    EXPECT_EQ(catalogue->clampedSelectedIndex(), 0u);
}

}  // namespace
}  // namespace velta::templatetest
