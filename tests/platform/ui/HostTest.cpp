/*
 * Drives ui::Host in its two modes and checks exit codes, posted notifications and drawn pixels.
 * Headless tests build a host, give its window a Swatch and call run(), which settles, may write a
 * screenshot and returns. Window tests open a host on SDL's dummy driver, push events into SDL's
 * queue and end with a quit event, so run() works through them in order and returns. LifeCycleLog
 * listens on the default notification center and turns what was posted into a list of strings to
 * compare. The audio session, SDL's modifier state and the environment are shared by the whole
 * process, so the tests put them back afterwards.
 */
#include "platform/ui/Host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/AudioSession.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestHttpServer.h"

namespace {

// The clock is switched after AppTest::SetUp(), and time then passes for real: settle times and
// server delays in these tests are actual waits.
class HostTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        loop().useVirtualClock(false);  // the host runs the real loop
    }
};

// A screen with two known colours, blue all over and red in the top left 50 x 50 points, so that a
// single pixel tells which view was drawn there.
class Swatch : public ui::ViewController {
protected:
    void loadView() override {
        auto v = std::make_shared<ui::View>(foundation::Rect{{0, 0}, ui::Window::defaultScreenSize()});
        v->setBackgroundColor(graphics::Color::rgba(0, 0, 1));
        auto corner = std::make_shared<ui::View>(foundation::Rect{0, 0, 50, 50});
        corner->setBackgroundColor(graphics::Color::rgba(1, 0, 0));
        v->addSubview(corner);
        setView(v);
    }
};

// A headless host has no window to open, so open() returns false, yet window() still takes a root
// controller and run() still makes it visible.
TEST_F(HostTest, HeadlessRunSettlesAndWritesTheScreenAtDeviceScale) {
    ui::HostOptions options;
    options.headless = true;
    options.settleSeconds = 0.05;
    options.screenshot = tempDir_ / "screen.png";
    ui::Host host(options);
    EXPECT_FALSE(host.open());
    auto root = std::make_shared<Swatch>();
    host.window()->setRootViewController(root);
    EXPECT_EQ(host.run(), 0);
    EXPECT_TRUE(root->isVisible());

    auto decoded = graphics::ImageCodec::decodeFile(options.screenshot);
    ASSERT_TRUE(decoded.image) << decoded.error;
    auto facts = foundation::Device::current();
    // The file is measured in pixels and the device in points, so each side is multiplied by the
    // scale. Pixel (10, 10) falls in the red corner at a scale of 1 or more, and (600, 1200) lies
    // beyond it as long as 50 points are fewer than 600 pixels.
    EXPECT_EQ(decoded.image->pixelWidth(), int(facts.screenSize.width * facts.scale));
    EXPECT_EQ(decoded.image->pixelHeight(), int(facts.screenSize.height * facts.scale));
    EXPECT_EQ(decoded.image->colorAt(10, 10), graphics::Color::rgba(1, 0, 0));
    EXPECT_EQ(decoded.image->colorAt(600, 1200), graphics::Color::rgba(0, 0, 1));
}

TEST_F(HostTest, AnUnwritableScreenshotFailsTheRun) {
    ui::HostOptions options;
    options.headless = true;
    options.settleSeconds = 0.01;
    // Neither folder in this path exists, so the file cannot be created. The run still ends by
    // itself and reports the failure as exit code 1.
    options.screenshot = tempDir_ / "missing" / "folder" / "screen.png";
    ui::Host host(options);
    host.window()->setRootViewController(std::make_shared<Swatch>());
    EXPECT_EQ(host.run(), 1);
}

namespace names = foundation::notifications;

// Notes the life-cycle and volume notifications in the order they come.
struct LifeCycleLog {
    // Declared before the tokens, so it is destroyed after them, as members go in reverse order.
    std::vector<std::string> entries;
    std::vector<foundation::ObserverToken> tokens;
    LifeCycleLog() {
        // The observers capture this, so a log has to stay where it was built: a copied or moved
        // one would leave them writing to the old object.
        for (auto name : {names::kApplicationWillResignActive, names::kApplicationDidEnterBackground,
                          names::kApplicationWillEnterForeground, names::kApplicationDidBecomeActive,
                          names::kApplicationWillTerminate, names::kAudioSessionOutputVolumeDidChange}) {
            tokens.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
                name, [this](const foundation::Notification& n) {
                    // The pointer is null for a notification without a volume, and the name is
                    // logged instead. A volume is logged in sixteenths: 0.5625 * 16 gives "volume
                    // 9". Sixteenths are exact in binary, so the cut to int loses nothing.
                    const double* volume = n.value<double>(names::kAudioSessionOutputVolumeKey);
                    entries.push_back(volume ? "volume " + std::to_string(int(*volume * 16)) : n.name);
                }));
        }
    }
};

// A window host on SDL's dummy video driver, fed events as the desktop would send them.
class WindowHostTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Must come before open(), since SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Puts the volume at its starting value, 8/16, which the expected steps below count from.
        media::AudioSession::sharedInstance().reset();
        host = std::make_unique<ui::Host>(ui::HostOptions{});
        // The skip returns from SetUp() at once and the test body does not run, but TearDown()
        // still does.
        if (!host->open()) GTEST_SKIP() << "SDL's dummy video driver is not available";
        host->window()->setRootViewController(std::make_shared<Swatch>());
        // Pumping first brings what the system has waiting into SDL's queue, so the flush below
        // can drop it. Otherwise those events would mix with the ones a test pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window sent
    }
    void TearDown() override {
        // The host goes first, while the driver setting and the audio session it ran with are
        // still in place. Resetting an empty pointer is harmless, so this also works when a test
        // has already called TearDown().
        host.reset();
        unsetenv("SDL_VIDEODRIVER");
        media::AudioSession::sharedInstance().reset();
        HostTest::TearDown();
    }
    static void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
    // Pushes key-down events only, with no matching key-up, so the count of presses is the count
    // of events.
    static void key(SDL_Keycode sym, int times = 1) {
        for (int i = 0; i < times; ++i) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = sym;
            SDL_PushEvent(&e);
        }
    }
    // Runs the host until the window is closed after the events pushed so far.
    int runThenClose() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // The queue is first in, first out, so the quit is handled after all that was pushed
        // before it, and run() returns instead of waiting for more.
        SDL_PushEvent(&quit);
        return host->run();
    }
    // Held by pointer so that a test can put a host with other options in its place.
    std::unique_ptr<ui::Host> host;
};

// Of the eight events only four change the state: minimised resigns, restored activates, hidden
// resigns, shown activates. Each change posts two notifications, and closing posts one more, so
// nine entries are expected.
TEST_F(WindowHostTest, MinimisingOrHidingResignsActiveAndFocusAloneChangesNothing) {
    LifeCycleLog log;
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_HIDDEN);  // already inactive
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    windowEvent(SDL_WINDOWEVENT_SHOWN);   // already active
    EXPECT_EQ(runThenClose(), 0);
    const std::vector<std::string> resign{std::string(names::kApplicationWillResignActive),
                                          std::string(names::kApplicationDidEnterBackground)};
    const std::vector<std::string> become{std::string(names::kApplicationWillEnterForeground),
                                          std::string(names::kApplicationDidBecomeActive)};
    std::vector<std::string> want;
    // The order matters as much as the content: resigning comes before the background notice, and
    // entering the foreground before becoming active.
    for (auto* part : {&resign, &become, &resign, &become}) want.insert(want.end(), part->begin(), part->end());
    want.emplace_back(names::kApplicationWillTerminate);
    EXPECT_EQ(log.entries, want);
}

TEST_F(WindowHostTest, VolumeKeysStepTheOutputVolumeAndStopAtTheLimits) {
    LifeCycleLog log;
    // From 8/16, F12 and the volume-up key give 9 and 10, then three presses of F11 give 9, 8 and
    // 7. The letter key adds no entry.
    key(SDLK_F12);
    key(SDLK_VOLUMEUP);
    key(SDLK_F11, 3);
    key(SDLK_a);
    EXPECT_EQ(runThenClose(), 0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"volume 9", "volume 10", "volume 9", "volume 8", "volume 7",
                                                     std::string(names::kApplicationWillTerminate)}));
    EXPECT_DOUBLE_EQ(media::AudioSession::sharedInstance().outputVolume(), 7.0 / 16);
}

TEST_F(WindowHostTest, MiddleButtonOrAltDragPansWithTwoFingers) {
    struct Case {
        const char* name;
        Uint8 button;
        SDL_Keymod mods;
        bool twoFingers;
    };
    const Case cases[] = {
        {"middle button", SDL_BUTTON_MIDDLE, KMOD_NONE, true},
        {"Alt+left button", SDL_BUTTON_LEFT, KMOD_LALT, true},
        {"left button", SDL_BUTTON_LEFT, KMOD_NONE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new host, because runThenClose() has closed the one before. SetUp()
        // replaces it and also clears the event queue.
        SetUp();
        // The handler writes to these by reference. They outlive the host, which TearDown()
        // destroys at the end of the case.
        size_t mostTouches = 0;
        foundation::Point moved;
        auto pan = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& g) {
            mostTouches = std::max(mostTouches, g.numberOfTouches());
            moved = static_cast<ui::PanGestureRecognizer&>(g).translationIn(nullptr);
        });
        // With one finger the recognizer never gets enough touches to begin, its handler does not
        // run and mostTouches stays 0.
        pan->setMinimumNumberOfTouches(2);
        host->window()->rootViewController()->view()->addGestureRecognizer(pan);
        // This state is global to SDL and must hold until the events have been handled in run(),
        // not just while they are pushed. It is cleared afterwards so that Alt does not carry over
        // into the next case.
        SDL_SetModState(c.mods);
        auto mouse = [&](Uint32 type, int y) {
            SDL_Event e{};
            e.type = type;
            // SDL_Event is a union, so only the member that belongs to the type may be filled in.
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = 100;
                e.motion.y = y;
            } else {
                e.button.button = c.button;
                e.button.x = 100;
                e.button.y = y;
                e.button.clicks = 1;
            }
            SDL_PushEvent(&e);
        };
        mouse(SDL_MOUSEBUTTONDOWN, 100);
        // The pointer goes down 120 points in four steps of 30 while x stays at 100, hence a
        // positive y and no x in the translation.
        for (int y : {130, 160, 190, 220}) mouse(SDL_MOUSEMOTION, y);
        mouse(SDL_MOUSEBUTTONUP, 220);
        EXPECT_EQ(runThenClose(), 0);
        SDL_SetModState(KMOD_NONE);
        if (c.twoFingers) {
            EXPECT_EQ(mostTouches, 2u);
            EXPECT_GT(moved.y, 0);
            EXPECT_NEAR(moved.x, 0, 1e-9);
        } else {
            EXPECT_EQ(mostTouches, 0u);  // one finger never starts a two-finger pan
        }
        TearDown();
    }
}

// The window hands the screen only what changed: a refresh with nothing
// changed presents nothing, and after a change in one corner the screen
// shows exactly the frame drawn afresh.
TEST_F(WindowHostTest, OnlyChangedFramesArePresentedAndShowTheWholeFrame) {
    // SetUp() chose the real clock. Here the test itself moves time, so that it knows how many
    // refreshes have passed.
    loop().useVirtualClock(true);
    ui::HostOptions options;
    options.keepPresentedFrames = true;
    host = std::make_unique<ui::Host>(options);
    ASSERT_TRUE(host->open());
    host->window()->setRootViewController(std::make_shared<Swatch>());
    // start() and finish() are used in place of run(), which would keep control until the window
    // closed and leave no room for checks between frames.
    host->start();
    // The extra microsecond carries the clock just past the last tick, so that rounding in the sum
    // of the intervals cannot leave that frame out.
    auto refresh = [&](int frames) { loop().advance(frames * ui::Host::kFrameInterval + 1e-6); };
    refresh(1);
    ASSERT_EQ(host->framesPresented(), 1u);
    refresh(5);
    EXPECT_EQ(host->framesPresented(), 1u) << "nothing changed";
    EXPECT_FALSE(host->hasFrameToPresent());

    auto corner = host->window()->rootViewController()->view()->subviews().front();
    corner->setBackgroundColor(graphics::Color::rgba(0, 1, 0));
    EXPECT_TRUE(host->hasFrameToPresent());
    refresh(1);
    EXPECT_EQ(host->framesPresented(), 2u);
    const auto& damage = host->window()->frameDamage();
    ASSERT_FALSE(damage.empty());
    const auto& shown = host->presentedFrame();
    ASSERT_TRUE(shown);
    // Only the 50 x 50 corner changed, so the damage has to be a small part of the frame. Damage
    // covering the whole screen would give the right picture too, but would fail here.
    EXPECT_LT(damage.front().area(), int64_t(shown->pixelWidth()) * shown->pixelHeight() / 10);
    // Pixels per point of the presented frame, so that the fresh drawing comes out at the same
    // size and can be compared pixel by pixel.
    const double scale = shown->pixelWidth() / host->window()->bounds().width();
    auto afresh = ui::snapshotAfresh(*host->window(), scale);
    ASSERT_TRUE(afresh);
    ASSERT_EQ(afresh->pixelWidth(), shown->pixelWidth());
    ASSERT_EQ(afresh->pixelHeight(), shown->pixelHeight());
    // The top byte of each fresh pixel is set to full before comparing, as the presented frame is
    // expected to be opaque. ASSERT stops at the first difference instead of reporting every
    // pixel.
    for (int y = 0; y < shown->pixelHeight(); ++y)
        for (int x = 0; x < shown->pixelWidth(); ++x)
            ASSERT_EQ(shown->row(y)[x], afresh->row(y)[x] | 0xff000000u) << x << "," << y;
    EXPECT_EQ(shown->colorAt(2, 2), graphics::Color::rgba(0, 1, 0));
    refresh(3);
    EXPECT_EQ(host->framesPresented(), 2u);
    host->finish();
}

TEST(AudioSessionVolume, APressAtEitherLimitChangesNothingAndTellsNobody) {
    auto& session = media::AudioSession::sharedInstance();
    // A reset session stands at 8/16, eight steps from either end. Of twelve presses the first
    // eight change the volume and are announced, and the last four do neither.
    for (int direction : {+1, -1}) {
        SCOPED_TRACE(direction);
        session.reset();
        LifeCycleLog log;
        int changed = 0;
        for (int i = 0; i < 12; ++i) changed += session.stepOutputVolume(direction);
        EXPECT_EQ(changed, 8);
        EXPECT_EQ(log.entries.size(), 8u);
        EXPECT_DOUBLE_EQ(session.outputVolume(), direction > 0 ? 1.0 : 0.0);
        EXPECT_FALSE(session.stepOutputVolume(direction));
        // Being at a limit blocks one direction only.
        EXPECT_TRUE(session.stepOutputVolume(-direction));
    }
    session.reset();
}

TEST_F(HostTest, HeadlessRunWaitsForNetworkTransfersWithinItsLimit) {
    testsupport::TestHttpServer server;
    struct Case { int serverMs; double limit; bool answered; };
    // With an answer after 0.6 s and a limit of 10 s, the run goes on well past its 0.05 s settle
    // time until the answer is in. With 4 s against 0.5 s it gives up, and still returns 0.
    const Case cases[] = {{600, 10, true}, {4000, 0.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverMs);
        ui::HostOptions options;
        options.headless = true;
        options.settleSeconds = 0.05;
        options.maximumSettleSeconds = c.limit;
        ui::Host host(options);
        host.window()->setRootViewController(std::make_shared<Swatch>());
        auto cache = tempDir_ / ("answer-" + std::to_string(c.serverMs));
        // Shared and captured by value, as is the path: in the second case the run ends before the
        // answer, and a late callback must not touch locals of a finished round.
        auto answered = std::make_shared<bool>(false);
        LifeCycleLog log;
        net::HttpClient::shared().get(server.url("/slow/" + std::to_string(c.serverMs)), 10, "slow",
                                      [answered, cache](const net::HttpResponse&) {
                                          *answered = true;
                                          std::ofstream(cache) << "cached";
                                      });
        EXPECT_EQ(host.run(), 0);
        EXPECT_EQ(*answered, c.answered);
        EXPECT_EQ(std::filesystem::exists(cache), c.answered);
        // A headless run posts no activation or background notices, just the one for its end.
        EXPECT_EQ(log.entries, std::vector<std::string>{std::string(names::kApplicationWillTerminate)});
    }
}

}  // namespace
