// The Design tab's template search: pages of 14 from the real local back
// end, answers of an earlier search never mixed into a later one, and the
// overlay's states.

#include "platform/foundation/Settings.h"
#include "templates/catalogue/TemplatesViewController.h"
#include "tests/support/BackendProcess.h"
#include "tests/templates/catalogue/TemplateScreenTest.h"

namespace velta::templatetest {
namespace {

// Drives the Design tab's search the way a user would: the helpers open the overlay, type a query,
// wait for the answer and drag the grid for another page, and the tests then read the controller's
// public state. The first test talks to a real back end process, the others to the local server,
// whose search route is scripted by a table from query text to match count. A held answer waits on
// the gate the base fixture owns, so one test can make an older answer arrive after a newer one.
// Show the tab before opening the search, and set up the routes before either.
class TemplateSearchTest : public TemplateScreenTest {
protected:
    // Returns only once the progress view is hidden, so the tab's own loading is over before a
    // test touches the search. A timeout is recorded as a failure but does not stop the test.
    std::shared_ptr<TemplatesViewController> showTab() {
        auto tab = show(make<TemplatesViewController>("TemplatesViewController"));
        waitUntil([&] { return tab->viewProgres->isHidden(); });
        return tab;
    }
    void openSearch(TemplatesViewController& tab) {
        driver_->tap(tab.btnSearch);
        driver_->advance(0.5);
        driver_->settle();
    }
    // Types into the search field and presses return.
    void search(TemplatesViewController& tab, const std::string& text) {
        // The field is tapped only when it lacks focus, since opening the search already gives it
        // the keyboard.
        if (!tab.searchBar->isFirstResponder()) {
            driver_->tap(tab.searchBar);
            driver_->settle();
        }
        // Sends one backspace per byte of the old text, so a second search replaces the first:
        // after "old", three backspaces come before "new". The size is read once at the start
        // because the text shrinks while the loop runs. Bytes equal characters only for ASCII
        // queries, which is what these tests type.
        for (size_t i = tab.searchBar->text().size(); i > 0; --i) driver_->typeText("\b");
        driver_->typeText(text + "\n");
        driver_->settle();
    }
    // Call this after something has started a request: the condition is just a cleared flag, so
    // with no request under way it already holds and nothing is waited for.
    void waitForAnswer(TemplatesViewController& tab) {
        waitUntil([&] { return !tab.isFetchingTransaction; });
    }
    // A finger drags the results up past their end and lets go.
    void dragPastEnd(TemplatesViewController& tab) {
        auto& grid = *tab.cvSearch;
        driver_->advance(5);  // the last drag's deceleration has come to rest
        driver_->settle();
        // Jumps to the last resting offset first, so that the drag that follows pulls beyond the
        // end. The maximum with 0 covers results shorter than the grid, where the difference would
        // be negative.
        grid.setContentOffset({0, std::max(0.0, grid.contentSize().height - grid.bounds().height())});
        driver_->settle();
        auto centre = driver_->centerOf(tab.cvSearch);
        driver_->drag({centre.x, centre.y + 150}, {centre.x, centre.y - 150}, 0.3, 10);
        driver_->settle();
    }
    static std::vector<std::string> names(const TemplatesViewController& tab) {
        std::vector<std::string> out;
        for (const auto& t : tab.arraySearch) out.push_back(t->name);
        return out;
    }
    // Answers "searchTemplate" with `count` templates named <prefix><n>
    // for the text `text`, holding the answer back until open() when `held`.
    void serveSearch(std::map<std::string, std::pair<int, bool>> answers) {
        // The handler keeps its own reference to the flag and copies of the table and base
        // address, because it runs later, outside this call. TearDown also sets the flag, which
        // lets a still waiting handler finish.
        auto gate = gate_;
        std::string base = filesBase();
        server_.onPost("/post/velta/api/searchTemplate", [gate, answers, base](const testsupport::TestHttpServer::Request& r) {
            auto body = foundation::parseJson(r.body).value_or(Json::object());
            std::string text = body.value("search", "");
            auto it = answers.find(text);
            // A query missing from the table counts as zero matches and gets a successful answer
            // with an empty list, not an error.
            int count = it == answers.end() ? 0 : it->second.first;
            // A held answer waits at most 2000 times 5 ms, about 10 seconds, and is then sent even
            // if open() was not called.
            if (it != answers.end() && it->second.second)
                for (int i = 0; i < 2000 && !*gate; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // A negative count stands for a failing back end and yields status 500.
            if (count < 0) return testsupport::TestHttpServer::Answer{500, "application/json", "{}"};
            int skip = std::stoi(body.value("skip", "0"));
            Json result = Json::array();
            // Serves one page of up to 14 from the requested offset. With 20 matches, skip 0 gives
            // items 0 to 13, and skip 14 stops at min(20, 28) = 20 and gives the six items 14 to
            // 19. A skip beyond the count gives an empty page.
            for (int i = skip; i < std::min(count, skip + 14); ++i)
                result.push_back(templateJson(text + std::to_string(i), "Found"));
            return testsupport::TestHttpServer::Answer{200, "application/json",
                                                       Json{{"Url", base}, {"Result", result}}.dump()};
        });
    }
};

TEST_F(TemplateSearchTest, ThirtyMatchesComeInThreePagesFromTheLocalBackEnd) {
    testsupport::BackendProcess backend;
    // Replaces the address that SetUp pointed at the local server. It has to happen before the tab
    // is shown, because showing it already loads the catalogue.
    foundation::Settings::setForTesting(Json{{"backEnd", backend.origin()}});
    auto tab = showTab();
    ASSERT_FALSE(TemplateCatalogue::arrTemplate().empty());
    EXPECT_TRUE(tab->viewSearch->isHidden());

    openSearch(*tab);
    EXPECT_FALSE(tab->viewSearch->isHidden());
    EXPECT_TRUE(tab->searchBar->isFirstResponder());
    EXPECT_EQ(tab->viewSearchHeaderTopConstrain->constant(), 0);
    search(*tab, "bday");
    waitForAnswer(*tab);
    ASSERT_EQ(tab->arraySearch.size(), 14u);
    EXPECT_EQ(tab->cvSearch->numberOfItems(0), 14);
    EXPECT_EQ(tab->viewSearch->backgroundColor(), graphics::Color::whiteColor());

    dragPastEnd(*tab);
    waitForAnswer(*tab);
    ASSERT_EQ(tab->arraySearch.size(), 28u);
    dragPastEnd(*tab);
    waitForAnswer(*tab);
    // 30 matches split into 14, 14 and 2. The page of 2 is shorter than 14, which is how the
    // screen learns that no records are left.
    ASSERT_EQ(tab->arraySearch.size(), 30u);
    EXPECT_FALSE(tab->isRecordAvailable);
    dragPastEnd(*tab);  // after a short page nothing more is asked
    driver_->advance(1);

    auto pages = backend.recorded("searchTemplate");
    // The fourth drag must not appear here: three requests for three pages, each starting where
    // the previous one ended.
    ASSERT_EQ(pages.size(), 3u);
    const char* skips[] = {"0", "14", "28"};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].value("search", ""), "bday");
        EXPECT_EQ(pages[i].value("skip", ""), skips[i]);
        EXPECT_EQ(pages[i].value("total", ""), "14");
        EXPECT_EQ(pages[i].value("os", ""), "ios");
    }
    // The size alone would also be 30 if a page had been appended twice in place of another, so
    // the names are checked to be distinct.
    std::set<std::string> distinct;
    for (const auto& t : tab->arraySearch) {
        EXPECT_EQ(t->categoryName, "Bday");
        distinct.insert(t->name);
    }
    EXPECT_EQ(distinct.size(), 30u);
    // The results stay out of the catalogue's categories.
    for (const auto& category : TemplateCatalogue::arrTemplate())
        for (const auto& t : category->templates) EXPECT_EQ(std::count(tab->arraySearch.begin(), tab->arraySearch.end(), t), 0);

    // Closing forgets everything and slides the header away.
    driver_->tap(driver_->findByAccessibilityValue("TemplateSearchClose"));
    // Gives the closing animation time to run, since the hidden state and the header position are
    // read at its end.
    driver_->advance(0.5);
    driver_->settle();
    EXPECT_TRUE(tab->arraySearch.empty());
    EXPECT_EQ(tab->cvSearch->numberOfItems(0), 0);
    EXPECT_EQ(tab->searchBar->text(), "");
    EXPECT_TRUE(tab->viewSearch->isHidden());
    EXPECT_LT(tab->viewSearchHeaderTopConstrain->constant(), 0);
}

TEST_F(TemplateSearchTest, ANewSearchDropsTheAnswersOfTheOldOneAndNoPageIsAskedTwice) {
    serve("getTemplate", designAnswer({{"Sale", Json::array({templateJson("Spring", "Sale")})}}).dump());
    // "old" is held until open(), while "new" is answered at once with 20 matches, enough for one
    // full page and a short one.
    serveSearch({{"old", {14, true}}, {"new", {20, false}}});
    auto tab = showTab();
    openSearch(*tab);

    search(*tab, "old");
    EXPECT_TRUE(tab->isFetchingTransaction);
    EXPECT_FALSE(tab->viewSearchLoading->isHidden());
    EXPECT_FALSE(tab->tapSearch->isEnabled());
    // A page asked for while one loads is not sent (counted below).
    tab->searchTemplate("old");
    driver_->advance(0.5);

    search(*tab, "new");
    // Waits for the count rather than the fetching flag. While the gate is closed, the 14 items
    // can only have come from "new".
    waitUntil([&] { return tab->arraySearch.size() == 14; });
    open();  // the old search's answer arrives last
    waitUntil([&] { return requestsTo("searchTemplate") == 2; });
    driver_->advance(1);
    auto shown = names(*tab);
    ASSERT_EQ(shown.size(), 14u);
    // rfind with position 0 is a prefix test: a single "old" name among the 14 would show that the
    // late answer got in.
    for (const auto& name : shown) EXPECT_EQ(name.rfind("new", 0), 0u) << name;

    // The next page of the new search follows its own 14.
    dragPastEnd(*tab);
    waitForAnswer(*tab);
    ASSERT_EQ(tab->arraySearch.size(), 20u);
    EXPECT_EQ(tab->arraySearch.back()->name, "new19");
    std::vector<std::pair<std::string, std::string>> asked;  // {search, skip}
    for (const auto& r : server_.requests()) {
        if (r.path != "/post/velta/api/searchTemplate") continue;
        auto body = foundation::parseJson(r.body).value_or(Json::object());
        asked.emplace_back(body.value("search", ""), body.value("skip", ""));
    }
    // Sorting makes the comparison independent of arrival order. A single {"old", "0"} entry shows
    // that the direct searchTemplate call made during loading sent nothing, and {"new", "14"}
    // shows that the next page counted only the new results.
    std::sort(asked.begin(), asked.end());
    using Asked = std::pair<std::string, std::string>;
    EXPECT_EQ(asked, (std::vector<Asked>{{"new", "0"}, {"new", "14"}, {"old", "0"}}));
}

TEST_F(TemplateSearchTest, NothingFoundFailuresAndAnEmptyFieldLeaveTheOverlayToCloseByATap) {
    serve("getTemplate", designAnswer({{"Sale", Json::array({templateJson("Spring", "Sale")})}}).dump());
    serveSearch({{"nothing", {0, false}}, {"broken", {-1, false}}});
    auto tab = showTab();
    const auto dimmed = graphics::Color::black().withAlpha(0.4);

    struct Case {
        const char* text;
        bool toast;
    };
    // An empty result tells the user so with a toast, whereas a failed request shows none. Both
    // must leave the same dimmed overlay that a tap can close.
    for (const Case& c : {Case{"nothing", true}, Case{"broken", false}}) {
        SCOPED_TRACE(c.text);
        openSearch(*tab);
        search(*tab, c.text);
        waitForAnswer(*tab);
        EXPECT_TRUE(tab->arraySearch.empty());
        EXPECT_EQ(ui::Toast::isVisible(), c.toast);
        if (c.toast) {
            EXPECT_EQ(ui::Toast::text(), TemplatesViewController::kNoTemplateText);
        }
        // Clears the toast before the next round, or the one from "nothing" could still be visible
        // when "broken" expects none.
        ui::Toast::dismiss();
        EXPECT_EQ(tab->viewSearch->backgroundColor(), dimmed);
        EXPECT_TRUE(tab->tapSearch->isEnabled());
        EXPECT_TRUE(tab->viewSearchLoading->isHidden());
        EXPECT_FALSE(tab->viewSearch->isHidden());
        tab->tapSearchView();  // a tap on the dimmed overlay closes the search
        driver_->advance(0.5);
        driver_->settle();
        EXPECT_TRUE(tab->viewSearch->isHidden());
    }

    // Return on an empty field sends nothing and keeps the keyboard.
    openSearch(*tab);
    // The two searches above have already been counted, so the check compares with this number and
    // not with zero.
    size_t before = requestsTo("searchTemplate");
    EXPECT_FALSE(tab->textFieldShouldReturn(*tab->searchBar));
    EXPECT_TRUE(tab->searchBar->isFirstResponder());
    EXPECT_EQ(requestsTo("searchTemplate"), before);

    // With results held a tap on the overlay keeps them.
    serveSearch({{"two", {2, false}}});
    search(*tab, "two");
    waitForAnswer(*tab);
    ASSERT_EQ(tab->arraySearch.size(), 2u);
    tab->tapSearchView();
    driver_->advance(0.5);
    EXPECT_EQ(tab->arraySearch.size(), 2u);
    EXPECT_FALSE(tab->viewSearch->isHidden());
}

TEST_F(TemplateSearchTest, ATappedResultDownloadsThenOpensWithItsOwnCategory) {
    // The path is category name plus template name, as the scripted answer spells them. It must
    // exist before the search so that the result counts as already downloaded.
    fs::create_directories(TemplateFolders::root() / "Found" / "hit0");
    serve("getTemplate", designAnswer({{"Sale", Json::array({templateJson("Spring", "Sale")})}}).dump());
    serveSearch({{"hit", {1, false}}});
    auto tab = showTab();
    openSearch(*tab);
    search(*tab, "hit");
    waitForAnswer(*tab);
    ASSERT_EQ(tab->arraySearch.size(), 1u);
    EXPECT_EQ(tab->arraySearch[0]->progress, 1.0f);  // its package folder exists

    // Two columns of (W - 48) / 2 on a phone.
    double width = tab->cvSearch->bounds().width();
    EXPECT_NEAR(tab->searchItemWidth(), (width - 48) / 2, 1e-3);
    auto cell = preview("hit0");
    ASSERT_TRUE(cell);
    EXPECT_NEAR(cell->frame().width(), (width - 48) / 2, 0.5);
    // The height follows the template's own size, 1080 by 1350 by default in templateJson. A grid
    // 390 wide gives cells of (390 - 48) / 2 = 171 by 213.75.
    EXPECT_NEAR(cell->frame().height(), (width - 48) / 2 * 1350 / 1080, 0.5);
    EXPECT_TRUE(cell->circleProgress->isHidden());

    tapPreview("hit0");
    driver_->advance(1);
    ASSERT_TRUE(editor_);
    ASSERT_TRUE(editor_->templete);
    EXPECT_EQ(editor_->templete->name, "hit0");
    // The editor must receive a different object from the one in the result list, so changes made
    // there do not reach the list.
    EXPECT_NE(editor_->templete, tab->arraySearch[0]);
    ASSERT_TRUE(editor_->category);
    // The catalogue served here holds only "Sale", so the category has to come from the result
    // itself.
    EXPECT_EQ(editor_->category->name, "Found");
}

}  // namespace
}  // namespace velta::templatetest
