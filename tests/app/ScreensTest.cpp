/*
 * Shows the root, photo-access and onboarding screens in a test window and calls the app
 * delegate's launch, reminder and address handlers directly, then compares the class names on the
 * navigation stack, the visible controls and the recorded events. ScreensTest sets up the common
 * ground; OnboardingTest puts the onboarding screen on a stack of its own, and PostReminderTest
 * starts from a ready app. Much of the state is process-wide: stored defaults, photo
 * authorization, the screen registry and the shared delegate. A test therefore sets flags and
 * status before showRoot(), which picks the first screen from them. Answers from the photo library
 * pass through a background queue, so they are drained before time is advanced.
 */
#include "app/AppMigrations.h"
#include "app/LaunchSettings.h"
#include "app/OnboardingViewController.h"
#include "app/PhotoAccessViewController.h"
#include "app/ScheduledPostOpening.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/system/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/SettingsPageViewController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

// The post screen as far as the reminder needs it: it knows one post.
class FakePostScreen : public ui::ViewController, public ScheduledPostOpening {
public:
    // stack() collects these strings, so an expected stack in a test has to spell the name exactly
    // like this.
    const char* className() const override { return "FakePostScreen"; }
    // Keeps the id whether or not it is known and accepts "post-1" alone. An id such as "gone"
    // thus plays a deleted post: the answer is false, and the tests expect the screen to stay off
    // the stack.
    bool setPostWithNotificationId(const std::string& id) override {
        shownPost = id;
        return id == "post-1";
    }
    // The last id handed over, even one that was refused; empty until the first call.
    std::string shownPost;
};

// The home screen lives in its own library; the shell only needs something
// registered under its names to put on the stack.
class HomeStandIn : public ui::ViewController {
public:
    const char* className() const override { return "HomeStandIn"; }
};

// Base fixture. A derived fixture calls this SetUp() first, because driver_ is created here, and
// this TearDown() last, so that its own registrations go before the common state does.
class ScreensTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ui::ScreenFactory::registerScreen("Home", "HomeSelectionViewController",
                                          [] { return std::make_shared<HomeStandIn>(); });
        // The database and the launch settings are brought up before a screen can be shown. Tests
        // then change single defaults on top of what these calls leave behind.
        DBController::initWithDatabase();
        LaunchSettings::appManagement();
        driver_ = std::make_unique<ui::TestDriver>();
    }
    // Undoes SetUp() in reverse. The driver goes first, so its window is gone before the home
    // registration is replaced and the base fixture cleans up.
    void TearDown() override {
        driver_.reset();
        ui::ScreenFactory::registerScreen("Home", "HomeSelectionViewController", nullptr);
        ShellTest::TearDown();
    }
    // Builds the root through the factory, as the app's own screens are built, and puts it in the
    // driver's window. Authorization, migration flags and prompter must be set beforehand. A null
    // root is reported with EXPECT because ASSERT can't be used in a function that returns a
    // value.
    std::shared_ptr<ui::NavigationController> showRoot() {
        auto root = std::dynamic_pointer_cast<ui::NavigationController>(
            ui::ScreenFactory::instantiate("Main", "RootNavigationViewController"));
        EXPECT_NE(root, nullptr);
        driver_->show(root);
        return root;
    }
    // Bottom screen first, top screen last: a gate with onboarding pushed over it reads
    // {"PhotoAccessViewController", "OnboardingViewController"}.
    static std::vector<std::string> stack(const ui::NavigationController& navigation) {
        std::vector<std::string> names;
        for (const auto& c : navigation.viewControllers()) names.push_back(c->className());
        return names;
    }
    // Sets the whole list of flags, so a test that wants one migration pending clears that flag
    // after this call; clearing it earlier would be overwritten.
    void allMigrationsDone() {
        for (const auto& flag : LaunchSettings::migrationFlags()) defaults().setBool(flag, true);
    }
    // Lets a photo-library answer reach the main queue.
    void waitFor(const std::function<bool()>& done) {
        // Background work is drained first, so that what it posts to the main queue is already
        // there when the loop starts looking at done().
        foundation::waitForBackgroundIdle();
        // The loop stops as soon as done() holds. Running into the limit marks the test as failed
        // but lets it go on, so later checks may report follow-on failures.
        EXPECT_TRUE(loop().runUntil(done, 10));
    }
    // Owns the window and the test's clock. Replacing it gives a test a new window in the middle
    // of its run.
    std::unique_ptr<ui::TestDriver> driver_;
};

// With access granted and no migration pending the gate is skipped altogether. Home is the bottom
// screen, not something pushed over the gate, and the delegate's tabBarController is that same
// instance.
TEST_F(ScreensTest, ReadyAppStartsOnTheHomeScreen) {
    photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);
    allMigrationsDone();
    auto root = showRoot();
    EXPECT_EQ(stack(*root), std::vector<std::string>{"HomeStandIn"});
    EXPECT_EQ(AppDelegate::shared()->tabBarController, root->viewControllers().front());
}

// Each row lacks exactly one thing: the first three have their migrations done but no full access,
// the last has access but one flag cleared. Limited access counts as not enough.
TEST_F(ScreensTest, GateShowsForAnyMissingPiece) {
    struct Case {
        const char* name;
        photos::AuthorizationStatus status;
        const char* pendingFlag;  // nullptr: none
    };
    const Case cases[] = {
        {"access undecided", photos::AuthorizationStatus::NotDetermined, nullptr},
        {"access limited", photos::AuthorizationStatus::Limited, nullptr},
        {"access denied", photos::AuthorizationStatus::Denied, nullptr},
        {"a migration pending", photos::AuthorizationStatus::Authorized, "IsAppUpToDateForVersion_3_3_02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        photos::Authorization::setStatus(c.status);
        allMigrationsDone();
        // Comes after allMigrationsDone(), which also restores the flag an earlier row cleared, so
        // rows don't influence one another.
        if (c.pendingFlag) defaults().setBool(c.pendingFlag, false);
        // The silent prompter keeps the undecided row at the gate; an answer could change the
        // status before the stack is checked.
        photos::Authorization::setPrompter([](photos::Authorization::Callback) {});  // never answers
        auto root = showRoot();
        EXPECT_EQ(stack(*root), std::vector<std::string>{"PhotoAccessViewController"});
        // The delegate is shared by the rows, so its home reference is dropped and the window
        // replaced before the next root is shown.
        AppDelegate::shared()->tabBarController.reset();
        driver_ = std::make_unique<ui::TestDriver>();
    }
}

// Follows a first run from question to onboarding. The prompter only stores the callback, which
// lets the test look at the gate while the question is still open and then answer it at a chosen
// moment. With "isFirstTime" unset, onboarding comes next instead of home.
TEST_F(ScreensTest, FirstRunAsksRunsTheMigrationsAndShowsOnboarding) {
    photos::Authorization::Callback pending;
    photos::Authorization::setPrompter([&](photos::Authorization::Callback answer) { pending = std::move(answer); });
    auto root = showRoot();
    // The gate asks once it has been shown; settling gives it the chance, and the ASSERT on
    // pending below confirms that it did.
    driver_->settle();
    auto gate = std::dynamic_pointer_cast<PhotoAccessViewController>(root->topViewController());
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(pending);
    EXPECT_FALSE(gate->btn->isHidden());  // shown while the question is asked
    EXPECT_TRUE(gate->lblProcessing->isHidden());
    EXPECT_TRUE(gate->activity->isHidden());
    EXPECT_FALSE(gate->activity->isAnimating());
    // The whole explanation shows, wrapped within the button.
    auto title = gate->btn->titleRect();
    EXPECT_GE(title.minX(), 0);
    EXPECT_LE(title.maxX(), gate->btn->bounds().width());
    // The bound comes to 64, so a title cut down to its first lines would fail here even though it
    // fits the button's width.
    EXPECT_GT(title.height(), 32 + 2 * 16) << "the bold line, the empty one and more than one line of text";

    pending(photos::AuthorizationStatus::Authorized);
    // The answer arrives on the library's queue; the migrations wait for
    // the main one.
    foundation::waitForBackgroundIdle();
    EXPECT_TRUE(AppMigrations::anyPending());
    waitFor([] { return !AppMigrations::anyPending(); });
    // Stops a hundredth of a second short of the delay to show that the gate still stands alone;
    // the next step ends 0.99 seconds past it. The delay is measured after the migrations are
    // done, not from the answer.
    driver_->advance(PhotoAccessViewController::kMoveOnDelay - 0.01);
    EXPECT_EQ(stack(*root), std::vector<std::string>{"PhotoAccessViewController"});
    driver_->advance(1);
    EXPECT_EQ(stack(*root), (std::vector<std::string>{"PhotoAccessViewController", "OnboardingViewController"}));
}

// The grant can be heard twice: the request's answer and the return to the
// foreground both find access granted. The screen moves on once.
TEST_F(ScreensTest, AGrantHeardTwiceMovesOnOnce) {
    photos::Authorization::Callback pending;
    photos::Authorization::setPrompter([&](photos::Authorization::Callback answer) { pending = std::move(answer); });
    auto root = showRoot();
    driver_->settle();
    ASSERT_TRUE(pending);
    pending(photos::AuthorizationStatus::Authorized);
    waitFor([] { return !AppMigrations::anyPending(); });
    // Posted before time is advanced, so the second grant arrives while the move started by the
    // first is still waiting out its delay.
    foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kApplicationWillEnterForeground);
    driver_->advance(PhotoAccessViewController::kMoveOnDelay + 2);
    EXPECT_EQ(stack(*root), (std::vector<std::string>{"PhotoAccessViewController", "OnboardingViewController"}));
    // A second push that came late would show up in these five seconds as a third entry, or as
    // onboarding stacked on itself.
    driver_->advance(5);
    EXPECT_EQ(stack(*root).size(), 2u);
}

// Walks the way back from a refusal: the gate keeps its button, the button leads to the settings
// page, and only a changed status seen on return lets the app continue.
TEST_F(ScreensTest, RefusedAccessComesBackThroughTheSettingsPage) {
    // Answers from within the request itself, so the refusal is already on its way when showRoot()
    // returns.
    photos::Authorization::setPrompter(
        [](photos::Authorization::Callback answer) { answer(photos::AuthorizationStatus::Denied); });
    auto root = showRoot();
    foundation::waitForBackgroundIdle();
    driver_->advance(2);
    auto gate = std::dynamic_pointer_cast<PhotoAccessViewController>(root->topViewController());
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->btn->isHidden());
    // A refusal must leave the migrations alone; they start with the grant.
    EXPECT_TRUE(AppMigrations::anyPending());

    // "Open Settings" shows the app's settings page in the window.
    auto openSettings = [&] {
        driver_->tap(gate->btn);
        // Gives the presentation time to finish, so the page can be found on the root and its
        // labels in the window.
        driver_->advance(1);
        auto page = std::dynamic_pointer_cast<ui::SettingsPageViewController>(root->presentedViewController());
        // The lambda returns the page, so it can't use ASSERT; each caller asserts on the result
        // before touching the page.
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_EQ(driver_->findByTitle(ui::SettingsPageViewController::kPhotosTitle), page->photosLabel);
        }
        return page;
    };
    auto page = openSettings();
    ASSERT_NE(page, nullptr);
    // The page mirrors the current status: Denied selects the "none" button.
    EXPECT_TRUE(page->noneButton->isSelected());
    EXPECT_FALSE(page->allPhotosButton->isSelected());

    // Back without a change: still waiting.
    driver_->tap(page->backButton);
    driver_->advance(2);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(gate->btn->isHidden());
    EXPECT_TRUE(gate->lblProcessing->isHidden());
    EXPECT_EQ(stack(*root), std::vector<std::string>{"PhotoAccessViewController"});

    // Allow, then Back: the gate sees the access as the app comes back.
    page = openSettings();
    ASSERT_NE(page, nullptr);
    driver_->tap(page->allPhotosButton);
    EXPECT_EQ(photos::Authorization::status(), photos::AuthorizationStatus::Authorized);
    EXPECT_TRUE(page->allPhotosButton->isSelected());
    // Tapping the choice changes the status at once, yet the gate doesn't move while the page
    // covers it. It looks again when the page is left.
    EXPECT_EQ(stack(*root), std::vector<std::string>{"PhotoAccessViewController"});
    driver_->tap(page->backButton);
    // Goes only 0.05 seconds beyond the closing animation. The "Processing" state is short-lived,
    // and a longer step could already have moved on to onboarding.
    driver_->advance(ui::ViewController::presentationDuration + 0.05);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(gate->btn->isHidden());
    EXPECT_FALSE(gate->lblProcessing->isHidden());
    EXPECT_EQ(gate->lblProcessing->text(), "Processing");
    EXPECT_FALSE(gate->activity->isHidden());
    EXPECT_TRUE(gate->activity->isAnimating());
    // The migrations have finished although "Processing" still shows; what remains is the delay
    // before the screen changes.
    EXPECT_FALSE(AppMigrations::anyPending());
    driver_->advance(2);
    EXPECT_EQ(stack(*root), (std::vector<std::string>{"PhotoAccessViewController", "OnboardingViewController"}));
}

TEST_F(ScreensTest, ReturningWithAccessGoesHomeOnceOnboardingWasSeen) {
    // Despite its name, true here stands for onboarding already seen: the gate then leads to home.
    defaults().setBool("isFirstTime", true);
    photos::Authorization::setStatus(photos::AuthorizationStatus::Denied);
    auto root = showRoot();
    foundation::waitForBackgroundIdle();
    driver_->advance(2);
    auto gate = std::dynamic_pointer_cast<PhotoAccessViewController>(root->topViewController());
    ASSERT_NE(gate, nullptr);
    // The status changes without a callback, as it does when the user alters it outside the app.
    // The gate learns of it through the foreground notification.
    photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);
    foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kApplicationWillEnterForeground);
    // No time is advanced between the post and this check, so the gate has to react within the
    // notification itself.
    EXPECT_EQ(gate->lblProcessing->text(), "Processing");
    EXPECT_FALSE(gate->lblProcessing->isHidden());
    driver_->advance(2);
    // Home takes the place of the gate, unlike onboarding, which is pushed over it. Going back
    // from home therefore can't lead to the gate.
    EXPECT_EQ(stack(*root), std::vector<std::string>{"HomeStandIn"});
    EXPECT_EQ(AppDelegate::shared()->tabBarController, root->viewControllers().front());
}

// All flags are set and one is cleared again, as after an update that brings a single new
// migration. Its effect is ShareCount going from 7 to 1; the gallery setting, stored as false, has
// to survive because finished migrations aren't repeated.
TEST_F(ScreensTest, AnUpdateRunsOnlyTheNewMigration) {
    defaults().setBool("isFirstTime", true);
    photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);
    allMigrationsDone();
    defaults().setBool("IsAppUpToDateForVersion_3_1_11", false);
    defaults().setInteger("ShareCount", 7);
    defaults().setBool("saveImageToGalleryStatus", false);
    auto root = showRoot();
    // Read straight after showRoot(): with access already granted there is no answer to wait for,
    // and the pending migration runs while the root is being shown.
    EXPECT_EQ(defaults().integerForKey("ShareCount"), 1);
    EXPECT_FALSE(defaults().boolForKey("saveImageToGalleryStatus"));
    driver_->advance(2);
    EXPECT_EQ(stack(*root), std::vector<std::string>{"HomeStandIn"});
}

// Shows onboarding without going through the gate. It sits in a navigation controller because
// leaving it replaces the stack.
class OnboardingTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        onboarding_ = std::dynamic_pointer_cast<OnboardingViewController>(
            ui::ScreenFactory::instantiate("Main", "OnboardingViewController"));
        // A fatal failure in SetUp() keeps the test body from running, so the tests use
        // onboarding_ without checking it.
        ASSERT_NE(onboarding_, nullptr);
        navigation_ = std::make_shared<ui::NavigationController>(onboarding_);
        driver_->show(navigation_);
    }
    // Forward means the finger moves from right to left. On a view 390 wide it starts at x = 350
    // and ends at x = 40. The 1.5 seconds afterwards let the turn finish, so index and title can
    // be read at once.
    void swipe(bool forward) {
        auto frame = onboarding_->pageViewController->view()->frame();
        double y = frame.size.height / 2, left = 40, right = frame.size.width - 40;
        driver_->swipe({forward ? right : left, y}, {forward ? left : right, y});
        driver_->advance(1.5);
    }
    std::string title() { return onboarding_->titleLabel->text(); }
    std::shared_ptr<OnboardingViewController> onboarding_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(OnboardingTest, PagesTurnWithinTheirBounds) {
    EXPECT_EQ(title(), "Welcome");
    EXPECT_EQ(onboarding_->descriptionLabel->text(), "Your pocket photo studio. Swipe to unleash your creativity ");
    swipe(false);  // nothing before the first page
    EXPECT_EQ(title(), "Welcome");
    EXPECT_EQ(onboarding_->currentIndex, 0u);
    swipe(true);
    EXPECT_EQ(title(), "Ridud Uvudar");
    EXPECT_EQ(onboarding_->currentIndex, 1u);
    EXPECT_EQ(onboarding_->pageControl->currentPage(), 1);
    // Every dot shows inside the panel, at its left.
    const auto& panel = *onboarding_->bottomView;
    // The first and last of the six dots; with both inside the left half, the row between them is
    // as well. Their frames are converted because dotFrame() answers in the page control's own
    // coordinates.
    for (int page : {0, 5}) {
        auto dot = onboarding_->pageControl->convertRectTo(onboarding_->pageControl->dotFrame(page), &panel);
        EXPECT_GE(dot.minX(), 0) << page;
        EXPECT_LT(dot.maxX(), panel.bounds().width() / 2) << page;
    }
    // Starting from index 1, four swipes reach index 5 and the fifth finds no further page, so
    // this also covers the upper bound.
    for (int i = 0; i < 5; ++i) swipe(true);
    EXPECT_EQ(title(), "Set the Scene");
    EXPECT_EQ(onboarding_->currentIndex, 5u);
}

TEST_F(OnboardingTest, OnlyThePanelsTopCornersAreRounded) {
    const auto& panel = *onboarding_->bottomView;
    // Scale 1 makes one pixel of one point, so the sample positions below can be taken from the
    // picture's size.
    auto picture = ui::snapshot(panel, 1);
    ASSERT_TRUE(picture);
    int w = picture->pixelWidth(), h = picture->pixelHeight();
    struct Corner {
        const char* name;
        int x, y;
        bool rounded;
    };
    // Samples lie one pixel in from both edges: 1 on the near side, w - 2 or h - 2 on the far
    // side, as the last index is w - 1. A rounded corner leaves that pixel nearly transparent, a
    // square one fills it.
    const Corner corners[] = {{"top left", 1, 1, true},
                              {"top right", w - 2, 1, true},
                              {"bottom left", 1, h - 2, false},
                              {"bottom right", w - 2, h - 2, false}};
    for (const auto& c : corners) {
        SCOPED_TRACE(c.name);
        if (c.rounded) EXPECT_LT(picture->colorAt(c.x, c.y).a, 0.1);
        else EXPECT_GT(picture->colorAt(c.x, c.y).a, 0.9);
    }
    // Away from the corners the panel is solid along every edge.
    EXPECT_GT(picture->colorAt(w / 2, 1).a, 0.9);
    EXPECT_GT(picture->colorAt(w / 2, h - 2).a, 0.9);
}

TEST_F(OnboardingTest, AnAbandonedTurnChangesNothing) {
    auto& pager = *onboarding_->pageViewController;
    // The pager is put on page 3 while the turn is reported as not completed (the last argument).
    // Title and index must follow that report, not the page the pager happens to hold.
    pager.setViewControllers({onboarding_->contentViewControllers[3]}, ui::PageViewControllerNavigationDirection::Forward,
                             false);
    onboarding_->didFinishAnimating(pager, true, {}, false);
    EXPECT_EQ(title(), "Welcome");
    EXPECT_EQ(onboarding_->currentIndex, 0u);
    // A half swipe that falls back.
    auto frame = pager.view()->frame();
    double y = frame.size.height / 2;
    // A drag of just 60 points, from 20 to 80 short of the right edge, which isn't enough to turn
    // the page.
    driver_->drag({frame.size.width - 20, y}, {frame.size.width - 80, y}, 1.0, 10);
    driver_->advance(1.5);
    EXPECT_EQ(onboarding_->currentIndex, 0u);
    EXPECT_EQ(title(), "Welcome");
}

TEST_F(OnboardingTest, SkipAppearsSevenSecondsAfterTheLastPageAndLeavesForHome) {
    auto& pager = *onboarding_->pageViewController;
    // Stands in for a finished swipe: the page is set without animation and the completion is
    // reported by hand, so no time passes and the skip delay can be measured exactly.
    auto turnTo = [&](size_t index) {
        pager.setViewControllers({onboarding_->contentViewControllers[index]},
                                 ui::PageViewControllerNavigationDirection::Forward, false);
        onboarding_->didFinishAnimating(pager, true, {}, true);
    };
    turnTo(5);
    // 0.1 seconds before the delay ends the button is still hidden. The turn to page 4 follows,
    // and the next 0.2 seconds end 0.1 past the delay, so the countdown begun on the last page has
    // to outlive leaving it.
    driver_->advance(OnboardingViewController::kSkipDelay - 0.1);
    EXPECT_TRUE(onboarding_->skipButton->isHidden());
    turnTo(4);  // swiping back does not hide it again
    driver_->advance(0.2);
    EXPECT_FALSE(onboarding_->skipButton->isHidden());
    EXPECT_EQ(title(), "Custom Brushes");

    driver_->tap(onboarding_->skipButton);
    driver_->advance(1);
    // Onboarding is gone from the stack, so there is no way back into it from home.
    EXPECT_EQ(stack(*navigation_), std::vector<std::string>{"HomeStandIn"});
    EXPECT_EQ(AppDelegate::shared()->tabBarController, navigation_->viewControllers().front());
}

// Starts with home on the stack, so a post that opens shows as a second entry and one that doesn't
// leaves the size at 1.
class PostReminderTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Builds a new screen for each request and remembers the latest, which is how a test
        // reaches the screen the app opened. The lambda captures the fixture, so it must not stay
        // registered once the fixture is gone.
        ui::ScreenFactory::registerScreen("Tools", "NewInstagramPostViewController", [this] {
            lastPostScreen_ = std::make_shared<FakePostScreen>();
            return lastPostScreen_;
        });
        // Both conditions for skipping the gate have to hold before showRoot() below.
        photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);
        allMigrationsDone();
        root_ = showRoot();
    }
    void TearDown() override {
        ui::ScreenFactory::registerScreen("Tools", "NewInstagramPostViewController", nullptr);
        ScreensTest::TearDown();
    }
    // The "uid" entry is what the post screen receives as its id.
    static sys::LocalNotification postReminder(const std::string& uid) {
        sys::LocalNotification n;
        n.body = "It's time to post on Instagram";
        n.userInfo = {{"uid", uid}};
        return n;
    }
    std::shared_ptr<FakePostScreen> lastPostScreen_;
    std::shared_ptr<ui::NavigationController> root_;
};

TEST_F(PostReminderTest, ViewPostOpensThePostASecondAfterTheSheetCloses) {
    auto app = AppDelegate::shared();
    // Starts from a badge of 1, so the 0 below proves that receiving the reminder cleared it.
    sys::NotificationScheduler::shared()->setApplicationIconBadgeNumber(1);
    app->applicationDidReceiveLocalNotification(postReminder("post-1"));
    driver_->advance(0.5);
    EXPECT_EQ(sys::NotificationScheduler::shared()->applicationIconBadgeNumber(), 0);
    ASSERT_NE(driver_->findByTitle(AppDelegate::kPostReminderTitle), nullptr);
    driver_->tap(driver_->findByTitle("View Post"));
    // 0.9 seconds after the tap nothing has been pushed yet; after 1.9 the post is there.
    driver_->advance(0.9);
    EXPECT_EQ(root_->viewControllers().size(), 1u);
    driver_->advance(1);
    EXPECT_EQ(stack(*root_), (std::vector<std::string>{"HomeStandIn", "FakePostScreen"}));
    EXPECT_EQ(lastPostScreen_->shownPost, "post-1");
}

// The rows end without a new screen for different reasons: a reminder without a uid shows no
// sheet, an unknown post is refused by its screen, and a dismissed sheet opens nothing.
TEST_F(PostReminderTest, OtherRemindersOnlyClearTheBadge) {
    auto app = AppDelegate::shared();
    struct Case {
        const char* name;
        sys::LocalNotification notification;
        const char* tap;  // button to tap on the sheet, if one shows
    };
    sys::LocalNotification usage;
    usage.body = "We missed You!!";
    const Case cases[] = {
        {"usage reminder", usage, nullptr},
        {"deleted post", postReminder("gone"), "View Post"},
        {"dismissed", postReminder("post-1"), "Dismiss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sys::NotificationScheduler::shared()->setApplicationIconBadgeNumber(1);
        app->applicationDidReceiveLocalNotification(c.notification);
        driver_->advance(0.5);
        EXPECT_EQ(sys::NotificationScheduler::shared()->applicationIconBadgeNumber(), 0);
        // A row names a button exactly when a sheet is expected, so one comparison checks both its
        // presence and its absence.
        EXPECT_EQ(driver_->findByTitle(AppDelegate::kPostReminderTitle) != nullptr, c.tap != nullptr);
        if (c.tap) driver_->tap(driver_->findByTitle(c.tap));
        // Two seconds go well past the one-second wait before a post opens, so a wrongly opened
        // one would be counted.
        driver_->advance(2);
        EXPECT_EQ(root_->viewControllers().size(), 1u);
        EXPECT_EQ(driver_->findByTitle(AppDelegate::kPostReminderTitle), nullptr);
    }
}

TEST_F(PostReminderTest, LaunchReplaysTheNotificationHalfASecondLater) {
    // SetUp() has already used the shared delegate, so it is replaced first and fetched
    // afterwards; a pointer taken earlier would refer to the old one.
    AppDelegate::resetShared();
    auto app = AppDelegate::shared();
    LaunchOptions options;
    options.localNotification = postReminder("post-1");
    options.remoteNotification = foundation::Json{{"type", 3}, {"id", "7"}};
    app->applicationDidFinishLaunchingWithOptions(options);
    root_ = showRoot();
    // After 0.4 seconds the sheet isn't up; after 0.6 in all it is.
    driver_->advance(0.4);
    EXPECT_EQ(driver_->findByTitle(AppDelegate::kPostReminderTitle), nullptr);
    driver_->advance(0.2);
    EXPECT_NE(driver_->findByTitle(AppDelegate::kPostReminderTitle), nullptr);
}

TEST_F(PostReminderTest, LaunchHandsItsOptionsToTheClientsAndListsTheFonts) {
    AppDelegate::resetShared();
    // Taken before the launch so that the lines written during it are captured.
    auto& log = captureLog();
    LaunchOptions options;
    options.remoteNotification = foundation::Json{{"type", 3}, {"id", "7"}};
    AppDelegate::shared()->applicationDidFinishLaunchingWithOptions(options);

    EXPECT_TRUE(sys::Application::shared().isIdleTimerDisabled());
    auto launch = sys::EventRecorder::shared().eventsOfKind("facebookLaunch");
    ASSERT_EQ(launch.size(), 1u);
    // The client gets the names of the options that were given, not their contents. No local
    // notification was set, so it isn't listed.
    EXPECT_EQ(launch[0].detail["options"], foundation::Json::array({"remoteNotification"}));
    EXPECT_TRUE(sys::Analytics::isConfigured());
    EXPECT_EQ(sys::Analytics::logLevel(), sys::AnalyticsLogLevel::Error);
    // One line per family, "<family>: (<names>)", after the packs and before the reminders.
    auto line = [&](std::string_view part) {
        // Finds the first line containing the text, or end() if none does.
        return std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    };
    auto dejaVu = line("DejaVu Sans: (");
    ASSERT_NE(dejaVu, log.end());
    EXPECT_NE(dejaVu->find("DejaVuSans-Bold"), std::string::npos);
    // Compares positions in the log. If the pack line were absent, the left side would be end()
    // and this would fail too.
    EXPECT_LT(line("Built-in pack"), dejaVu);
}

// Addresses without an "fb" scheme are accepted without the client. The other three are handed to
// it, and only the one carrying the app id set here, 1234, is accepted.
TEST_F(PostReminderTest, OpeningAddresses) {
    foundation::Settings::setForTesting({{"facebookAppID", "1234"}});
    sys::FacebookClient::shared().applicationDidFinishLaunching(foundation::Json::object());
    auto app = AppDelegate::shared();
    struct Case {
        const char* url;
        bool answer;
    } cases[] = {
        {"velta://open", true},
        {"https://example.com", true},
        {"fb1234://authorize", true},
        {"fb999://authorize", false},
        {"fbmessenger://share", false},
    };
    foundation::Json options{{AppDelegate::kOpenURLSourceApplication, "com.facebook.Facebook"}};
    for (const auto& c : cases) EXPECT_EQ(app->applicationOpenURLOptions(c.url, options), c.answer) << c.url;
    auto handed = sys::EventRecorder::shared().eventsOfKind("facebookOpenURL");
    // Counts what was handed over, not what was accepted: two of the three were answered with
    // false.
    ASSERT_EQ(handed.size(), 3u) << "only addresses with fb in their scheme reach the client";
    EXPECT_EQ(handed[0].detail["sourceApplication"], "com.facebook.Facebook");
}

TEST_F(PostReminderTest, BecomingActiveClearsTheBadge) {
    sys::NotificationScheduler::shared()->setApplicationIconBadgeNumber(3);
    AppDelegate::shared()->applicationDidBecomeActive();
    EXPECT_EQ(sys::NotificationScheduler::shared()->applicationIconBadgeNumber(), 0);
}

TEST_F(PostReminderTest, ThePushTokenIsNeverLogged) {
    auto& log = captureLog();
    std::vector<uint8_t> token{0xde, 0xad, 0xbe, 0xef, 0x01, 0x02};
    AppDelegate::shared()->applicationDidRegisterForRemoteNotificationsWithDeviceToken(token);
    for (const auto& line : log) {
        // The first four bytes spell deadbeef in hex, so either spelling in a line would give the
        // token away.
        EXPECT_EQ(line.find("deadbeef"), std::string::npos) << line;
        EXPECT_EQ(line.find("DEADBEEF"), std::string::npos) << line;
    }
    // Without a single line the loop above would pass without checking anything.
    EXPECT_FALSE(log.empty());
}

}  // namespace
}  // namespace velta::shelltest
