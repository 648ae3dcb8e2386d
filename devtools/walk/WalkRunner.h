#pragma once
// Plays a walk script against a window through the ui test driver. Every
// finger step (tap, tap-at, drag, pinch, type) lets half a second pass after
// it so transitions finish the way a person waits for them; `wait` lets
// time pass in slices of 0.1 s, giving background work a moment of real
// time in each so its answers reach the main loop.

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devtools/walk/WalkScript.h"
#include "platform/ui/Host.h"
#include "platform/ui/TestDriver.h"

namespace walk {

class WalkRunner {
public:
    static constexpr double kStepPause = 0.5;
    static constexpr double kWaitForLimit = 30;  // seconds a wait-for may take
    static constexpr double kWaitForBusyLimit = 300;  // real seconds, background work included
    static constexpr double kWaitForTitleLimit = 600;  // real seconds a wait-for-title may take
    static constexpr double kSettleLimit = 30;  // real seconds a screenshot waits for background work

    // With a window `host`, screenshots are the frames its window presented.
    explicit WalkRunner(ui::TestDriver& driver, ui::Host* host = nullptr) : driver_(driver), host_(host) {}

    // Runs the steps in order, stopping at the first that fails. Returns
    // empty on success, else "LINE: reason".
    std::string run(const std::vector<Step>& steps);

    // With `on`, every screen the walk brings on top is checked as
    // check-layout checks it, once it has come to rest (no animation that
    // ends by itself still running at the end of a step, or at the end of
    // the walk); each fault found is written once to `report` as
    // "layout: SCREEN: FAULT". The walk goes on whatever is found.
    void checkEveryScreenReached(bool on, std::FILE* report) { checkReached_ = on, report_ = report; }

    // "Storyboard/Identifier" of the screen on top (inside navigation
    // controllers), or its class name when no factory made it.
    static std::string topScreenName(const ui::Window& window);
    // The screen on top, inside navigation controllers.
    static std::shared_ptr<ui::ViewController> topScreen(const ui::Window& window);

private:
    std::string runStep(const Step& step);
    void trace(const std::vector<double>& numbers);
    std::string tap(const std::string& text);
    std::string waitFor(const std::string& name);
    // Lets time pass until `done`; false when kWaitForLimit or, while
    // background work runs, kWaitForBusyLimit ran out (see the definition
    // for how they are counted).
    bool waitCounted(const std::function<bool()>& done);
    std::string waitForTitle(const std::string& title);
    // Taps the items showing the files, in order, on the file-picking
    // screen on top, then its finishing button when it offers one; waits
    // while the screen works on the picks.
    std::string pick(const std::vector<std::string>& paths);
    std::string screenshot(const std::string& file);
    graphics::ImagePtr presentedFrame();
    void settleBackground();
    std::string expect(const std::vector<std::string>& texts);
    std::string expectAbsent(const std::string& text);
    std::string network(const std::string& state);
    std::string push(const std::string& name);
    std::string expectPasteboard(const std::string& text);
    std::string checkLayout();
    // The faults of the screen on top, one a line, each "SCREEN: FAULT".
    std::vector<std::string> topScreenFaults();
    void checkReachedScreen(bool atEnd);
    std::string checkEveryScreenLayout();
    void pass(double seconds);

    ui::TestDriver& driver_;
    ui::Host* host_ = nullptr;
    bool checkReached_ = false;
    std::FILE* report_ = nullptr;
    std::weak_ptr<ui::ViewController> lastChecked_;
    std::set<std::string> reported_;
};

}  // namespace walk
