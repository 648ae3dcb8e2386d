// The one-category screens: the pushed category screen, the category sheet,
// the pages of the paged catalogue and the paged catalogue itself.

#include "kit/FilterCategoryCollectionViewCell.h"
#include "templates/catalogue/NewTemplateViewController.h"
#include "templates/catalogue/TemplateEditorOpening.h"
#include "templates/catalogue/TemplateListViewController.h"
#include "templates/catalogue/TemplatePresentViewController.h"
#include "templates/catalogue/TemplatePushViewController.h"
#include "tests/templates/catalogue/TemplateScreenTest.h"

namespace velta::templatetest {
namespace {

// Fills the static catalogue directly instead of loading it, so a test can put a screen on display
// with known categories and watch which requests that screen sends by itself.
class TemplateCategoryScreensTest : public TemplateScreenTest {
protected:
    // "All" holding a template of "Sale" (id 3) and one of a category the
    // catalogue lacks (id 99), then "Sale" itself.
    void makeCatalogue() {
        auto all = std::make_shared<TemplateCategory>();
        all->name = "All";
        auto sale = std::make_shared<TemplateCategory>();
        sale->categoryId = 3;
        sale->name = "Sale";
        // The number serves as both category id and template id: "Known" is template 3 of category
        // 3, and "Orphan" is template 99 of category 99, which has no record in the list.
        for (auto [name, id] : {std::pair<const char*, int>{"Known", 3}, {"Orphan", 99}}) {
            auto t = std::make_shared<Template>();
            t->name = name;
            t->categoryName = id == 3 ? "Sale" : "Gone";
            t->categoryId = id;
            t->templateId = id;
            t->size = {1080, 1080};
            all->templates.push_back(t);
            // With its folder on disk and its progress at 1 the template stands as downloaded, so
            // a tap can open the editor without fetching a package.
            fs::create_directories(TemplateFolders::root() / t->categoryName / name);
            t->progress = 1;
        }
        TemplateCatalogue::arrTemplate() = {all, sale};
    }
    // Uses at(), so an index beyond the catalogue throws instead of reading past the end.
    std::shared_ptr<TemplateCategory> category(size_t i) { return TemplateCatalogue::arrTemplate().at(i); }
    static Json templateAnswer(const Json& list) { return Json{{"Url", "http://127.0.0.1:9/"}, {"Result", list}}; }
};

TEST_F(TemplateCategoryScreensTest, TheCategoryScreenAsksAgainOnEveryAppearanceAndOpensTheEditorAboveItself) {
    makeCatalogue();
    Json list = templates("Sale", "Sale", 3, 3);
    // The helper names the templates Sale0 to Sale2. Each gets its folder here, so that the tap on
    // "Sale1" leads straight to the editor.
    for (int i = 0; i < 3; ++i) fs::create_directories(TemplateFolders::root() / "Sale" / ("Sale" + std::to_string(i)));
    serve("getTemplateFromCategory", templateAnswer(list).dump());
    auto home = std::make_shared<ui::ViewController>();
    show(home);
    auto screen = make<TemplatePushViewController>("TemplatePushViewController");
    ASSERT_TRUE(screen);
    // The category has to be set before the push, because appearing is what makes the grid ask for
    // that category's list.
    screen->setCategory(category(1));
    navigation_->pushViewController(screen, false);
    waitUntil([&] { return screen->grid->cv->numberOfItems(0) == 3; });
    EXPECT_EQ(screen->lblTitle->text(), "Sale");
    EXPECT_EQ(requestsTo("getTemplateFromCategory"), 1u);
    EXPECT_EQ(category(1)->templates.size(), 3u);  // the shared record holds them

    // Two columns of (W - 48) / 2, each as high as its template needs.
    auto cell = preview("Sale1");
    ASSERT_TRUE(cell);
    double width = screen->grid->cv->bounds().width();
    EXPECT_NEAR(cell->frame().width(), (width - 48) / 2, 0.5);
    // The templates measure 1080 by 1350, so a cell is 1.25 times as high as wide: in a grid 375
    // wide, (375 - 48) / 2 = 163.5 wide and 204.375 high.
    EXPECT_NEAR(cell->frame().height(), (width - 48) / 2 * 1350 / 1080, 0.5);

    tapPreview("Sale1");
    driver_->advance(1);
    ASSERT_TRUE(editor_);
    EXPECT_EQ(navigation_->topViewController(), editor_);
    EXPECT_EQ(editor_->category, category(1));
    EXPECT_EQ(editor_->templete->name, "Sale1");
    // The editor must be given an object of its own, not the catalogue's record, although both
    // carry the same name.
    EXPECT_NE(editor_->templete, category(1)->templates[1]);
    // Opening a template also notes its id, as text, in the list of recent ones.
    EXPECT_EQ(TemplateEditorOpening::recentTemplates(), std::vector<std::string>{"1001"});

    // Back from the editor: the grid asks again; the close control pops it.
    navigation_->popViewController(false);
    // One request for each appearance: the first push, then the return from the editor.
    waitUntil([&] { return requestsTo("getTemplateFromCategory") == 2; });
    driver_->tap(screen->btnClose);
    driver_->advance(1);
    EXPECT_EQ(navigation_->topViewController(), home);
}

TEST_F(TemplateCategoryScreensTest, AnAllGridAddsAPageOnAppearingAndOpensTemplatesInTheirOwnCategory) {
    makeCatalogue();
    // The answer is held back until open(), which gives the test time to see the fetching flag and
    // the progress view while the request is pending.
    servedGated("getAllTemplate", Json{{"Url", filesBase()}, {"Result", Json::array()}}.dump());
    auto screen = make<TemplatePushViewController>("TemplatePushViewController");
    screen->setCategory(category(0));
    show(screen);
    EXPECT_TRUE(screen->grid->isFetchingAllTemplates());
    EXPECT_FALSE(screen->grid->viewProgress->isHidden());
    open();
    // Waits for the flag instead of the request count, since the request has already reached the
    // server while the answer is still held.
    waitUntil([&] { return !screen->grid->isFetchingAllTemplates(); });
    EXPECT_TRUE(screen->grid->viewProgress->isHidden());
    ASSERT_EQ(requestsTo("getAllTemplate"), 1u);
    for (const auto& r : server_.requests())
        if (r.path == "/post/velta/api/getAllTemplate") {
            // "All" already holds "Known" and "Orphan", so the next page starts at 2. A body that
            // cannot be parsed yields "" and fails the comparison.
            EXPECT_EQ(foundation::parseJson(r.body).value_or(Json::object()).value("offset", ""), "2");
        }

    tapPreview("Orphan");  // its category is not in the catalogue
    driver_->advance(1);
    // Has to be checked before "Known" is tapped, because from then on editor_ is set.
    EXPECT_FALSE(editor_);
    tapPreview("Known");
    driver_->advance(1);
    ASSERT_TRUE(editor_);
    // The tap happened in "All", but the template's category id 3 leads to "Sale", and that is the
    // category the editor receives.
    EXPECT_EQ(editor_->category, category(1));

    // An empty catalogue gives an empty grid whatever the category holds.
    TemplateCatalogue::arrTemplate().clear();
    // The grid has to be reloaded before the new count can be read, since clearing the list does
    // not tell it anything.
    screen->grid->cv->reloadData();
    EXPECT_EQ(screen->grid->cv->numberOfItems(0), 0);
}

TEST_F(TemplateCategoryScreensTest, TheNoConnectionNoticeFollowsTheLastReport) {
    using Status = net::ReachabilityStatus;
    TemplateNetworkNotice notice;
    auto label = std::make_shared<ui::Label>();
    notice.start(label);
    struct Report {
        Status status;
        bool available;
    };
    // The reports alternate between lost and restored, so the label must be shown again after it
    // was hidden; a notice that reacts once would fail on the third row.
    const Report reports[] = {{Status::NotReachable, false}, {Status::ReachableViaWWAN, true},
                              {Status::NotReachable, false}, {Status::ReachableViaWiFi, true}};
    for (const auto& r : reports) {
        notice.apply(r.status);
        EXPECT_EQ(notice.isInternetAvailable, r.available);
        EXPECT_EQ(label->isHidden(), r.available);
    }
}

// Checks the sheet's arithmetic through its static functions, so no sheet is on screen. The rest
// position is 44 + 30 = 74, which leaves 800 - 74 = 726 for the panel.
TEST_F(TemplateCategoryScreensTest, TheSheetFollowsThePanelAndClosesAtHalfItsHeight) {
    struct Case {
        double initial, translation, top, alpha;
        bool closes;
    };
    // H = 800, S = 44: rest 74, panel 726.
    const Case cases[] = {
        {74, -50, 74, 0.8, false},     // pulled up: stays at rest
        {74, 288.9, 362.9, 0.4817, false},
        {74, 289, 363, 0.4815, true},  // exactly half the panel height
        {74, 363, 437, 0.4, true},
        {74, 800, 874, 0, true},       // below the bottom edge: transparent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translation);
        // The top is the start plus the translation, but not above rest: 74 - 50 = 24 is held at
        // 74, while 74 + 289 gives 363.
        double top = TemplatePresentViewController::dragTop(c.initial, c.translation, 44);
        EXPECT_NEAR(top, c.top, 1e-9);
        // The alpha falls in proportion to the part of the panel still in view: at 437 it is 0.8 *
        // (800 - 437) / 726 = 0.4. At 874 the result would be negative and is held at 0.
        EXPECT_NEAR(TemplatePresentViewController::backgroundAlpha(800, top, 726), c.alpha, 1e-3);
        // Half of 726 is 363, and the limit itself counts: 363 closes, 362.9 does not.
        EXPECT_EQ(TemplatePresentViewController::closesAt(top, 726), c.closes);
    }
}

TEST_F(TemplateCategoryScreensTest, TheSheetRisesOverTheScreenAndGoesBeforeTheEditorIsPushed) {
    makeCatalogue();
    serve("getTemplateFromCategory", templateAnswer(Json::array()).dump());
    auto home = std::make_shared<ui::ViewController>();
    show(home);
    // No category has id 42, so nothing is presented and the caller is told so.
    EXPECT_FALSE(TemplatePresentViewController::presentForCategoryWithId(42));
    ASSERT_TRUE(TemplatePresentViewController::presentForCategoryWithId(0));  // "All"
    EXPECT_FALSE(presented());  // on the next turn
    // Long enough for both the deferred presentation and the panel's rise, so the constraints read
    // below are at their final values.
    driver_->advance(1.5);
    auto sheet = std::dynamic_pointer_cast<TemplatePresentViewController>(presented());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->category, category(0));
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::OverCurrentContext);
    double rest = TemplatePresentViewController::restTop(foundation::Device::current().safeAreaInsets.top);
    EXPECT_NEAR(sheet->conViewBgTop->constant(), rest, 1e-9);
    // The panel fills what lies below its rest position, so its lower edge meets the bottom of the
    // view.
    EXPECT_NEAR(sheet->conViewBgHeight->constant(), sheet->view()->bounds().height() - rest, 1e-9);
    ASSERT_TRUE(sheet->view()->backgroundColor());
    EXPECT_NEAR(sheet->view()->backgroundColor()->a, 0.8, 1e-6);

    // A drag that starts on the bar never moves the panel.
    auto bar = sheet->viewDismiss;
    auto from = driver_->centerOf(bar);
    from.x = 20;
    // Were this drag to count, the panel would end far from its rest position; the check below
    // would then see another constant.
    driver_->drag(from, {from.x, from.y + 400});
    driver_->advance(1);
    EXPECT_NEAR(sheet->conViewBgTop->constant(), rest, 1e-9);

    // Choosing a template removes the sheet first, then pushes the editor.
    tapPreview("Known");
    // The editor must not be on top while the sheet is still presented. Which of the two steps has
    // been reached by now is left open.
    EXPECT_FALSE(editor_ && navigation_->topViewController() == editor_ && presented());
    driver_->advance(2);
    ASSERT_TRUE(editor_);
    EXPECT_FALSE(presented());
    EXPECT_EQ(navigation_->topViewController(), editor_);
    EXPECT_EQ(editor_->category, category(1));

    // The close control lets the panel go and removes the sheet.
    navigation_->popViewController(false);
    ASSERT_TRUE(TemplatePresentViewController::presentForCategoryWithId(3));
    driver_->advance(1.5);
    sheet = std::dynamic_pointer_cast<TemplatePresentViewController>(presented());
    ASSERT_TRUE(sheet);
    driver_->tap(sheet->btnClose);
    driver_->advance(1.5);
    EXPECT_FALSE(presented());
}

TEST_F(TemplateCategoryScreensTest, AnAllPageLoadsOnlyByADragPastItsEnd) {
    makeCatalogue();
    // Emptied so that the first page is asked for at offset "0" and the grid has no content to
    // scroll.
    category(0)->templates.clear();
    serve("getAllTemplate", Json{{"Url", filesBase()}, {"Result", templates("Page", "Sale", 3, 3)}}.dump());
    auto page = make<TemplateListViewController>("TemplateListViewController");
    ASSERT_TRUE(page);
    page->setCategorySelected(category(0));
    show(page);
    driver_->advance(1);
    EXPECT_EQ(requestsTo("getAllTemplate"), 0u);  // shown: nothing asked

    struct Drag {
        double offset, content, height;
        bool asks;
    };
    // The rows fit offset + height > content, a strict test: 100 + 600 equals 700 and does not
    // ask, 100.5 does. With no content 0.5 is enough, which lets an empty page load its first
    // templates, while -700 + 600 stays below 0.
    for (const auto& d : {Drag{100, 700, 600, false}, Drag{100.5, 700, 600, true}, Drag{0.5, 0, 600, true},
                          Drag{-700, 0, 600, false}})
        EXPECT_EQ(TemplateListViewController::isPastEnd(d.offset, d.content, d.height), d.asks) << d.offset;

    auto centre = driver_->centerOf(page->cv);
    driver_->drag({centre.x, centre.y}, {centre.x, centre.y - 100});
    // Waits for the fetching flag as well as the request, because the request is counted before
    // its templates are in the grid.
    waitUntil([&] { return requestsTo("getAllTemplate") == 1 && !page->isFetchingAllTemplates(); });
    for (const auto& r : server_.requests())
        if (r.path == "/post/velta/api/getAllTemplate") {
            EXPECT_EQ(foundation::parseJson(r.body).value_or(Json::object()).value("offset", ""), "0");
        }
    EXPECT_EQ(page->cv->numberOfItems(0), 3);

    // A page of another category never asks for "All".
    auto sale = make<TemplateListViewController>("TemplateListViewController");
    sale->setCategorySelected(category(1));
    serve("getTemplateFromCategory", templateAnswer(Json::array()).dump());
    navigation_->pushViewController(sale, false);
    driver_->settle();
    auto inner = driver_->centerOf(sale->cv);
    // The same upward drag as before, now on "Sale"; the total of one request shows that it asked
    // for no "All" page.
    driver_->drag({inner.x, inner.y}, {inner.x, inner.y - 100});
    driver_->advance(1);
    EXPECT_EQ(requestsTo("getAllTemplate"), 1u);
}

TEST_F(TemplateCategoryScreensTest, ThePagedCatalogueBuildsFromTheCacheAndFollowsTheStrip) {
    // The stored answer lets the screen show its categories as soon as it loads. The live request
    // gets a 503, so whatever is seen afterwards comes from this cache.
    defaults().setString("GetTemplateJson", categoryAnswer({{"Sale", 3, templates("Sale", "Sale", 2, 3)},
                                                            {"Cards", 4, templates("Card", "Cards", 1, 4)}})
                                                .dump());
    serve("getTemplateCategory", "{}", 503);
    serve("getTemplateFromCategory", templateAnswer(Json::array()).dump());
    auto screen = show(make<NewTemplateViewController>("NewTemplateViewController"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->conViewHeaderHeight->constant(), 120);
    ASSERT_EQ(screen->collectionViewType->numberOfItems(0), 3);  // "All" first
    ASSERT_EQ(screen->pageViewController->arrayController.size(), 3u);
    EXPECT_EQ(screen->storeType, 0u);
    EXPECT_EQ(requestsTo("getTemplateCategory"), 0u);  // asked 0.5 s after loading
    driver_->advance(0.6);
    waitUntil([&] { return requestsTo("getTemplateCategory") == 1; });
    // Gives the 503 time to be handled; right after the request is counted, an unchanged strip
    // would prove nothing.
    driver_->advance(1);
    EXPECT_EQ(screen->collectionViewType->numberOfItems(0), 3);  // the failure changed nothing
    EXPECT_EQ(requestsTo("getAllTemplate"), 0u);                 // "All" asks for no page here
    auto size = screen->sizeForItem(*screen->collectionViewType, *screen->collectionViewType->collectionViewLayout(), {0, 0});
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 60);

    auto cards = driver_->findByAccessibilityValue("Category Cards");
    ASSERT_TRUE(cards);
    driver_->tap(cards);
    driver_->advance(1);
    // The strip, the pages and the catalogue share one order, so choosing item 2 must select page
    // 2, which holds category 2.
    EXPECT_EQ(screen->storeType, 2u);
    EXPECT_EQ(screen->pageViewController->currentIndex, 2u);
    auto shown = screen->pageViewController->viewControllers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], screen->pageViewController->arrayController[2]);
    EXPECT_EQ(screen->pageViewController->arrayController[2]->categorySelected, TemplateCatalogue::arrTemplate()[2]);

    // No page past either end; a selection beyond the catalogue does nothing.
    auto& pager = *screen->pageViewController;
    // A null neighbour is how the pager learns that there is no further page in that direction.
    EXPECT_FALSE(pager.viewControllerAfter(pager, *pager.arrayController[2]));
    EXPECT_FALSE(pager.viewControllerBefore(pager, *pager.arrayController[0]));
    EXPECT_EQ(pager.viewControllerBefore(pager, *pager.arrayController[2]), pager.arrayController[1]);
    // Index 7 is past the three categories. The selection is ignored instead of being moved to the
    // last one, and gotoIndex(9) behaves the same way.
    screen->didSelectItem(*screen->collectionViewType, {0, 7});
    EXPECT_EQ(screen->storeType, 2u);
    pager.gotoIndex(9);
    EXPECT_EQ(pager.currentIndex, 2u);

    // A swipe's end moves the strip's selection.
    screen->pageChangedatIndex(1);
    EXPECT_EQ(screen->storeType, 1u);
}

}  // namespace
}  // namespace velta::templatetest
