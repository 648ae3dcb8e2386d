#include "devtools/walk/WalkRunner.h"

#include "devtools/walk/LayoutCheck.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/FilePickingScreen.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace walk {

namespace {

// Work that answers in real time, whatever the virtual clock says.
bool backgroundWorking() {
    return foundation::backgroundBusy() || net::HttpClient::shared().activeCount() > 0;
}

double realSeconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

using foundation::Point;

std::string WalkRunner::run(const std::vector<Step>& steps) {
    for (auto& step : steps) {
        std::string reason = runStep(step);
        if (!reason.empty()) return std::to_string(step.line) + ": " + reason;
        checkReachedScreen(false);
    }
    checkReachedScreen(true);
    return {};
}

// A screen is looked at once, when a step ends with it on top and at rest
// (a push or a sheet still sliding in shows views in part); the last one
// also when the walk ends, after its animations have had time to finish.
void WalkRunner::checkReachedScreen(bool atEnd) {
    if (!checkReached_) return;
    auto top = topScreen(*driver_.window());
    if (!top || top == lastChecked_.lock()) return;
    for (double waited = 0; atEnd && waited < 1 && driver_.window()->hasEndingAnimations(); waited += 0.1) pass(0.1);
    if (driver_.window()->hasEndingAnimations()) return;
    lastChecked_ = top;
    for (const auto& fault : topScreenFaults())
        if (reported_.insert(fault).second && report_) std::fprintf(report_, "layout: %s\n", fault.c_str());
}

std::string WalkRunner::runStep(const Step& step) {
    const auto& n = step.numbers;
    switch (step.kind) {
        case StepKind::Tap: return tap(step.text);
        case StepKind::TapAt: driver_.tap(Point{n[0], n[1]}); break;
        case StepKind::Drag: driver_.drag({n[0], n[1]}, {n[2], n[3]}); break;
        case StepKind::Trace: trace(n); break;
        case StepKind::Pinch: driver_.pinch({n[0], n[1]}, n[2]); break;
        case StepKind::Type: driver_.typeText(step.text); break;
        case StepKind::Wait: pass(n[0]); return {};
        case StepKind::WaitFor: return waitFor(step.text);
        case StepKind::WaitForTitle: return waitForTitle(step.text);
        case StepKind::Pick: return pick(step.paths);
        case StepKind::Screenshot: return screenshot(step.text);
        case StepKind::Expect: return expect(step.texts);
        case StepKind::ExpectAbsent: return expectAbsent(step.text);
        case StepKind::Network: return network(step.text);
        case StepKind::Push: return push(step.text);
        case StepKind::ExpectPasteboard: return expectPasteboard(step.text);
        case StepKind::CheckLayout: return checkLayout();
        case StepKind::RemoveFile: {
            std::error_code ec;
            if (!std::filesystem::remove(step.text, ec)) return "remove-file: " + step.text + " could not be removed";
            return {};
        }
        case StepKind::CheckEveryScreenLayout: return checkEveryScreenLayout();
        case StepKind::Hold: std::this_thread::sleep_for(std::chrono::duration<double>(n[0])); return {};
    }
    pass(kStepPause);
    return {};
}

void WalkRunner::trace(const std::vector<double>& n) {
    constexpr int kStepsBetween = 4;
    constexpr double kStepSeconds = 0.02;
    auto touch = driver_.touchDown({n[0], n[1]});
    for (size_t i = 2; i + 1 < n.size(); i += 2) {
        const Point from{n[i - 2], n[i - 1]}, to{n[i], n[i + 1]};
        for (int s = 1; s <= kStepsBetween; ++s) {
            driver_.advance(kStepSeconds);
            const double f = double(s) / kStepsBetween;
            driver_.touchMove(touch, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
    }
    driver_.touchUp(touch);
    driver_.settle();
}

std::string WalkRunner::tap(const std::string& text) {
    auto view = driver_.findByTitle(text);
    if (!view) return "tap: nothing titled \"" + text + "\" is showing (on top: " + topScreenName(*driver_.window()) + ")";
    driver_.tap(view);
    pass(kStepPause);
    return {};
}

std::string WalkRunner::pick(const std::vector<std::string>& paths) {
    auto top = topScreen(*driver_.window());
    if (!dynamic_cast<ui::FilePickingScreen*>(top.get()))
        return "pick: no media picker is showing (on top: " + topScreenName(*driver_.window()) + ")";
    // The screen may be closed and gone once it has answered: hold it weakly.
    std::weak_ptr<ui::ViewController> held = top;
    top.reset();
    auto screen = [&held]() -> std::shared_ptr<ui::FilePickingScreen> {
        auto controller = held.lock();
        auto* picking = dynamic_cast<ui::FilePickingScreen*>(controller.get());
        return picking ? std::shared_ptr<ui::FilePickingScreen>(controller, picking) : nullptr;
    };
    // Counted like wait-for: a video the picker re-encodes takes real time,
    // so time passes uncounted while background work runs.
    auto settle = [&]() -> std::string {
        const bool settled = waitCounted([&] {
            auto current = screen();
            return !current || !current->isBusyPicking();
        });
        if (settled) return {};
        return "pick: the picker was still busy after " + std::to_string(int(kWaitForLimit)) + " s";
    };
    for (const auto& path : paths) {
        if (auto busy = settle(); !busy.empty()) return busy;
        auto current = screen();
        if (!current) return "pick: the picker closed before " + path + " was picked";
        std::error_code ec;
        auto view = current->viewForPickingFile(std::filesystem::absolute(path, ec));
        current.reset();
        if (!view) return "pick: " + path + " is not among the items showing";
        driver_.tap(view);
        pass(kStepPause);
    }
    if (auto busy = settle(); !busy.empty()) return busy;
    auto current = screen();
    auto done = current ? current->finishPickingButton() : nullptr;
    current.reset();
    if (done) {
        driver_.tap(done);
        pass(kStepPause);
        if (auto busy = settle(); !busy.empty()) return busy;
    }
    return {};
}

std::string WalkRunner::waitFor(const std::string& name) {
    if (waitCounted([&] { return topScreenName(*driver_.window()) == name; })) return {};
    return "wait-for: " + name + " did not come on top within " + std::to_string(int(kWaitForLimit)) +
           " s (on top: " + topScreenName(*driver_.window()) + ")";
}

bool WalkRunner::waitCounted(const std::function<bool()>& done) {
    // The limit counts the run loop's time while no background work runs:
    // background work (a cut-out, an export) takes real time, however slow
    // the machine, while each step lets only a moment of it pass. The limit
    // must also have passed in real time: a download and what it unpacks
    // run on threads of their own, as slowly as a busy machine makes them.
    // A cap in real time ends a walk whose background work never stops.
    auto& loop = foundation::RunLoop::main();
    auto started = std::chrono::steady_clock::now();
    for (double waited = 0;;) {
        if (done()) return true;
        const bool busy = backgroundWorking();
        if (waited >= kWaitForLimit && !busy && realSeconds(started) >= kWaitForLimit) return false;
        if (realSeconds(started) > kWaitForBusyLimit) return false;
        if (!busy) waited += 0.1;
        // Once the loop's time has run out, the real time still to pass is
        // slept through rather than spun through: a walk that expects a
        // screen never to come leaves the processor to other work.
        if (waited >= kWaitForLimit && !busy) loop.runUntil([&] { return backgroundWorking() || done(); }, 0.1);
        pass(0.1);
    }
}

std::string WalkRunner::waitForTitle(const std::string& title) {
    // Counted in real time: background work does not follow the virtual clock.
    auto started = std::chrono::steady_clock::now();
    auto limit = std::chrono::duration<double>(kWaitForTitleLimit);
    while (!driver_.findByTitle(title)) {
        if (std::chrono::steady_clock::now() - started > limit)
            return "wait-for-title: nothing titled \"" + title + "\" showed within " +
                   std::to_string(int(kWaitForTitleLimit)) + " s (on top: " + topScreenName(*driver_.window()) + ")";
        pass(0.1);
    }
    return {};
}

std::string WalkRunner::screenshot(const std::string& file) {
    std::filesystem::path path(file);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    settleBackground();
    auto image = host_ ? presentedFrame() : driver_.screenshot(foundation::Device::current().scale);
    if (!image) return host_ ? "screenshot: the window has presented no frame" : "screenshot: nothing to draw";
    std::string error;
    if (!graphics::ImageCodec::writePNG(*image, path, &error)) return "screenshot: " + file + ": " + error;
    return {};
}

// A picture shows the screen once the work under way has come back
// (previews being fetched and decoded, a download being unpacked), however
// slow the machine: the loop's clock stands still meanwhile, so nothing the
// screen times runs ahead of it. A cap in real time ends the wait for work
// that never stops (a playing movie keeps asking for frames).
void WalkRunner::settleBackground() {
    const auto started = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(kSettleLimit);
    while (backgroundWorking() && std::chrono::steady_clock::now() - started < limit) {
        foundation::RunLoop::main().runUntil([] { return !backgroundWorking(); }, 0.05);
        driver_.settle();
    }
    driver_.settle();
}

// What the window shows: what was marked for drawing reaches it at its
// next refresh, so a pending frame is let through first (a second at most,
// on the loop's clock); nothing is drawn for the screenshot itself. Views
// that watch for a new picture (a video view's frame that came back from
// its decoder while the work settled) mark themselves at their next look,
// so one refresh passes before that.
graphics::ImagePtr WalkRunner::presentedFrame() {
    driver_.advance(ui::Host::kFrameInterval);
    if (host_->hasFrameToPresent()) {
        const uint64_t before = host_->framesPresented();
        for (double waited = 0; waited < 1 && host_->framesPresented() == before; waited += ui::Host::kFrameInterval)
            driver_.advance(ui::Host::kFrameInterval);
    }
    return host_->presentedFrame();
}

// Each text's view comes after the one before it: further right on the
// same row, or on a lower row.
std::string WalkRunner::expect(const std::vector<std::string>& texts) {
    Point previous{-1e9, -1e9};
    for (size_t i = 0; i < texts.size(); ++i) {
        auto view = driver_.findByTitle(texts[i]);
        if (!view)
            return "expect: nothing titled \"" + texts[i] + "\" is showing (on top: " +
                   topScreenName(*driver_.window()) + ")";
        Point at = driver_.centerOf(view);
        bool sameRow = std::abs(at.y - previous.y) < 1;
        if (i > 0 && !(sameRow ? at.x > previous.x : at.y > previous.y))
            return "expect: \"" + texts[i] + "\" does not come after \"" + texts[i - 1] + "\"";
        previous = at;
    }
    return {};
}

std::string WalkRunner::expectAbsent(const std::string& text) {
    if (driver_.findByTitle(text)) return "expect-absent: \"" + text + "\" is showing";
    return {};
}

std::string WalkRunner::network(const std::string& state) {
    if (state == "online") net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    else if (state == "offline") net::Reachability::setOverride(net::ReachabilityStatus::NotReachable);
    else net::Reachability::setOverride(std::nullopt);
    pass(kStepPause);
    return {};
}

std::string WalkRunner::push(const std::string& name) {
    auto slash = name.find('/');
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(driver_.window()->rootViewController());
    if (!navigation) return "push: the window's root is not a navigation stack";
    auto screen = ui::ScreenFactory::instantiate(name.substr(0, slash), name.substr(slash + 1));
    if (!screen) return "push: no screen is registered as " + name;
    navigation->pushViewController(screen, true);
    pass(kStepPause);
    return {};
}

std::string WalkRunner::expectPasteboard(const std::string& text) {
    auto held = sys::Pasteboard::general().string();
    if (held == text) return {};
    return "expect-pasteboard: the pasteboard holds " + (held ? "\"" + *held + "\"" : std::string("no text"));
}

std::vector<std::string> WalkRunner::topScreenFaults() {
    auto top = topScreen(*driver_.window());
    if (!top) return {};
    driver_.window()->layoutIfNeeded();
    auto faults = layoutFaults(*driver_.window(), *top->view());
    for (auto& fault : faults) fault = topScreenName(*driver_.window()) + ": " + fault;
    return faults;
}

std::string WalkRunner::checkLayout() {
    if (!topScreen(*driver_.window())) return "check-layout: no screen is showing";
    std::string report;
    for (const auto& fault : topScreenFaults()) report += "\n  " + fault;
    return report.empty() ? report : "check-layout:" + report;
}

// Each screen opens on its own, in a navigation controller of its own, with
// a second to settle; the report lists every screen's faults.
std::string WalkRunner::checkEveryScreenLayout() {
    constexpr double kSettle = 1;
    std::string report;
    for (const auto& [storyboard, identifier] : ui::ScreenFactory::registeredScreens()) {
        auto screen = ui::ScreenFactory::instantiate(storyboard, identifier);
        if (!screen) continue;
        if (!dynamic_cast<ui::NavigationController*>(screen.get())) {
            auto navigation = std::make_shared<ui::NavigationController>(screen);
            navigation->setNavigationBarHidden(true);
            screen = navigation;
        }
        driver_.show(screen);
        pass(kSettle);
        auto faults = checkLayout();
        if (!faults.empty()) report += faults.substr(faults.find(':') + 1);
    }
    return report.empty() ? report : "check-every-screen-layout:" + report;
}

void WalkRunner::pass(double seconds) {
    auto& loop = foundation::RunLoop::main();
    if (!loop.usesVirtualClock()) {
        driver_.advance(seconds);
        return;
    }
    // Each tenth of a second on the loop's clock lets background work run
    // for up to a hundredth of one in real time, so its answers come back;
    // with nothing working in the background, no real time needs to pass.
    for (double left = seconds; left > 1e-9; left -= 0.1) {
        if (backgroundWorking()) loop.runUntil([] { return !backgroundWorking(); }, 0.01);
        driver_.advance(std::min(0.1, left));
    }
    driver_.settle();
}

std::shared_ptr<ui::ViewController> WalkRunner::topScreen(const ui::Window& window) {
    auto top = window.topViewController();
    while (auto* nav = dynamic_cast<ui::NavigationController*>(top.get())) {
        auto inner = nav->topViewController();
        if (!inner) break;
        top = inner;
        while (top->presentedViewController()) top = top->presentedViewController();
    }
    return top;
}

std::string WalkRunner::topScreenName(const ui::Window& window) {
    auto top = topScreen(window);
    if (!top) return "nothing";
    if (top->storyboardName().empty()) return top->className();
    return top->storyboardName() + "/" + top->storyboardIdentifier();
}

}  // namespace walk
