// The second home and the tools sheet: every tile of "Main" and "Sub" as a
// table; the trending templates read from an answer, with a size of no
// width counted as 16:9; the sheet's drag thresholds; and the sheet handing
// its screens to its delegate; the "Scheduler" tile's count of posts to
// come; and the store buttons of both homes opening the what's-new sheet.

#include <httplib.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

#include "app/NotBuiltYet.h"
#include "platform/ui/Toast.h"
#include "app/HomeInstructionViewController.h"
#include "app/ScheduledPostStore.h"
#include "home/HomeViewController.h"
#include "home/NewHomeViewController.h"
#include "home/WhatsNewSheet.h"
#include "input/SelfieCamInstructionViewController.h"
#include "home/QuickImageToolsViewController.h"
#include "home/TrendingTemplates.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/BannerCollectionViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Reachability.h"
#include "tests/home/HomeTest.h"

namespace velta::hometest {
namespace {

using foundation::Json;

// Stands in for the home screen that the tools sheet reports to. It keeps what it is handed and
// shows nothing, so a test can tell a hand-over to the delegate from a screen that the sheet
// opened by itself.
class PushRecorder : public QuickImageToolsDelegate {
public:
    void pushToViewController(const std::shared_ptr<ui::ViewController>& controller) override {
        pushed.push_back(controller);
    }
    std::vector<std::shared_ptr<ui::ViewController>> pushed;
};

// A back end answering only "getTrendingTemplateCategory" with `answer`.
class TrendingServer {
public:
    // The handler captures this, so the object must stay where it was built for as long as the
    // server runs. By the time the constructor returns the port is bound, and origin() can be put
    // into the settings at once.
    explicit TrendingServer(std::string answer) : answer_(std::move(answer)) {
        server_.Post("/velta/api/getTrendingTemplateCategory", [this](const httplib::Request& req, httplib::Response& res) {
            // This runs on a thread of the server, not on the test's. The body is copied before
            // the answer is set, so a test that has waited for the effect of the answer finds it
            // filled.
            body = req.body;
            res.set_content(answer_, "application/json");
        });
        server_.set_keep_alive_max_count(1);  // a stop need not wait for idle connections
        // Binding happens here rather than in the thread, because port_ must be known before
        // origin() is asked for. The system picks a free port, so runs side by side do not
        // collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~TrendingServer() {
        // The stop must come before the join, since listen_after_bind() returns once the server is
        // stopped. The join cannot be left out either: destroying a std::thread that is still
        // joinable ends the program.
        server_.stop();
        thread_.join();
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string body;

private:
    std::string answer_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Shared set-up for the homes and the tools sheet. What SetUp and the tests override globally
// (reachability, log sink, settings, registered screens) is undone in TearDown, so a new global
// override needs its counterpart there.
class SecondHomeTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // A fixed status keeps the tests independent of the network of the machine they run on.
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
        // The camera's first-use overlay is not what these tests are about.
        foundation::UserDefaults::standard().setBool(velta::SelfieCamInstructionViewController::kFlag, true);
    }
    void TearDown() override {
        // The screens the fakes stood in for come back (or stay unregistered).
        for (auto fake = fakes_.rbegin(); fake != fakes_.rend(); ++fake)
            ui::ScreenFactory::registerScreen(fake->storyboard, fake->identifier, fake->previous);
        // This is reached even when a failed ASSERT ended the test before it took its own sink
        // back.
        foundation::setLogSink(nullptr);
        foundation::Settings::setForTesting(nullptr);
        net::Reachability::setOverride(std::nullopt);
        HomeTest::TearDown();
    }
    std::shared_ptr<NewHomeViewController> showSecondHome() {
        auto screen = std::dynamic_pointer_cast<NewHomeViewController>(
            ui::ScreenFactory::instantiate("Home", "NewHomeViewController"));
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a screen. A caller therefore still gets the null pointer after a
        // failure here.
        EXPECT_NE(screen, nullptr);
        navigation_ = std::make_shared<ui::NavigationController>(screen);
        // The delegate is told about the screen before the driver shows it, so code that runs on
        // appearing and asks for the tab bar controller finds this home.
        AppDelegate::shared()->tabBarController = screen;
        driver_->show(navigation_);
        return screen;
    }
    void registerPlain(const std::string& storyboard, const std::string& identifier) {
        // The present maker has to be saved before the next line replaces it; in the other order
        // TearDown would put the fake back.
        fakes_.push_back({storyboard, identifier, ui::ScreenFactory::makerFor(storyboard, identifier)});
        ui::ScreenFactory::registerScreen(storyboard, identifier, [] { return std::make_shared<ui::ViewController>(); });
    }
    struct Fake {
        std::string storyboard, identifier;
        ui::ScreenFactory::Maker previous;
    };
    std::vector<Fake> fakes_;
};

// Each tile takes one of three ways: a screen that is not registered leaves a log line and a
// toast, one without a picker is pushed, and a picker or the tools sheet is presented inside a
// navigation controller of its own. Every way ends back at the bare home, from which the next tile
// starts.
TEST_F(SecondHomeTest, EveryTileOfMainAndSubOpensItsPickerOrScreenOrStaysInert) {
    struct Case {
        NewHomeViewController::Section section;
        int item;
        const char* label;
        int64_t mediaType;  // -1: no picker
        // Compared with the picker's accessibilityValue, so it counts just for rows whose
        // mediaType is not negative.
        const char* purpose;
        // For a tile with a picker, this pair names the screen behind the picker. The test merely
        // asks whether it is registered and closes the picker without going on to it.
        const char* storyboard;
        const char* identifier;
    };
    const Case cases[] = {
        {NewHomeViewController::Main, 0, "Edit Photo", 1, "ImageEditor", "Image", "ImageEditorViewController"},
        {NewHomeViewController::Main, 1, "Edit Video", 2, "VideoEditor", "Video", "VideoLayoutSelectionViewController"},
        {NewHomeViewController::Main, 2, "Collage", -1, "", "FreeCollage", "CollageImageSelectionViewController"},
        {NewHomeViewController::Sub, 0, "Selfie Cam", -1, "", "Camera", "NewCameraViewController"},
        {NewHomeViewController::Sub, 1, "Background\nEraser", 1, "BgRemove", "Image", "ImageEditorViewController"},
        {NewHomeViewController::Sub, 2, "Slide Show", 1, "", "Slideshow", "ImageOrderViewController"},
        {NewHomeViewController::Sub, 3, "More", -1, "", "Extra", "QuickImageToolsViewController"},
    };
    auto screen = showSecondHome();
    std::vector<std::string> log;
    std::mutex logMutex;  // the network layer may log from its own thread
    foundation::setLogSink([&](std::string_view line) {
        std::lock_guard lock(logMutex);
        log.emplace_back(line);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        {
            // Clearing per tile keeps a line logged for an earlier tile from satisfying the search
            // below. The lock sits in a block of its own because the sink takes the same mutex:
            // held during the tap, it would block a line logged on this thread.
            std::lock_guard lock(logMutex);
            log.clear();
        }
        auto strip = screen->strip(c.section);
        ASSERT_NE(strip, nullptr);
        // The section of the case picks the strip, and within the strip the items are looked up in
        // section 0.
        auto cell = strip->cellForItem({0, c.item});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->accessibilityLabel(), c.label);
        driver_->tap(cell);
        driver_->advance(1);
        // The table does not record which screens exist; the registry is asked instead. A tile
        // thus moves to the stricter checks below as soon as its screen is registered, with no
        // change to its row.
        const bool built = ui::ScreenFactory::isRegistered(c.storyboard, c.identifier);
        auto presented = navigation_->presentedViewController();
        if (!built) {
            // The whole line must match, for example "Home:
            // FreeCollage/CollageImageSelectionViewController is not built yet" for the Collage
            // tile, so a change of wording in the app has to be repeated here.
            const std::string line = std::string("Home: ") + c.storyboard + "/" + c.identifier + " is not built yet";
            std::lock_guard lock(logMutex);
            EXPECT_NE(std::find(log.begin(), log.end(), line), log.end());
            EXPECT_EQ(ui::Toast::text(), kScreenNotAvailableText) << "said on screen, not only logged";
            EXPECT_EQ(presented, nullptr);
            EXPECT_EQ(navigation_->topViewController(), screen);
            EXPECT_FALSE(ui::ProgressHUD::isVisible());
            continue;
        }
        // The tools sheet has no picker either, but it is presented rather than pushed and so is
        // excluded by name. Collage comes through here too when its screen is registered.
        if (c.mediaType < 0 && std::string(c.identifier) != "QuickImageToolsViewController") {
            // A screen without a picker (the camera) is pushed.
            auto top = navigation_->topViewController();
            ASSERT_NE(top, nullptr);
            EXPECT_STREQ(top->className(), c.identifier);
            EXPECT_EQ(presented, nullptr);
            // Without the pop, the next case would look for its tile while another screen covers
            // the home.
            navigation_->popToViewController(screen.get(), false);
            driver_->advance(1);
            continue;
        }
        ASSERT_NE(presented, nullptr);
        auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(presented);
        ASSERT_NE(wrapper, nullptr);
        if (c.mediaType >= 0) {
            auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(wrapper->topViewController());
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->mediaType, c.mediaType);
            EXPECT_EQ(picker->accessibilityValue, c.purpose);
            picker->backClick();
        } else {
            EXPECT_STREQ(wrapper->topViewController()->className(), "QuickImageToolsViewController");
            wrapper->dismiss(false);
        }
        // The dismissal gets a step of time to finish. The check after it guards the next case,
        // which must not mistake this controller for its own.
        driver_->advance(1);
        EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    }
    // The sink refers to log and logMutex, so it has to go before they leave scope; TearDown would
    // be too late for that.
    foundation::setLogSink(nullptr);
}

// The ratio is height over width, so "{100, 200}" gives 200 / 100 = 2. A zero or negative width, a
// height of zero and an empty text all fall back to 16:9 instead of giving zero, infinity or a
// negative height.
TEST_F(SecondHomeTest, TrendingTemplatesFollowTheirOwnRatiosAndASizeWithoutWidthCountsAsSixteenToNine) {
    struct Case {
        const char* size;
        double ratio;
    };
    for (const Case& c : {Case{"{100, 200}", 2.0}, Case{"{0, 500}", 16.0 / 9}, Case{"{300, 0}", 16.0 / 9},
                          Case{"", 16.0 / 9}, Case{"{-5, 10}", 16.0 / 9}}) {
        SCOPED_TRACE(c.size);
        auto list = TrendingTemplates::templatesOf(
            Json{{"Url", "http://x/"}, {"Result", {{{"categoryId", 4}, {"categoryName", "Sale"}, {"name", "a b"},
                                                     {"size", c.size}}}}});
        ASSERT_EQ(list.size(), 1u);
        EXPECT_DOUBLE_EQ(TrendingTemplates::heightRatio(list[0].get()), c.ratio);
        EXPECT_EQ(list[0]->categoryId, 4);
        // The template's name comes from "categoryName"; the "name" of the answer goes into the
        // image path instead.
        EXPECT_EQ(list[0]->name, "Sale");
        // The path is "Url", then the name with its space escaped as %20, then ".jpeg".
        EXPECT_EQ(list[0]->imagePath, "http://x/a%20b.jpeg");
    }
    // An answer without a "Result" gives an empty list, not an error.
    EXPECT_TRUE(TrendingTemplates::templatesOf(Json{{"Status", "0"}}).empty());
    EXPECT_DOUBLE_EQ(TrendingTemplates::heightRatio(nullptr), 16.0 / 9);
}

TEST_F(SecondHomeTest, TheTrendingAnswerFillsTheStripAndARowOfZeroWidthKeepsAFiniteHeight) {
    // The local back end's trending endpoint lives on another branch for
    // now; this fixture answers in its shape.
    TrendingServer server(R"({"Status":"1","Url":"http://127.0.0.1:1/t/","FontUrl":"http://127.0.0.1:1/fonts/",
        "Result":[{"categoryId":1,"categoryName":"Zero","name":"z","size":"{0, 400}"},
                  {"categoryId":2,"categoryName":"Tall","name":"t","size":"{100, 300}"},
                  {"categoryId":3,"categoryName":"Wide","name":"w","size":"{300, 100}"}]})");
    // The settings must point at the server before the screen is shown, or its request would go to
    // another back end.
    foundation::Settings::setForTesting(Json{{"backEnd", server.origin()}});
    auto screen = showSecondHome();
    // The answer comes over a real socket, at no fixed moment, so the test waits for its effect.
    // The checks of the font address and of the request body rely on this wait.
    ASSERT_TRUE(settleUntil([&] { return screen->arrTemplate.size() == 3; }));
    EXPECT_EQ(AppDelegate::shared()->appTemplateFontURL(), "http://127.0.0.1:1/fonts/");
    auto body = foundation::parseJson(server.body);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->value("os", ""), "ios");
    auto strip = screen->strip(NewHomeViewController::StoryTemplate);
    EXPECT_EQ(screen->numberOfItems(*strip, 0), 3);
    const double width = screen->tblView->bounds().width();
    // Worked for a table 375 wide: (375 - 30 - 22) / 3.2 = 100.9375. The row height expected below
    // is then 100.9375 * 16 / 9 + 30, about 209.44.
    const double c = (width - 30 - 2.2 * 10) / 3.2;
    auto row = screen->heightForRow(*screen->tblView, {NewHomeViewController::StoryTemplate, 0});
    ASSERT_TRUE(row);
    // The expected height uses the 16:9 that "Zero" falls back to, not the 3 of "Tall" or the
    // third of "Wide". Dividing by the zero width of the first entry would make the row infinitely
    // high.
    EXPECT_NEAR(*row, c * 16 / 9 + 30, 1e-6);
    auto layout = strip->collectionViewLayout();
    // Item 1 is "Tall", whose 300 / 100 makes the cell three times as high as it is wide, plus 30.
    // A cell follows its own ratio even where the row does not.
    auto tall = screen->sizeForItem(*strip, *layout, {0, 1});
    ASSERT_TRUE(tall);
    EXPECT_NEAR(tall->height, tall->width * 3 + 30, 1e-6);
}

TEST_F(SecondHomeTest, TheToolsSheetSpringsBackFromAShortDragAndClosesFromALongerOne) {
    auto root = std::make_shared<ui::ViewController>();
    navigation_ = std::make_shared<ui::NavigationController>(root);
    driver_->show(navigation_);
    // The two values lie on either side of the limit. On a sheet 800 high a drag of 120 springs
    // back and one of 128 closes, while the open position is 184 from the top with 616 below it.
    for (double fraction : {0.15, 0.16}) {
        SCOPED_TRACE(fraction);
        auto sheet = std::dynamic_pointer_cast<QuickImageToolsViewController>(
            ui::ScreenFactory::instantiate("Extra", "QuickImageToolsViewController"));
        auto wrapper = std::make_shared<ui::NavigationController>(sheet);
        navigation_->present(wrapper, false);
        driver_->advance(1);
        const double h = sheet->view()->frame().height();
        EXPECT_NEAR(sheet->conViewBgTop, 0.23 * h, 1e-6);
        EXPECT_NEAR(sheet->conViewBgHeight, 0.77 * h, 1e-6);
        // The first flag marks the start of the drag and the second its end; the number is the
        // distance moved.
        sheet->handlePan(0, true, false);
        sheet->handlePan(-50, false, false);  // never above the open position
        EXPECT_NEAR(sheet->conViewBgTop, 0.23 * h, 1e-6);
        // Both calls carry the whole distance since the drag began, not a step. Added up as steps,
        // 0.15 would become 0.30 and the sheet would close in the wrong round.
        sheet->handlePan(fraction * h, false, false);
        sheet->handlePan(fraction * h, false, true);
        driver_->advance(1);
        // Comparing with a value between the two fractions avoids testing doubles for equality.
        if (fraction < 0.155) {
            EXPECT_NEAR(sheet->conViewBgTop, 0.23 * h, 1e-6);
            EXPECT_EQ(navigation_->presentedViewController(), wrapper);
            // A sheet that sprang back is still presented and must be taken down by hand, or the
            // next round would present on top of it.
            wrapper->dismiss(false);
            driver_->advance(1);
        } else {
            EXPECT_EQ(navigation_->presentedViewController(), nullptr);
        }
    }
}

TEST_F(SecondHomeTest, TheToolsSheetHandsAScreenWithoutPickerToItsDelegateAndCloses) {
    // A plain screen is registered so that the tile has something to open whether or not the real
    // one is there. TearDown puts the previous maker back.
    registerPlain("Tools", "CustomBgViewController");
    auto root = std::make_shared<ui::ViewController>();
    navigation_ = std::make_shared<ui::NavigationController>(root);
    driver_->show(navigation_);
    for (bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate);
        auto sheet = std::dynamic_pointer_cast<QuickImageToolsViewController>(
            ui::ScreenFactory::instantiate("Extra", "QuickImageToolsViewController"));
        auto recorder = std::make_shared<PushRecorder>();
        // In the second round nobody is set to receive the screen. The sheet must still close, and
        // the recorder stays empty.
        if (withDelegate) sheet->delegate = recorder;
        auto wrapper = std::make_shared<ui::NavigationController>(sheet);
        navigation_->present(wrapper, false);
        driver_->advance(1);
        sheet->tileTapped({0, 5});  // "Pattern"
        driver_->advance(1);
        EXPECT_EQ(recorder->pushed.size(), withDelegate ? 1u : 0u);
        EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    }
}

// Each case writes the stored list, lets the sheet appear afresh and reads the label on the tile.
// In the last row +7200 and +86400 seconds count, while -60 and the post without a date do not,
// which gives "2".
TEST_F(SecondHomeTest, TheSchedulerTileCountsOnlyThePostsStillToCome) {
    struct Case {
        const char* name;
        bool unreadable;
        std::vector<std::optional<double>> offsets;  // seconds from now; nothing: no date
        const char* count;                           // nullptr: no count shown
    };
    const Case cases[] = {
        {"no list", false, {}, nullptr},
        {"an unreadable list", true, {}, nullptr},
        {"only past posts", false, {-3600.0, -5.0}, nullptr},
        {"two to come, one past, one without a date", false, {7200.0, -60.0, 86400.0, std::nullopt}, "2"},
    };
    auto root = std::make_shared<ui::ViewController>();
    navigation_ = std::make_shared<ui::NavigationController>(root);
    driver_->show(navigation_);
    auto& defaults = foundation::UserDefaults::standard();
    auto storePosts = [](const std::vector<std::optional<double>>& offsets) {
        ScheduledPostStore::PostList posts;
        for (const auto& offset : offsets) {
            auto post = std::make_shared<InstagramPost>();
            // The id grows with the list ("10000", "10001" and so on), so no two posts of one list
            // share it.
            post->notificationId = std::to_string(10000 + posts.size());
            if (offset) post->dateToSchedule = foundation::Date::now().addingTimeInterval(*offset);
            posts.push_back(post);
        }
        // An ASSERT inside a lambda leaves just the lambda, so after a failure here the test
        // itself runs on.
        ASSERT_TRUE(ScheduledPostStore::storePosts(posts));
    };
    auto sheet = std::dynamic_pointer_cast<QuickImageToolsViewController>(
        ui::ScreenFactory::instantiate("Extra", "QuickImageToolsViewController"));
    ASSERT_NE(sheet, nullptr);
    auto wrapper = std::make_shared<ui::NavigationController>(sheet);
    // Presents the one sheet, picks up the label and dismisses the sheet again, so it can be
    // called repeatedly. It returns a value and so cannot use ASSERT; a missing cell comes back as
    // null, which the callers check.
    auto schedulerCount = [&]() -> std::shared_ptr<ui::Label> {
        // Each appearance reloads the grid.
        navigation_->present(wrapper, false);
        driver_->advance(1);
        auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(sheet->cv->cellForItem({0, 6}));
        EXPECT_NE(cell, nullptr);
        if (cell) {
            // This guards the fixed index 6: if the tiles are reordered, the failure names the
            // wrong tile rather than a wrong count.
            EXPECT_EQ(cell->accessibilityLabel(), "Scheduler");
        }
        auto label = cell ? cell->lblUpdateCount : nullptr;
        navigation_->dismiss(false);
        driver_->advance(1);
        return label;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the key gives every case the same start. With empty offsets nothing is stored
        // afterwards, so "no list" means a missing key and not a stored empty list.
        defaults.removeObjectForKey(ScheduledPostStore::kDefaultsKey);
        if (c.unreadable) {
            // These bytes stand where the store expects its list. The tile must then look as it
            // does with no list at all.
            ASSERT_TRUE(defaults.setData(ScheduledPostStore::kDefaultsKey, {'n', 'o', 't', ' ', 'a', 'l', 'i', 's', 't'}));
        }
        if (!c.offsets.empty()) storePosts(c.offsets);
        auto count = schedulerCount();
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->isHidden(), c.count == nullptr);
        // The text is compared when a count is expected; what a hidden label holds is left open.
        if (c.count) {
            EXPECT_EQ(count->text(), c.count);
        }
    }
    // A post scheduled while the sheet is away shows at its next appearance.
    storePosts({60.0, 7200.0, 86400.0});
    auto count = schedulerCount();
    ASSERT_NE(count, nullptr);
    EXPECT_FALSE(count->isHidden());
    // Had the new list been added to that of the last case, the two posts still to come there
    // would make this "5". Storing replaces the list.
    EXPECT_EQ(count->text(), "3");
}

TEST_F(SecondHomeTest, TheStoreButtonsOfBothHomesStoreTheTagDropTheBadgeAndShowWhatsNew) {
    struct Case {
        const char* name;
        const char* identifier;
        // Calls storeClick with a sender of the test's choosing. The cast to a reference throws
        // std::bad_cast if the factory made some other class, so a wrong screen cannot pass
        // unnoticed.
        std::function<void(ui::ViewController&, ui::View&)> storeClick;
    };
    const Case cases[] = {
        {"more tools", "HomeViewController",
         [](ui::ViewController& s, ui::View& b) { dynamic_cast<HomeViewController&>(s).storeClick(b); }},
        {"second home", "NewHomeViewController",
         [](ui::ViewController& s, ui::View& b) { dynamic_cast<NewHomeViewController&>(s).storeClick(b); }},
    };
    auto& defaults = foundation::UserDefaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no number stored the update counts as unseen, which is what puts the badge on the
        // button.
        defaults.removeObjectForKey(WhatsNewSheet::kUpdateNoKey);
        auto screen = ui::ScreenFactory::instantiate("Home", c.identifier);
        ASSERT_NE(screen, nullptr);
        navigation_ = std::make_shared<ui::NavigationController>(screen);
        AppDelegate::shared()->tabBarController = screen;
        driver_->show(navigation_);
        driver_->advance(1);
        auto store = findByLabel("Store");
        ASSERT_NE(store, nullptr);
        // The tag is what the click stores, so it has to carry the number of the latest update.
        EXPECT_EQ(store->tag(), WhatsNewSheet::kLatestUpdate);
        ASSERT_FALSE(store->subviews().empty());
        // The badge is expected as the last subview, the place where the click looks for a label
        // to remove. Adding another view after it would break both.
        auto badge = std::dynamic_pointer_cast<ui::Label>(store->subviews().back());
        ASSERT_NE(badge, nullptr);  // not seen yet
        driver_->tap(store);
        driver_->advance(1);
        EXPECT_EQ(defaults.integerForKey(WhatsNewSheet::kUpdateNoKey), WhatsNewSheet::kLatestUpdate);
        // The test's own pointer keeps the badge alive after its removal, so it can still be asked
        // for its superview.
        EXPECT_EQ(badge->superview(), nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<HomeInstructionViewController>(navigation_->presentedViewController()),
                  nullptr);
        navigation_->dismiss(false);
        driver_->advance(1);

        // A sender whose last subview is not a label keeps it; its tag is stored.
        ui::View plain;
        plain.setTag(7);
        auto icon = std::make_shared<ui::View>(foundation::Rect{0, 0, 4, 4});
        plain.addSubview(icon);
        c.storeClick(*screen, plain);
        driver_->advance(1);
        // The number comes from the sender's tag and not from the constant. It also leaves 7
        // behind, which is why the key is written again before the next screen is made.
        EXPECT_EQ(defaults.integerForKey(WhatsNewSheet::kUpdateNoKey), 7);
        EXPECT_EQ(icon->superview(), &plain);
        navigation_->dismiss(false);
        driver_->advance(1);

        // Once seen, a new screen's store button wears no badge.
        defaults.setInteger(WhatsNewSheet::kUpdateNoKey, WhatsNewSheet::kLatestUpdate);
        // The screen is made after the key is written, so its button is set up with the update
        // already seen.
        auto again = ui::ScreenFactory::instantiate("Home", c.identifier);
        navigation_->pushViewController(again, false);
        driver_->advance(1);
        store = findByLabel("Store");
        ASSERT_NE(store, nullptr);
        // Every subview is checked, not just the last, so a badge fails the test wherever it sits.
        for (const auto& sub : store->subviews()) EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(sub), nullptr);
    }
}

}  // namespace
}  // namespace velta::hometest
