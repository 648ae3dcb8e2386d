// The five-tab container driven as a finger would: it opens on Home, taps
// on the bar show the other tabs and clear their new-content dots while
// remembering the catalogue counts, an index outside the bar does nothing,
// the connection label follows the network, and the what's-new pager comes
// only on the first launch of an updated version that has pages.

#include <memory>
#include <string>
#include <vector>

#include "app/CustomTabViewController.h"
#include "app/NewUpdateViewController.h"
#include "app/TabItemCollectionViewCell.h"
#include "app/WhatsNewPages.h"
#include "model/StickerClass.h"
#include "model/TemplateCategory.h"
#include "platform/foundation/Container.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

using Dictionary = foundation::PropertyList::Dictionary;
using Array = foundation::PropertyList::Array;

// Builds one page per title, in the given order, with the subtitle derived from it: "One" gets
// "One text".
Array pagesTitled(const std::vector<std::string>& titles) {
    Array pages;
    for (const auto& t : titles) pages.emplace_back(Dictionary{{"Title", t}, {"Sub Title", t + " text"}, {"Image", "tabHome"}});
    return pages;
}

// Holds the driver and the navigation stack for one test. Whatever a launch depends on, such as
// the what's-new file and the version defaults, has to be written before show(), because the pager
// is decided while the container comes up.
class CustomTabTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Pins the network before any screen exists, so the connection label does not depend on
        // the machine running the test.
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
        driver_ = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override {
        driver_.reset();
        // The override is static and would otherwise carry over into the next test.
        net::Reachability::setOverride(std::nullopt);
        ShellTest::TearDown();
    }
    // The bundle's what's-new file with `pages` under the running version.
    void writeWhatsNew(const Array& pages, const std::string& version = foundation::Bundle::shortVersion()) {
        // The file maps a version to its pages. Written under another version it still exists but
        // holds nothing for the running one, which is how the "no pages" case is made.
        ASSERT_TRUE(foundation::PropertyList(Dictionary{{version, pages}}).writeFile(resources_ / WhatsNewPages::kResourceName));
    }
    // Sets the two defaults the pager depends on: the versions installed so far, and how often the
    // current one was launched. An update shows as an older version in the list beside the running
    // one.
    void launchesWith(const std::vector<std::string>& installed, int64_t used) {
        Array versions;
        for (const auto& v : installed) versions.emplace_back(v);
        defaults().setObject("VersionInstalled", versions);
        defaults().setInteger("VersionUsed", used);
    }
    std::shared_ptr<CustomTabViewController> show() {
        auto tabs = std::dynamic_pointer_cast<CustomTabViewController>(
            ui::ScreenFactory::instantiate("Main", "CustomTabViewController"));
        // A fatal assertion cannot be used in a function that returns a value, so callers check
        // the returned pointer themselves before using it.
        EXPECT_TRUE(tabs);
        navigation_ = std::make_shared<ui::NavigationController>(tabs);
        navigation_->setNavigationBarHidden(true);
        driver_->show(navigation_);
        // Gives the container time to appear and, where it is due, to bring up the pager.
        driver_->advance(1);
        return tabs;
    }
    // Null when another screen is on top, so the result also answers whether the pager is showing.
    std::shared_ptr<NewUpdateViewController> pager() const {
        return std::dynamic_pointer_cast<NewUpdateViewController>(driver_->topViewController());
    }
    void tapTab(const std::string& title) {
        auto cell = driver_->findByTitle(title);
        // A fatal failure leaves this helper but not the calling test, so the title is printed to
        // tell which tap went wrong.
        ASSERT_TRUE(cell) << title;
        driver_->tap(cell);
        driver_->advance(0.5);
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(CustomTabTest, OpensOnHomeAndTheBarShowsEachTabsScreen) {
    // Switched on so that tab taps leave haptic events, which are counted after the loop.
    defaults().setBool("VibrateEffect", true);
    auto tabs = show();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->selectedTab, size_t(CustomTabViewController::Home));
    EXPECT_EQ(tabs->homeViewController->storyboardIdentifier(), "HomeViewController");
    // Exactly one subview means the container swaps screens rather than stacking them.
    ASSERT_EQ(tabs->contentView->subviews().size(), 1u);
    EXPECT_EQ(tabs->contentView->subviews().front(), tabs->homeViewController->view());
    EXPECT_TRUE(tabs->homeViewController->isVisible());

    // Index 2 is left out because it is Home, which is tapped through its own button further down.
    const std::pair<const char*, size_t> taps[] = {{"Projects", 0}, {"Design", 1}, {"Store", 3}, {"Profile", 4}};
    for (const auto& [title, index] : taps) {
        SCOPED_TRACE(title);
        tapTab(title);
        EXPECT_EQ(tabs->selectedTab, index);
        auto screen = tabs->screenForTab(index);
        ASSERT_EQ(tabs->contentView->subviews().size(), 1u);
        EXPECT_EQ(tabs->contentView->subviews().front(), screen->view());
        EXPECT_EQ(screen->view()->frame(), tabs->contentView->bounds());
        EXPECT_TRUE(screen->isVisible());
        // Home has to be told that it went away, not merely be covered by the new screen.
        EXPECT_FALSE(tabs->homeViewController->isVisible());
    }
    // Counted before the Home button is tapped, so the four ticks belong to the four taps in the
    // list.
    EXPECT_EQ(sys::EventRecorder::shared().eventsOfKind("haptic").size(), 4u) << "each tab tap ticks";

    driver_->tap(tabs->btnHome);
    driver_->advance(0.5);
    EXPECT_EQ(tabs->selectedTab, size_t(CustomTabViewController::Home));
    // Indices outside the bar change nothing.
    for (size_t index : {size_t(5), size_t(99), CustomTabViewController::kNone}) {
        tabs->setSelectedIndex(index);
        EXPECT_EQ(tabs->selectedTab, size_t(CustomTabViewController::Home));
        EXPECT_EQ(tabs->contentView->subviews().front(), tabs->homeViewController->view());
    }
}

TEST_F(CustomTabTest, OpeningStoreOrDesignClearsTheirDotAndRemembersTheCounts) {
    auto tabs = show();
    ASSERT_TRUE(tabs);
    auto app = AppDelegate::shared();
    // The same object three times is enough, because only the length of the list is remembered.
    app->arrStickers = std::vector<std::shared_ptr<StickerClass>>(3, std::make_shared<StickerClass>());
    app->arrFonts = std::vector<std::shared_ptr<StickerClass>>{};
    app->arrTemplate = std::vector<std::shared_ptr<TemplateCategory>>(2, std::make_shared<TemplateCategory>());
    // Stored beforehand to show that the empty font list does not overwrite it with 0.
    defaults().setInteger("TotalFont", 7);
    // The 4 passed here raises the dot but is not what gets remembered: opening Store later stores
    // 3, the length of the sticker list.
    tabs->showNewInStoreWithNumber(4);
    tabs->showNewInDesignWithNumber(2);
    EXPECT_TRUE(defaults().boolForKey("IsSomthingNewInStore"));
    // Reads the dot from the cell on screen; a cell the bar has not made counts as no dot.
    auto dot = [&](int tab) {
        auto cell = std::dynamic_pointer_cast<TabItemCollectionViewCell>(tabs->collectionView->cellForItem({0, tab}));
        return cell && !cell->viewContent->isHidden();
    };
    driver_->advance(1);
    EXPECT_TRUE(dot(CustomTabViewController::Store));
    EXPECT_TRUE(dot(CustomTabViewController::Design));
    EXPECT_FALSE(dot(CustomTabViewController::Home));

    tapTab("Store");
    EXPECT_FALSE(defaults().boolForKey("IsSomthingNewInStore"));
    EXPECT_FALSE(dot(CustomTabViewController::Store));
    EXPECT_EQ(defaults().integerForKey("TotalSticker"), 3);
    EXPECT_EQ(defaults().integerForKey("TotalFont"), 7) << "an empty list leaves its count";
    // Opening Store clears its own mark and leaves Design's in place.
    EXPECT_TRUE(dot(CustomTabViewController::Design));

    tapTab("Design");
    EXPECT_FALSE(defaults().boolForKey("IsSomthingNewInTemplate"));
    EXPECT_EQ(defaults().integerForKey("TotalDesignCategory"), 2);
}

TEST_F(CustomTabTest, TheConnectionLabelFollowsTheNetwork) {
    auto tabs = show();
    ASSERT_TRUE(tabs);
    EXPECT_TRUE(tabs->lblNoInternetConnection->isHidden());
    // Pairs a network state with whether it counts as connected. The steps go offline twice and
    // return once over Wi-Fi and once over cellular, so both kinds of connection have to hide the
    // label.
    const std::pair<net::ReachabilityStatus, bool> steps[] = {{net::ReachabilityStatus::NotReachable, false},
                                                             {net::ReachabilityStatus::ReachableViaWiFi, true},
                                                             {net::ReachabilityStatus::NotReachable, false},
                                                             {net::ReachabilityStatus::ReachableViaWWAN, true}};
    for (const auto& [status, available] : steps) {
        net::Reachability::setOverride(status);
        driver_->advance(0.5);
        EXPECT_EQ(tabs->isInternetAvailable, available);
        EXPECT_EQ(tabs->lblNoInternetConnection->isHidden(), available);
    }
    EXPECT_EQ(tabs->lblNoInternetConnection->text(), CustomTabViewController::kNoInternetText);
}

// One launch: the versions installed, the launch count of the current one, whether the what's-new
// file has an entry for it, and whether the pager should come.
struct WhatsNewCase {
    const char* name;
    std::vector<std::string> installed;
    int64_t used;
    bool entryForThisVersion;
    bool shown;
};

TEST_F(CustomTabTest, ThePagerComesOnlyOnTheFirstLaunchOfAnUpdateWithPages) {
    // The first case meets all the conditions; the other three differ from it in exactly one, so
    // each condition is shown to matter by itself.
    const WhatsNewCase cases[] = {
        {"first launch after an update", {"3.0.0", foundation::Bundle::shortVersion()}, 1, true, true},
        {"fresh install", {foundation::Bundle::shortVersion()}, 1, true, false},
        {"second launch of the update", {"3.0.0", foundation::Bundle::shortVersion()}, 2, true, false},
        {"no pages for this version", {"3.0.0", foundation::Bundle::shortVersion()}, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeWhatsNew(pagesTitled({"One", "Two"}), c.entryForThisVersion ? foundation::Bundle::shortVersion() : "0.0.1");
        launchesWith(c.installed, c.used);
        show();
        EXPECT_EQ(pager() != nullptr, c.shown);
        if (pager()) {
            EXPECT_EQ(pager()->array.size(), 2u);
        }
        // A new driver per case keeps a pager from one launch from being found on top in the next.
        driver_.reset();
        driver_ = std::make_unique<ui::TestDriver>();
    }
}

TEST_F(CustomTabTest, ThreePagesReadNextNextGotItAndGotItCloses) {
    writeWhatsNew(pagesTitled({"One", "Two", "Three"}));
    launchesWith({"3.0.0", foundation::Bundle::shortVersion()}, 1);
    show();
    auto sheet = pager();
    ASSERT_TRUE(sheet);
    // Takes the title before the first tap and after each of two taps, so the list covers pages 0,
    // 1 and 2.
    std::vector<std::string> titles{sheet->btnNext->currentTitle()};
    for (int i = 0; i < 2; ++i) {
        driver_->tap(sheet->btnNext);
        driver_->advance(1);
        titles.push_back(sheet->btnNext->currentTitle());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Next", "Next", "Got it"}));
    EXPECT_EQ(sheet->pc->currentPage(), 2);
    // Swiping back to the second page says "Next" again.
    auto middle = driver_->centerOf(sheet->collectionVw);
    // Dragging 300 to the right turns one page back, from 2 to 1.
    driver_->drag(middle, {middle.x + 300, middle.y}, 0.3, 10);
    driver_->advance(2);
    EXPECT_EQ(sheet->pc->currentPage(), 1);
    EXPECT_EQ(sheet->btnNext->currentTitle(), "Next");
    // The first tap goes from page 1 to the last page, and the second, now on "Got it", closes the
    // pager.
    driver_->tap(sheet->btnNext);
    driver_->advance(1);
    driver_->tap(sheet->btnNext);
    driver_->advance(1);
    EXPECT_EQ(pager(), nullptr) << "Got it closed the pager";
}

TEST_F(CustomTabTest, OnePageSaysGotItAtOnceAndNextWorksBeforeAnyPageIsOnScreen) {
    auto one = std::dynamic_pointer_cast<NewUpdateViewController>(ui::ScreenFactory::instantiate("Tools", "NewUpdateViewController"));
    ASSERT_TRUE(one);
    // The pages are set before the view loads, because loading already chooses the button title
    // from their number.
    one->array = pagesTitled({"Only"});
    one->loadViewIfNeeded();
    EXPECT_EQ(one->btnNext->currentTitle(), "Got it");

    // Not yet shown, so the pager has no visible page: Next still turns.
    auto three = std::dynamic_pointer_cast<NewUpdateViewController>(ui::ScreenFactory::instantiate("Tools", "NewUpdateViewController"));
    ASSERT_TRUE(three);
    three->array = pagesTitled({"One", "Two", "Three"});
    three->loadViewIfNeeded();
    // Makes sure the case is real: with a visible page the next call would not test the fallback.
    ASSERT_TRUE(three->collectionVw->indexPathsForVisibleItems().empty());
    three->nextClicked();
    EXPECT_EQ(three->pc->currentPage(), 1);
    // Page 1 of three is not the last, so the title stays "Next".
    EXPECT_EQ(three->btnNext->currentTitle(), "Next");
}

}  // namespace
}  // namespace velta::shelltest
