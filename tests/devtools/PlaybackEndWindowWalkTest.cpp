// A video draft reopened and played to its end ten times in the window
// (under Xvfb, on the real clock), its main thread held up for half a
// second across each end, as a busy machine holds it up: the clip's last
// frame comes late. All the while the window must answer a window
// manager's pings within a few seconds.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/devtools/WalkFixture.h"
#include "tests/devtools/TestWindowManager.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How often the window is pinged.
constexpr auto kPingEvery = 200ms;
// What "answers within a few seconds" allows on a loaded machine; a
// window stuck waiting for a frame stays silent for far longer.
constexpr auto kAnswer = 8s;
constexpr int kPlays = 10;

// Whether process `pid` has exited (it stays to be waited for).
bool exited(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Ends a walk the test gave up on before it was waited for.
struct ProcessGuard {
    pid_t pid;
    bool reaped = false;
    ~ProcessGuard() {
        if (pid <= 0 || reaped) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

class PlaybackEndWindowWalkTest : public walktest::WalkFixture {
protected:
    // A 1.5 s library clip with sound.
    fs::path libraryClip() {
        auto clip = dir_ / "home" / "Videos" / "clip.mov";
        fs::create_directories(clip.parent_path());
        EXPECT_TRUE(velta::chaintest::writeClip(clip, {.width = 320, .height = 180, .seconds = 1.5, .toneHz = 440}));
        return clip;
    }
    // The editor on `clip` at 9:16, saved as a draft, reopened from the
    // drafts list; `ready` is written once it shows, then Play is tapped
    // and the clip plays to its end, the main thread held up from 0.25 s
    // before the end to 0.25 s after it, kPlays times; then `done` is
    // written (the window stays open until it is closed).
    static std::string script(const fs::path& clip, const fs::path& ready, const fs::path& done) {
        std::string text = walktest::kStartUp + "tap \"Edit Video\"\nwait 2\npick " + clip.string() +
                           "\nwait-for Video/VideoLayoutSelectionViewController\nwait 1\n"
                           "tap \"9:16 (Story)\"\nwait-for Video/VideoEditorViewController\nwait 2\n"
                           "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                           "wait-for Home/HomeSelectionViewController\n"
                           "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                           "tap \"Draft 1\"\nwait-for Video/VideoEditorViewController\nwait 2\n"
                           "screenshot " + ready.string() + "\n";
        // The tap lets half a second pass.
        for (int i = 0; i < kPlays; ++i) text += "tap \"Play\"\nwait 0.75\nhold 0.5\nwait 1.5\n";
        return text + "screenshot " + done.string() + "\n";
    }
};

TEST_F(PlaybackEndWindowWalkTest, TheWindowAnswersWhenTheMainThreadIsHeldUpAcrossAClipsEnd) {
    testsupport::XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    const auto clip = libraryClip();
    const auto ready = dir_ / "ready.png", done = dir_ / "done.png";
    // As the window walks run: SDL's own drawing, no sound device, and the
    // leak checker left to the headless runs.
    environment_ = {"DISPLAY=" + display.name(), "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy",
                    "LSAN_OPTIONS=detect_leaks=0", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    ProcessGuard walk{startWalk({"--window"}, script(clip, ready, done))};
    ASSERT_GT(walk.pid, 0);

    while (!fs::exists(ready) && !exited(walk.pid)) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(ready)) << (walk.reaped = true, finishWalk(walk.pid).errors);
    walktest::TestWindowManager manager(display.name());
    ASSERT_TRUE(manager.connected());
    const auto window = manager.windowOf(walk.pid);
    ASSERT_NE(window, 0u) << "the program shows no window that takes pings";
    ASSERT_TRUE(manager.answers(window, kAnswer)) << "the window does not answer before any hold-up";

    int pings = 0, unanswered = 0;
    while (!fs::exists(done) && !exited(walk.pid)) {
        ++pings;
        if (!manager.answers(window, kAnswer)) ++unanswered;
        std::this_thread::sleep_for(kPingEvery);
    }
    manager.close(window);
    const auto closing = std::chrono::steady_clock::now();
    while (!exited(walk.pid) && std::chrono::steady_clock::now() - closing < 2min) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(exited(walk.pid)) << "the window did not close when asked";
    walk.reaped = true;
    auto run = finishWalk(walk.pid);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(unanswered, 0) << "of " << pings << " pings, " << unanswered << " went unanswered for "
                             << kAnswer.count() << " s";
}

}  // namespace
