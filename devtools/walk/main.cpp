// velta-walk: starts the app headless through the ui test driver and plays
// a walk script against it (see WalkScript.h for the steps).
//
//   velta-walk --container DIR [--open Storyboard/Identifier]
//              [--grant-photo-access] [--window [--virtual-clock]]
//              [--clock-ahead SECONDS] [--check-every-screen] SCRIPT
//
// The app starts as velta starts it; with --open the named screen replaces
// the one start-up routes to. Headless, time is virtual: `wait 7` takes a
// moment, and the app's clock (dates, reminders) moves with it.
// --clock-ahead starts the app's clock that many seconds after the real
// time, as on a device that was off meanwhile. --window shows the walk in
// velta's window on the real clock and
// leaves the window open for a person once the script is done; its
// screenshots are the frames the window presented. With --virtual-clock
// the window walk keeps the virtual clock (the window refreshes every
// sixtieth of a virtual second) and the window closes when the script
// ends: the same walk headless and in the window can be compared.
// --check-every-screen checks the layout of every screen the walk brings on
// top, as the check-layout step does, and writes each fault found to the
// standard error as "layout: SCREEN: FAULT"; the walk goes on.
// Exit status: 0 when every step succeeded, 1 when a step failed (its line
// is printed), 2 for bad usage, a bad script or an unknown --open screen.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "app/AppLaunch.h"
#include "app/PhotoAccessPrompt.h"
#include "kit/PackInstaller.h"
#include "devtools/walk/WalkRunner.h"
#include "devtools/walk/WalkScript.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/photos/Authorization.h"
#include "platform/ui/Host.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ScreenInputs.h"
#include "platform/foundation/Json.h"

namespace {

struct Options {
    std::filesystem::path container, script;
    std::string open;
    std::filesystem::path inputs;
    bool grantPhotoAccess = false, window = false, virtualClock = false, checkEveryScreen = false;
    double clockAhead = 0;
};

constexpr const char* kUsage =
    "usage: velta-walk --container DIR [--open Storyboard/Identifier [--inputs FILE.json]] [--grant-photo-access]\n"
    "                  [--window [--virtual-clock]] [--clock-ahead SECONDS] [--check-every-screen] SCRIPT\n";

int usage(const std::string& problem) {
    std::fprintf(stderr, "velta-walk: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// Returns 0 to go on, else the exit status.
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") return std::printf("%s", kUsage), -1;
        if (a == "--container" && hasValue) o.container = argv[++i];
        else if (a == "--open" && hasValue) o.open = argv[++i];
        else if (a == "--inputs" && hasValue) o.inputs = argv[++i];
        else if (a == "--clock-ahead" && hasValue) {
            char* end = nullptr;
            o.clockAhead = std::strtod(argv[++i], &end);
            if (!end || *end || !std::isfinite(o.clockAhead)) return usage("--clock-ahead takes seconds");
        }
        else if (a == "--grant-photo-access") o.grantPhotoAccess = true;
        else if (a == "--window") o.window = true;
        else if (a == "--virtual-clock") o.virtualClock = true;
        else if (a == "--check-every-screen") o.checkEveryScreen = true;
        else if (a.rfind("--", 0) == 0) return usage("unknown or incomplete option " + a);
        else if (o.script.empty()) o.script = a;
        else return usage("one script only");
    }
    if (o.container.empty()) return usage("--container DIR is required");
    if (o.script.empty()) return usage("a SCRIPT is required");
    if (!o.inputs.empty() && o.open.empty()) return usage("--inputs needs --open");
    if (o.virtualClock && !o.window) return usage("--virtual-clock needs --window");
    return 0;
}

bool readFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

std::pair<std::string, std::string> splitName(const std::string& name) {
    auto slash = name.find('/');
    if (slash == std::string::npos) return {name, ""};
    return {name.substr(0, slash), name.substr(slash + 1)};
}

bool isRegistered(const std::string& name) {
    auto [storyboard, identifier] = splitName(name);
    return ui::ScreenFactory::isRegistered(storyboard, identifier);
}

// The screen --open names, given the --inputs (a JSON object) when there
// are any, inside a navigation controller unless it is one.
std::shared_ptr<ui::ViewController> openedScreen(const std::string& name, const foundation::Json* inputs,
                                                 std::string* error) {
    auto [storyboard, identifier] = splitName(name);
    auto screen = ui::ScreenFactory::instantiate(storyboard, identifier);
    if (screen && inputs && !ui::ScreenInputs::apply(storyboard, identifier, *screen, *inputs, error)) return nullptr;
    if (!screen || dynamic_cast<ui::NavigationController*>(screen.get())) return screen;
    auto nav = std::make_shared<ui::NavigationController>(screen);
    nav->setNavigationBarHidden(true);
    return nav;
}

// The app's dates: the real time plus --clock-ahead, moving with the run
// loop's virtual clock when headless.
void useAppClock(const Options& o, foundation::RunLoop& loop) {
    using namespace std::chrono;
    const double realNow = duration<double>(system_clock::now().time_since_epoch()).count();
    const auto start = foundation::Date::fromUnixTime(realNow + o.clockAhead);
    if (loop.usesVirtualClock()) {
        const double loopStart = loop.now();
        foundation::Date::setClockForTesting(
            [start, loopStart, &loop] { return start.addingTimeInterval(loop.now() - loopStart); });
    } else if (o.clockAhead != 0) {
        const double ahead = o.clockAhead;
        foundation::Date::setClockForTesting([ahead] {
            return foundation::Date::fromUnixTime(duration<double>(system_clock::now().time_since_epoch()).count() + ahead);
        });
    }
}

void answerPhotoAccess(const Options& o, const std::shared_ptr<ui::Window>& window) {
    if (o.grantPhotoAccess)
        photos::Authorization::grantWhenAsked();
    else
        velta::PhotoAccessPrompt::installFor(window);
}

// A walk may end while the app's requests are still on their way (the
// start-up's pack lists, a failing step right after the start). Each ends
// on its own (answered, refused or timed out); waiting for that means no
// transfer, and no host-name lookup it started, outlives the teardown.
void finishRequests(foundation::RunLoop& loop) {
    constexpr double kLimit = 60;  // real seconds; the longest request timeout is well inside
    if (!loop.runUntil([] { return net::HttpClient::shared().activeCount() == 0; }, kLimit))
        std::fprintf(stderr, "velta-walk: requests were still running after %d s\n", int(kLimit));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int status = parseOptions(argc, argv, o)) return status < 0 ? 0 : status;
    std::string text;
    if (!readFile(o.script, text)) return usage("cannot read the script " + o.script.string());
    auto script = walk::parseScript(text);
    if (!script.ok()) {
        std::fprintf(stderr, "%s:%s\n", o.script.c_str(), script.error.c_str());
        return 2;
    }
    if (!o.open.empty() && !isRegistered(o.open)) return usage("no screen is registered as " + o.open);
    if (!foundation::Container::configure(o.container)) return usage("cannot use the container " + o.container.string());

    auto& loop = foundation::RunLoop::main();
    loop.bindToCurrentThread();
    ui::HostOptions hostOptions;
    hostOptions.headless = !o.window;
    hostOptions.keepPresentedFrames = o.window;
    ui::Host host(hostOptions);
    if (o.window && !host.open()) return usage("--window needs a display");
    if (!o.window || o.virtualClock) loop.useVirtualClock(true);
    useAppClock(o, loop);

    ui::TestDriver driver(host.window());
    answerPhotoAccess(o, host.window());
    velta::launchApp(host.window());
    if (!o.open.empty()) {
        std::optional<foundation::Json> inputs;
        if (!o.inputs.empty()) {
            std::string json, error;
            if (!readFile(o.inputs, json)) return usage("cannot read the inputs " + o.inputs.string());
            inputs = foundation::parseJson(json, &error);
            if (!inputs) return usage("the inputs are not JSON: " + error);
        }
        std::string error;
        auto screen = openedScreen(o.open, inputs ? &*inputs : nullptr, &error);
        if (!screen) return usage("cannot open " + o.open + ": " + error);
        driver.show(screen);
    }
    driver.settle();

    walk::WalkRunner runner(driver, o.window ? &host : nullptr);
    runner.checkEveryScreenReached(o.checkEveryScreen, stderr);
    std::string failure;
    auto play = [&] {
        failure = runner.run(script.steps);
        if (!failure.empty()) std::fprintf(stderr, "%s:%s\n", o.script.c_str(), failure.c_str());
    };
    if (o.window && !o.virtualClock) {
        loop.async(play);
        host.run();  // until the window is closed
    } else if (o.window) {
        host.start();
        play();
        host.finish();
    } else {
        play();
    }
    finishRequests(loop);
    velta::PackInstaller::shared().waitForUnpacking();
    velta::AppDelegate::resetShared();
    foundation::Date::setClockForTesting(nullptr);
    return failure.empty() ? 0 : 1;
}
