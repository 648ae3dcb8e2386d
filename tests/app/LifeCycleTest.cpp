/*
 * Covers two things: life-cycle notifications reaching the app delegate, and the sample player
 * screen starting, looping and pausing. The delegate tests post through the shared notification
 * center, then look at the recorded calls or at the icon badge. A delegate hears nothing until it
 * observes, which launching does for it. The player test drives a real player item, so it must
 * wait for the item to load before checking playback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlatformPlayerScreen.h"
#include "platform/media/SampleMovie.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

namespace names = foundation::notifications;

// An app delegate noting which life-cycle methods ran.
class RecordingDelegate : public AppDelegate {
public:
    // The overrides only record and do not call the base class, so none of the delegate's usual
    // work, such as clearing the badge, happens in this recorder.
    void applicationWillResignActive() override { calls.push_back("resign"); }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationDidBecomeActive() override { calls.push_back("active"); }
    void applicationWillTerminate() override { calls.push_back("terminate"); }
    std::vector<std::string> calls;
};

class LifeCycleTest : public ShellTest {
protected:
    static void post(std::string_view name) { foundation::NotificationCenter::defaultCenter().post(name); }
};

TEST_F(LifeCycleTest, TheDelegateHearsWhatTheHostPostsOnce) {
    auto app = std::make_shared<RecordingDelegate>();
    app->observeApplicationLifeCycle();
    app->observeApplicationLifeCycle();  // a second call adds nobody
    for (auto name : {names::kApplicationWillResignActive, names::kApplicationDidEnterBackground,
                      names::kApplicationWillEnterForeground, names::kApplicationDidBecomeActive,
                      names::kApplicationWillTerminate, names::kKeyboardWillShow})
        post(name);
    // Six notifications give five entries, because the keyboard one is no life-cycle event.
    // Comparing the whole list also checks the order, and would show each entry twice if the
    // second observe call had registered again.
    EXPECT_EQ(app->calls, (std::vector<std::string>{"resign", "background", "foreground", "active", "terminate"}));
    app.reset();
    post(names::kApplicationWillTerminate);  // a delegate gone hears nothing, and nothing breaks
}

TEST_F(LifeCycleTest, LaunchStartsObservingSoComingBackClearsTheBadge) {
    auto app = AppDelegate::shared();
    sys::NotificationScheduler::shared()->setApplicationIconBadgeNumber(3);
    post(names::kApplicationDidBecomeActive);
    EXPECT_EQ(sys::NotificationScheduler::shared()->applicationIconBadgeNumber(), 3);  // not launched yet
    app->applicationDidFinishLaunchingWithOptions({});
    // The badge is set to 3 again after launching, so the 0 below can only come from the
    // notification and not from the launch itself.
    sys::NotificationScheduler::shared()->setApplicationIconBadgeNumber(3);
    post(names::kApplicationDidBecomeActive);
    EXPECT_EQ(sys::NotificationScheduler::shared()->applicationIconBadgeNumber(), 0);
}

TEST_F(LifeCycleTest, ThePlayerScreenPlaysItsSampleMovie) {
    // SDL's dummy driver lets the movie's sound play on a machine with no audio device. It has to
    // be chosen before the screen opens any audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(ui::ScreenFactory::isRegistered("Platform", "PlayerScreen"));
    auto screen = std::dynamic_pointer_cast<ui::PlayerViewController>(
        ui::ScreenFactory::instantiate("Platform", "PlayerScreen"));
    ASSERT_TRUE(screen);
    ui::TestDriver driver;
    driver.show(screen);
    EXPECT_TRUE(std::filesystem::exists(PlatformPlayerScreen::sampleMoviePath()));
    auto player = screen->player();
    ASSERT_TRUE(player);
    auto item = player->currentItem();
    // Loading finishes on the run loop, so the test runs the loop until the status is known.
    // Checking the rate earlier could catch a player that has not started.
    ASSERT_TRUE(loop().runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }));
    ASSERT_EQ(item->status(), media::PlayerItemStatus::ReadyToPlay) << item->error();
    EXPECT_GT(player->rate(), 0);
    driver.advance(ui::PlayerView::tickInterval);
    EXPECT_TRUE(driver.findByTitle("Pause"));
    // It loops: past the end it plays on from the start.
    media::SampleMovie movie;
    // Going 0.2 seconds past the movie's length crosses its end. A player that stopped there would
    // have rate 0 and a time near the end, not a running one under a second.
    driver.advance(movie.seconds + 0.2);
    EXPECT_GT(player->rate(), 0);
    EXPECT_LT(player->currentTime().seconds(), 1.0);
    driver.show(std::make_shared<ui::ViewController>());
    // The test's own pointer keeps the player alive after its screen is replaced, so its rate can
    // still be read.
    EXPECT_EQ(player->rate(), 0);  // leaving pauses it
}

}  // namespace
}  // namespace velta::shelltest
