/*
 * Keeps a stack of view controllers and shows the view of the top one. A stack change first
 * finishes any transition still running, then edits stack_ and calls show(), which moves from the
 * controller in shown_ to the new top. show() leaves the closing work in pendingFinish_, and
 * finishTransition() runs it once: when the animation completes, when the next change arrives, or
 * immediately if nothing is animated. Until then departing controllers remain children, although
 * stack_ no longer has them.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) stack_.push_back(std::move(root));
}

void NavigationController::loadView() {
    auto v = std::make_shared<View>(Rect{{0, 0}, Window::defaultScreenSize()});
    v->setBackgroundColor(graphics::Color::whiteColor());
    v->setClipsToBounds(true);
    bar_ = std::make_shared<View>(Rect{0, 0, v->bounds().width(), barHeight});
    bar_->setBackgroundColor(graphics::Color::white(0.97));
    bar_->setAutoresizingMask(FlexibleWidth | FlexibleBottomMargin);
    bar_->setHidden(barHidden_);
    v->addSubview(bar_);
    setView(v);
    for (auto& c : stack_) addChild(c);
    if (auto top = topViewController()) {
        const ViewPtr& tv = top->view();
        tv->setFrame(contentFrame());
        tv->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // Goes below the bar, so the content never covers it.
        v->insertSubviewBelow(tv, bar_.get());
        shown_ = top;
    }
}

Rect NavigationController::contentFrame() const {
    Rect b = const_cast<NavigationController*>(this)->view()->bounds();
    if (barHidden_) return {0, 0, b.width(), b.height()};
    return {0, barHeight, b.width(), b.height() - barHeight};
}

void NavigationController::viewDidLayoutSubviews() {
    // During a transition the animation owns the views' positions; the finishing step sets the
    // final frame.
    if (pendingFinish_ || !shown_) return;
    shown_->view()->setFrame(contentFrame());
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    // Controllers covered by the top one are left out, so only the shown one is reported.
    if (shown_) return {shown_};
    return {};
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // Stored even before the view exists, because loadView() applies it to the bar.
    barHidden_ = hidden;
    if (!isViewLoaded()) return;
    bar_->setHidden(hidden);
    // In the middle of a transition the frame is left alone: the finishing step asks
    // contentFrame(), which already follows the new setting.
    if (!shown_ || pendingFinish_) return;
    auto v = shown_->view();
    Rect target = contentFrame();
    animate(animated ? 0.2 : 0, [v, target] { v->setFrame(target); });
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                              std::function<void()> completion) {
    if (!controller) return;
    // A refused push changes nothing and does not run the completion.
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end() || controller->parent()) {
        foundation::logf("Pushing a view controller that is already shown (%s) is not supported", controller->className());
        return;
    }
    // The earlier transition ends before the stack is edited, so its finishing step decides who
    // has left by the old stack.
    finishTransition();
    auto from = shown_;
    stack_.push_back(controller);
    addChild(controller);
    show(from, animated, Direction::Forward, std::move(completion));
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated,
                                                                       std::function<void()> completion) {
    finishTransition();
    // The last controller is never popped; the call then returns null and does not run the
    // completion.
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    show(shown_, animated, Direction::Back, std::move(completion));
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(
    bool animated, std::function<void()> completion) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated, std::move(completion));
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* controller, bool animated, std::function<void()> completion) {
    finishTransition();
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; });
    // An unknown controller, or one already on top, pops nothing and skips the completion. With A,
    // B, C, D on the stack and B as the target, C and D are returned in that order.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    show(shown_, animated, Direction::Back, std::move(completion));
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated, std::function<void()> completion) {
    finishTransition();
    auto from = shown_;
    // Looked up before stack_ is replaced: a new top that was already in the old stack moves in
    // like a pop, any other like a push.
    bool wasInStack = !controllers.empty() &&
                      std::find(stack_.begin(), stack_.end(), controllers.back()) != stack_.end();
    stack_ = std::move(controllers);
    for (auto& c : stack_) addChild(c);
    show(from, animated, wasInStack ? Direction::Back : Direction::Forward, std::move(completion));
}

void NavigationController::show(const std::shared_ptr<ViewController>& from, bool animated, Direction direction,
                                std::function<void()> completion) {
    auto to = topViewController();
    auto transition = nextTransition_;
    // A custom transition serves one change only and is used up even if that change is not
    // animated.
    nextTransition_.reset();
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    // The finishing step is kept by this controller: it holds it weakly.
    std::weak_ptr<NavigationController> weakSelf = self;
    auto finish = [weakSelf, from, to, completion = std::move(completion)] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->pendingFinish_ = nullptr;
        bool loaded = self->isViewLoaded();
        if (loaded && from && from != to) {
            from->view()->removeAllAnimations();
            from->view()->removeFromSuperview();
            // A covered controller's view may be shown again later, so it is left with no
            // transform, full alpha and the content frame, whatever the animation did to it.
            performWithoutAnimation([&] {
                from->view()->setTransform({});
                from->view()->setAlpha(1);
                from->view()->setFrame(self->contentFrame());
            });
        }
        if (loaded && to) {
            to->view()->removeAllAnimations();
            performWithoutAnimation([&] { to->view()->setFrame(self->contentFrame()); to->view()->setAlpha(1); });
        }
        if (from && from != to) from->endAppearanceTransition();
        if (to && to != from) to->endAppearanceTransition();
        // Controllers no longer on the stack leave after their last call.
        std::vector<std::shared_ptr<ViewController>> gone;
        // Collected first, so that the list of children is not changed while it is being walked.
        for (auto& c : self->children())
            if (std::find(self->stack_.begin(), self->stack_.end(), c) == self->stack_.end()) gone.push_back(c);
        for (auto& c : gone) c->removeFromParent();
        // Runs last, with pendingFinish_ empty and the children matching the stack, so it may push
        // or pop again.
        if (completion) completion();
    };
    // Nothing has to move when the view is not loaded or the top stays the same, but the finishing
    // step still runs, to release controllers taken from the stack and call the completion.
    if (!isViewLoaded() || to == from) {
        shown_ = to;
        if (isViewLoaded() && to && !to->view()->superview()) view()->insertSubviewBelow(to->view(), bar_.get());
        pendingFinish_ = finish;
        finishTransition();
        return;
    }
    // The children get their appearance calls begun only while this controller is itself on screen
    // or arriving.
    bool onScreen = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    if (to) to->loadViewIfNeeded();  // the arriving screen loads before anything moves
    if (onScreen && from) from->beginAppearanceTransition(false, animated);
    if (onScreen && to) to->beginAppearanceTransition(true, animated);
    shown_ = to;
    pendingFinish_ = finish;
    // An emptied stack has nothing to bring in, so the old view is removed without animation.
    if (!to) {
        finishTransition();
        return;
    }
    Rect content = contentFrame();
    const ViewPtr& tv = to->view();
    performWithoutAnimation([&] {
        tv->setTransform({});
        tv->setFrame(content);
        tv->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    });
    auto type = transition ? transition->type : NavigationTransition::Type::Push;
    // For Reveal the new view waits beneath the old one, which slides off it; in the other types
    // it comes in above the old view.
    if (from && type == NavigationTransition::Type::Reveal) view()->insertSubviewBelow(tv, from->view().get());
    else view()->insertSubviewBelow(tv, bar_.get());
    if (!animated || !onScreen || !from) {
        finishTransition();
        return;
    }

    double w = content.width(), h = content.height();
    Point c{content.midX(), content.midY()};
    auto sub = transition ? transition->subtype : NavigationTransition::Subtype::FromRight;
    if (!transition && direction == Direction::Back) sub = NavigationTransition::Subtype::FromLeft;
    // Where a moving view starts relative to its final place: with a width of 390, FromRight gives
    // 390 and FromLeft -390.
    Point offset = sub == NavigationTransition::Subtype::FromRight ? Point{w, 0}
                 : sub == NavigationTransition::Subtype::FromLeft ? Point{-w, 0}
                 : sub == NavigationTransition::Subtype::FromTop  ? Point{0, -h}
                                                                  : Point{0, h};
    double duration = transition ? transition->duration : 0.35;
    ViewPtr fv = from->view();
    Point toStart = c, toEnd = c, fromEnd = c;
    double toAlpha = 1;
    switch (type) {
        case NavigationTransition::Type::Push:
            toStart = {c.x + offset.x, c.y + offset.y};
            // By default the old view moves three tenths of the way, 117 points while the new one
            // travels 390, so it seems to lie further back. A custom Push moves both the full
            // distance.
            fromEnd = {c.x - offset.x * (transition ? 1 : 0.3), c.y - offset.y * (transition ? 1 : 0.3)};
            break;
        case NavigationTransition::Type::MoveIn: toStart = {c.x + offset.x, c.y + offset.y}; break;
        case NavigationTransition::Type::Reveal: fromEnd = {c.x - offset.x, c.y - offset.y}; break;
        case NavigationTransition::Type::Fade: toAlpha = 0; break;
    }
    // The starting values must not be animated themselves, even if the caller is inside an
    // animation block.
    performWithoutAnimation([&] {
        tv->setCenter(toStart);
        tv->setAlpha(toAlpha);
    });
    std::weak_ptr<NavigationController> weak = self;
    // Each animation has its own token. finishTransition() clears finishToken_, so a late
    // completion from an animation that was cut short finds another token or none and cannot end
    // the newer transition.
    auto token = std::make_shared<int>(0);
    finishToken_ = token;
    animate(duration, 0, CurveEaseInOut,
            [&] {
                tv->setCenter(toEnd);
                tv->setAlpha(1);
                fv->setCenter(fromEnd);
            },
            [weak, token](bool) {
                auto nav = weak.lock();
                if (nav && nav->finishToken_ == token) nav->finishTransition();
            });
}

void NavigationController::finishTransition() {
    finishToken_.reset();
    if (!pendingFinish_) return;
    auto f = std::move(pendingFinish_);
    // A moved-from function object need not be empty, so it is cleared by hand. This happens
    // before f() runs, as the completion inside it may start another transition and store a new
    // finishing step here.
    pendingFinish_ = nullptr;
    f();
}

}  // namespace ui
