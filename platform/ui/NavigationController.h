#pragma once
// A stack of controllers shown one at a time under an optional bar.
// push/pop/popToRoot/popTo/setViewControllers, animated (sliding, or the
// custom transition set with setNextTransition) or not. Life-cycle order:
// the leaving controller's viewWillDisappear, the arriving one's
// viewWillAppear, then (when the animation has run on the clock)
// viewDidDisappear, viewDidAppear and the completion.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

// A one-off transition for the next push or pop.
struct NavigationTransition {
    enum class Type { Push, MoveIn, Reveal, Fade };
    enum class Subtype { FromRight, FromLeft, FromTop, FromBottom };
    Type type = Type::Push;
    Subtype subtype = Subtype::FromRight;
    double duration = 0.35;
};

class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    const char* className() const override { return "NavigationController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                            std::function<void()> completion = {});
    // Pops the top controller (never the root); returns it (nullptr at the root).
    std::shared_ptr<ViewController> popViewController(bool animated, std::function<void()> completion = {});
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated,
                                                                          std::function<void()> completion = {});
    // Pops down to `controller` (which must be on the stack; else nothing).
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated,
                                                                      std::function<void()> completion = {});
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated,
                            std::function<void()> completion = {});

    // The transition the next push or pop uses instead of sliding.
    void setNextTransition(NavigationTransition transition) { nextTransition_ = transition; }

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    const ViewPtr& navigationBar() { loadViewIfNeeded(); return bar_; }
    bool isTransitioning() const { return static_cast<bool>(pendingFinish_); }

    static constexpr double barHeight = 44;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

private:
    enum class Direction { Forward, Back };
    // Replaces the shown controller by the stack's top.
    void show(const std::shared_ptr<ViewController>& from, bool animated, Direction direction,
              std::function<void()> completion);
    void finishTransition();
    foundation::Rect contentFrame() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<ViewController> shown_;
    ViewPtr bar_;
    bool barHidden_ = false;
    std::optional<NavigationTransition> nextTransition_;
    std::function<void()> pendingFinish_;
    std::shared_ptr<int> finishToken_;  // identifies the running animation
};

}  // namespace ui
