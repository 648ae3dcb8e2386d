#include "templates/catalogue/TemplatesViewController.h"

#include "app/AppDelegate.h"
#include <atomic>
#include <chrono>
#include <thread>

#include "kit/DraftReopening.h"
#include "kit/HomeHeaderFooterView.h"
#include "kit/HomeTableViewCell.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "store/StoreCollectionViewCell.h"
#include "templates/catalogue/TemplateCategoryTaking.h"
#include "tests/templates/catalogue/TemplateTest.h"

namespace velta::templatetest {
namespace {

// Stands in for the editor: remembers what the tab handed it.
class EditorStandIn : public ui::ViewController, public DraftReopening {
public:
    // A draft handed over leaves no trace here; only the template and the category can be checked
    // afterwards.
    void setDraft(const std::shared_ptr<Draft>&) override {}
    void setTemplete(const std::shared_ptr<Template>& t) override { templete = t; }
    void setCategory(const std::shared_ptr<TemplateCategory>& c) override { category = c; }
    std::shared_ptr<Template> templete;
    std::shared_ptr<TemplateCategory> category;
};

// Stands in for the one-category screen.
class CategoryStandIn : public ui::ViewController, public TemplateCategoryTaking {
public:
    void setCategory(const std::shared_ptr<TemplateCategory>& c) override { category = c; }
    std::shared_ptr<TemplateCategory> category;
};

class TemplatesViewControllerTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        // The picture catalogue is a process-wide object, so the static initialiser adds the
        // folder once, however many tests run SetUp.
        static const bool pictures = [] {
            graphics::PictureCatalogue::shared().addFolder(fs::path(VELTA_BINARY_DIR) / "resources" / "Pictures");
            return true;
        }();
        (void)pictures;
        // The tab shows a catalogue that is already in memory without asking the server, so one
        // left by an earlier test would keep getTemplate from being requested.
        AppDelegate::shared()->arrTemplate.reset();
        // The current makers have to be read before the registrations below replace them; TearDown
        // puts them back.
        savedEditor_ = ui::ScreenFactory::makerFor("Template", "TemplateEditorViewController");
        savedCategory_ = ui::ScreenFactory::makerFor("Template", "TemplatePushViewController");
        // The maker fills editor_ when the tab instantiates the editor, so a null editor_ means
        // that no editor has been created in this test.
        ui::ScreenFactory::registerScreen("Template", "TemplateEditorViewController", [this] {
            editor_ = std::make_shared<EditorStandIn>();
            return std::static_pointer_cast<ui::ViewController>(editor_);
        });
        ui::ScreenFactory::registerScreen("Template", "TemplatePushViewController", [this] {
            categoryScreen_ = std::make_shared<CategoryStandIn>();
            return std::static_pointer_cast<ui::ViewController>(categoryScreen_);
        });
        driver_ = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override {
        driver_.reset();
        navigation_.reset();
        // The makers registered in SetUp capture this fixture, so they must be replaced before it
        // is destroyed; a later test that instantiated one of these screens would otherwise write
        // into a dead object.
        ui::ScreenFactory::registerScreen("Template", "TemplateEditorViewController", savedEditor_);
        ui::ScreenFactory::registerScreen("Template", "TemplatePushViewController", savedCategory_);
        ui::Toast::dismiss();
        TemplateTest::TearDown();
    }

    // Puts the tab at the root of a fresh navigation controller, so a pushed screen can be
    // recognised by topViewController() and the stack size. The driver settles before returning,
    // but a gated answer is still outstanding at that point.
    std::shared_ptr<TemplatesViewController> showTab() {
        auto tab = std::dynamic_pointer_cast<TemplatesViewController>(
            ui::ScreenFactory::instantiate("Template", "TemplatesViewController"));
        EXPECT_TRUE(tab);
        navigation_ = std::make_shared<ui::NavigationController>(tab);
        driver_->show(navigation_);
        driver_->settle();
        return tab;
    }
    // Runs the event loop until the condition holds, then settles the layout so that cells can be
    // looked up. A timeout is recorded as a failure but does not stop the test.
    void waitUntil(const std::function<bool()>& done) {
        EXPECT_TRUE(loop().runUntil(done, 20));
        driver_->settle();
    }
    // Looks the cell up afresh at each call and gives null when no such preview is found. Tests
    // rely on the null to show that a preview is absent, so a result that must exist has to be
    // checked before use.
    std::shared_ptr<StoreCollectionViewCell> preview(const std::string& name) {
        driver_->settle();
        return std::dynamic_pointer_cast<StoreCollectionViewCell>(
            driver_->findByAccessibilityValue("Template " + name));
    }
    void tapPreview(const std::string& name) {
        auto cell = preview(name);
        // A failed ASSERT leaves only this helper; the calling test carries on without the tap.
        ASSERT_TRUE(cell) << name;
        driver_->tap(cell);
        driver_->settle();
    }

    // Serves GET /get/<name>, holding the answer back until open() so that
    // a test sees what shows while the download runs.
    void gated(const std::string& name, std::string bytes) {
        // The handler holds its own reference to the gate and reads it on the server's side, which
        // is why the flag is atomic and shared rather than a plain member reached through this.
        auto gate = gate_;
        server_.onGet("/get/" + name, [gate, bytes](const testsupport::TestHttpServer::Request&) {
            // The wait is bounded: 2000 rounds of 5 ms come to about 10 seconds, after which the
            // answer goes out even if open() was not called.
            for (int i = 0; i < 2000 && !*gate; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return testsupport::TestHttpServer::Answer{200, "application/octet-stream", bytes};
        });
    }
    // The same for a back-end answer.
    void servedGated(const std::string& endpoint, std::string body, int status = 200) {
        auto gate = gate_;
        server_.onPost("/post/velta/api/" + endpoint, [gate, body, status](const testsupport::TestHttpServer::Request&) {
            for (int i = 0; i < 2000 && !*gate; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return testsupport::TestHttpServer::Answer{status, "application/json", body};
        });
    }
    // One gate serves all held routes, so this releases the package, the fonts and the back-end
    // answer together, and it stays open for the rest of the test.
    void open() { *gate_ = true; }
    std::string gatedBase() const { return server_.url("/get/"); }

    // Names are the category plus an index: templates("Sale", 3) gives Sale0, Sale1 and Sale2. A
    // non-empty first replaces only the name at index 0.
    static Json templates(const std::string& category, int count, const std::string& first = "") {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back(templateJson(i == 0 && !first.empty() ? first : category + std::to_string(i), category));
        return list;
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<EditorStandIn> editor_;
    std::shared_ptr<CategoryStandIn> categoryScreen_;
    ui::ScreenFactory::Maker savedEditor_, savedCategory_;
    // Each test gets a new fixture object and with it a new, closed gate.
    std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(TemplatesViewControllerTest, ShowsOneSectionPerCategoryWithUpToSixPreviews) {
    // The three categories cover fewer templates than the limit, more than the limit, and none at
    // all. The lower-case name is there for the header check below.
    servedGated("getTemplate", designAnswer({{"summer sale", templates("Sale", 3)},
                                             {"Cards", templates("Cards", 20)},
                                             {"Empty", Json::array()}}).dump());
    auto tab = showTab();
    EXPECT_FALSE(tab->viewProgres->isHidden());  // nothing cached: busy until the answer
    open();
    waitUntil([&] { return tab->viewProgres->isHidden(); });

    // The empty category still takes up a section, so the section indexes match the catalogue's
    // indexes.
    ASSERT_EQ(tab->tblView->numberOfSections(), 3);
    EXPECT_EQ(tab->lblTitle->text(), "Template");
    auto holder = std::dynamic_pointer_cast<ui::TableHeaderFooterView>(tab->tblView->headerView(0));
    ASSERT_TRUE(holder);
    auto header = std::dynamic_pointer_cast<HomeHeaderFooterView>(holder->content());
    ASSERT_TRUE(header);
    // The header capitalises each word of the name the server sent as "summer sale".
    EXPECT_EQ(header->lblTitle->text(), "Summer Sale");
    EXPECT_EQ(header->btnSettings->title(), "See All");
    EXPECT_TRUE(preview("Sale2"));
    EXPECT_TRUE(preview("Cards0"));
    EXPECT_FALSE(preview("Sale3"));
    auto row = [&](int section) {
        return std::dynamic_pointer_cast<HomeTableViewCell>(tab->tblView->cellForRow({section, 0}));
    };
    ASSERT_TRUE(row(1));
    // Three templates stay three, while twenty are cut to the limit of six.
    EXPECT_EQ(row(0)->cvSub->numberOfItems(0), 3);
    EXPECT_EQ(row(1)->cvSub->numberOfItems(0), 6);

    // Sizes: portrait previews are the base width wide; an empty row keeps 0.5625.
    double width = tab->tblView->bounds().width();
    double w = TemplatesViewController::baseWidth(width);
    // For a table 372 wide this is (372 - 52) / 3.2 = 100.
    EXPECT_NEAR(w, (width - 52) / 3.2, 1e-9);
    auto sale = preview("Sale0");
    ASSERT_TRUE(sale);
    EXPECT_NEAR(sale->frame().width(), w, 0.5);
    // The expected shape is 1080 by 1350, so a preview 100 wide is 125 high.
    EXPECT_NEAR(sale->frame().height(), w * 1350 / 1080, 0.5);
    // Section 2 has no template to take a shape from; at a base width of 100 its row is 56.25
    // high.
    EXPECT_NEAR(*tab->heightForRow(*tab->tblView, {2, 0}), w * 0.5625, 1e-9);
    Template landscape;
    landscape.size = {1920, 1080};
    // For a landscape template the base width becomes the height and the width grows beyond it. A
    // template without a size falls back to a square.
    EXPECT_NEAR(TemplatesViewController::previewSize(width, landscape).height, w, 1e-9);
    EXPECT_GT(TemplatesViewController::previewSize(width, landscape).width, w);
    Template shapeless;
    EXPECT_EQ(TemplatesViewController::previewSize(width, shapeless), (foundation::Size{w, w}));

    // "See All" of the second section opens that category's screen.
    auto seeAll = driver_->findByAccessibilityValue("SeeAll1");
    ASSERT_TRUE(seeAll);
    driver_->tap(seeAll);
    driver_->advance(1);
    ASSERT_TRUE(categoryScreen_);
    // Compares pointers: the screen receives the catalogue's own category object, not a copy.
    EXPECT_EQ(categoryScreen_->category, TemplateCatalogue::arrTemplate()[1]);
    EXPECT_EQ(navigation_->topViewController(), categoryScreen_);

    // The category sheet, by category id.
    std::shared_ptr<CategoryStandIn> sheet;
    auto savedSheet = ui::ScreenFactory::makerFor("Template", "TemplatePresentViewController");
    ui::ScreenFactory::registerScreen("Template", "TemplatePresentViewController", [&] {
        sheet = std::make_shared<CategoryStandIn>();
        return std::static_pointer_cast<ui::ViewController>(sheet);
    });
    AppDelegate::shared()->tabBarController = navigation_;
    // No category has the id 99, so nothing is presented even after time has passed.
    tab->goToCategoryWithId(99);
    driver_->advance(1);
    EXPECT_FALSE(sheet);
    // Id 2 leads to the category at index 1, so ids and indexes are not interchangeable here. The
    // sheet is created only once the loop turns, hence the check both before and after advance().
    tab->goToCategoryWithId(2);
    EXPECT_FALSE(sheet);  // on the next turn
    driver_->advance(1);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->category, TemplateCatalogue::arrTemplate()[1]);
    EXPECT_EQ(navigation_->presentedViewController(), sheet);
    ui::ScreenFactory::registerScreen("Template", "TemplatePresentViewController", savedSheet);
}


// Rows of mixed shapes: no preview is cut off by its row, whatever shape the
// first template has.
TEST_F(TemplatesViewControllerTest, EveryPreviewFitsInsideItsRow) {
    // The landscape template comes first on purpose: a row sized by its first template would be
    // only w high, while the second one needs w * 1920 / 1080. With w = 100 that is 100 against
    // about 178.
    Json mixed = Json::array({templateJson("Wide", "Mixed", Json::array(), "{1920, 1080}"),
                              templateJson("Tall", "Mixed", Json::array(), "{1080, 1920}")});
    Json tall = Json::array({templateJson("Story", "Tall", Json::array(), "{1080, 1920}"),
                             templateJson("Post", "Tall", Json::array(), "{1080, 1350}")});
    serve("getTemplate", designAnswer({{"Mixed", mixed}, {"Tall", tall}}).dump());
    auto tab = showTab();
    waitUntil([&] { return tab->viewProgres->isHidden(); });
    ASSERT_EQ(tab->tblView->numberOfSections(), 2);
    const double width = tab->tblView->bounds().width(), w = TemplatesViewController::baseWidth(width);
    // The tallest preview sets the row; a row led by the tallest keeps its height.
    EXPECT_NEAR(*tab->heightForRow(*tab->tblView, {0, 0}), w * 1920 / 1080, 1e-9);
    EXPECT_NEAR(*tab->heightForRow(*tab->tblView, {1, 0}), w * 1920 / 1080, 1e-9);
    for (const char* name : {"Wide", "Tall", "Story", "Post"}) {
        auto cell = preview(name);
        ASSERT_TRUE(cell) << name;
        auto* strip = cell->superview();
        ASSERT_TRUE(strip) << name;
        // The cell's bounds are converted into its superview's coordinates, so the comparison with
        // the strip's height holds wherever the cell sits. Half a unit is allowed for rounding.
        auto frame = cell->convertRectTo(cell->bounds(), strip);
        EXPECT_GE(frame.minY(), -0.5) << name;
        EXPECT_LE(frame.maxY(), strip->bounds().height() + 0.5) << name;
    }
}

TEST_F(TemplatesViewControllerTest, ATapDownloadsThePackageAndASecondTapOpensTheEditor) {
    // The font name must not be in use yet, otherwise the template would have no font to fetch and
    // the row count further down would prove nothing.
    std::string font = unusedFontName("VeltaTabA");
    gated("TabFont.ttf", renamedFont(font));
    gated("Spring.zip", zipBytes({{"overlay.png", "png"}, {"photo.png", "png"}}));
    Json spring = templateJson("Spring", "Sale", Json::array({textComponent(font, "TabFont.ttf"), slotComponent()}));
    serve("getTemplate", designAnswer({{"Sale", Json::array({spring})}}, gatedBase()).dump());
    auto tab = showTab();
    waitUntil([&] { return tab->viewProgres->isHidden(); });
    // Keeps the catalogue's own object, both to follow its download and to show later that the
    // editor was given a different one.
    auto t = TemplateCatalogue::arrTemplate().at(0)->templates.at(0);

    tapPreview("Spring");
    // The gate is still closed, so the progress circle has to be visible and the "new" tag has to
    // remain until the package has arrived.
    EXPECT_FALSE(preview("Spring")->circleProgress->isHidden());
    EXPECT_FALSE(preview("Spring")->tagNew->isHidden());
    tapPreview("Spring");  // during the download: nothing more
    open();
    waitUntil([&] { return !TemplateDownloads::shared().isDownloading(*t); });
    EXPECT_TRUE(preview("Spring")->circleProgress->isHidden());
    EXPECT_TRUE(preview("Spring")->tagNew->isHidden());
    EXPECT_EQ(t->progress, 1.0f);
    EXPECT_TRUE(fs::is_regular_file(TemplateFolders::root() / "Sale" / "Spring" / "overlay.png"));
    EXPECT_TRUE(fs::is_regular_file(TemplateFolders::fontFolder() / "TabFont.ttf"));
    // Two taps and one download leave a single font row, not one for each tap.
    EXPECT_EQ(fontRows(font).size(), 1u);
    EXPECT_FALSE(editor_);  // the first tap never opens it

    tapPreview("Spring");
    driver_->advance(1);
    ASSERT_TRUE(editor_);
    EXPECT_EQ(navigation_->topViewController(), editor_);
    ASSERT_TRUE(editor_->templete);
    EXPECT_EQ(editor_->templete->name, "Spring");
    EXPECT_NE(editor_->templete, t);  // a copy
    ASSERT_TRUE(editor_->category);
    EXPECT_EQ(editor_->category->name, "Sale");
    // Downloading and opening do not fetch the catalogue again.
    EXPECT_EQ(requestsTo("getTemplate"), 1u);
}

TEST_F(TemplatesViewControllerTest, AMissingFontIsFetchedAndTheEditorOpensOnceWhenItArrives) {
    std::string font = unusedFontName("VeltaTabB");
    gated("TabFontB.ttf", renamedFont(font));
    // An existing folder is enough for the template to count as downloaded, so its progress starts
    // at 1 and no package route is needed.
    fs::create_directories(TemplateFolders::root() / "Sale" / "Ready");
    // The same font is listed twice to show that two uses still lead to one opening. The last
    // component names a file for which this test sets up no route, and the editor has to open all
    // the same.
    Json ready = templateJson("Ready", "Sale",
                              Json::array({textComponent(font, "TabFontB.ttf"), textComponent(font, "TabFontB.ttf"),
                                           textComponent("DejaVuSans", "Missing.ttf")}));
    serve("getTemplate", designAnswer({{"Sale", Json::array({ready})}}, gatedBase()).dump());
    auto tab = showTab();
    waitUntil([&] { return tab->viewProgres->isHidden(); });
    auto t = TemplateCatalogue::arrTemplate().at(0)->templates.at(0);
    EXPECT_EQ(t->progress, 1.0f);

    tapPreview("Ready");
    // While only fonts are outstanding the circle stands at 99, although the template's own
    // progress is already 1.
    EXPECT_NEAR(preview("Ready")->circleProgress->value(), 99, 1e-9);
    EXPECT_FALSE(preview("Ready")->circleProgress->isHidden());
    tapPreview("Ready");  // while the fonts come: nothing more
    open();
    waitUntil([&] { return !TemplateDownloads::shared().isDownloading(*t); });
    driver_->advance(1);
    ASSERT_TRUE(editor_);
    // The two controllers are the tab and one editor; a second opening would make it three.
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);  // opened once
    // With the editor on top the preview may no longer be found, so a missing cell is accepted as
    // well as a hidden circle.
    EXPECT_TRUE(preview("Ready") == nullptr || preview("Ready")->circleProgress->isHidden());
}

TEST_F(TemplatesViewControllerTest, VideoTemplatesAndAMissingEditorLeaveTheUserOnTheTab) {
    // Both folders exist beforehand, so a tap goes straight to the opening step instead of
    // starting a download.
    fs::create_directories(TemplateFolders::root() / "Sale" / "Clip");
    fs::create_directories(TemplateFolders::root() / "Sale" / "Still");
    Json clip = templateJson("Clip", "Sale");
    clip["videoSupport"] = "1";
    serve("getTemplate", designAnswer({{"Sale", Json::array({clip, templateJson("Still", "Sale")})}}).dump());
    auto tab = showTab();
    waitUntil([&] { return tab->viewProgres->isHidden(); });

    tapPreview("Clip");
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), TemplatesViewController::kVideoTemplateText);
    EXPECT_EQ(navigation_->topViewController(), tab);
    EXPECT_FALSE(editor_);
    ui::Toast::dismiss();
    driver_->advance(3);

    // A null maker stands for an editor screen that cannot be created. TearDown registers the
    // saved one again.
    ui::ScreenFactory::registerScreen("Template", "TemplateEditorViewController", nullptr);
    tapPreview("Still");
    driver_->advance(1);
    EXPECT_EQ(navigation_->topViewController(), tab);
}

TEST_F(TemplatesViewControllerTest, AFailedAnswerWithNothingCachedHidesTheBusyView) {
    servedGated("getTemplate", "<html>502</html>", 502);
    auto tab = showTab();
    EXPECT_FALSE(tab->viewProgres->isHidden());
    open();
    // Waiting for the request as well makes sure that the busy view was hidden after the server
    // had been asked.
    waitUntil([&] { return requestsTo("getTemplate") >= 1 && tab->viewProgres->isHidden(); });
    EXPECT_EQ(tab->tblView->numberOfSections(), 0);
    // A failed answer must not be stored, or the next start would take it for a cached catalogue.
    EXPECT_FALSE(defaults().hasStoredValueForKey("GetTemplateJson"));
}

TEST_F(TemplatesViewControllerTest, OfflineTheCachedCatalogueShowsAndABadAnswerKeepsIt) {
    // The cache has to be filled before the tab is shown, since that is when it is read. With it
    // in place the busy view stays hidden and the section is there before the server answers.
    defaults().setString("GetTemplateJson", designAnswer({{"Cached", templates("Cached", 2)}}).dump());
    serve("getTemplate", "{\"error\": \"down\"}", 500);
    auto tab = showTab();
    EXPECT_TRUE(tab->viewProgres->isHidden());
    ASSERT_EQ(tab->tblView->numberOfSections(), 1);
    EXPECT_TRUE(preview("Cached1"));
    waitUntil([&] { return requestsTo("getTemplate") == 1; });
    // The request is counted when it reaches the server; the extra time lets the tab handle the
    // failed answer before the table and the cache are checked again.
    driver_->advance(1);
    EXPECT_EQ(tab->tblView->numberOfSections(), 1);
    EXPECT_EQ(defaults().stringForKey("GetTemplateJson"), designAnswer({{"Cached", templates("Cached", 2)}}).dump());

    // A catalogue another screen built is shown as it is, with no request.
    auto other = std::make_shared<TemplateCategory>();
    other->name = "All";
    // Replaces the shared catalogue with one hand-made category. The second tab must take it as it
    // is, so the request count stays at the one made by the first tab.
    TemplateCatalogue::arrTemplate() = {other};
    auto second = std::dynamic_pointer_cast<TemplatesViewController>(
        ui::ScreenFactory::instantiate("Template", "TemplatesViewController"));
    navigation_->pushViewController(second, false);
    driver_->settle();
    EXPECT_EQ(second->tblView->numberOfSections(), 1);
    EXPECT_EQ(requestsTo("getTemplate"), 1u);
}

}  // namespace
}  // namespace velta::templatetest
