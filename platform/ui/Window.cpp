#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/system/Application.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SettingsPageViewController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewRenderer.h"

namespace ui {

namespace {
Window* gKeyWindow = nullptr;
}

foundation::Size Window::defaultScreenSize() { return foundation::Device::current().screenSize; }

Window::Window(foundation::Rect frame) : View(frame) {
    setBackgroundColor(graphics::Color::black());
}

Window::~Window() {
    if (gKeyWindow == this) gKeyWindow = nullptr;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) return;
    auto old = root_;
    if (old) {
        if (visible_) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (visible_) old->endAppearanceTransition();
    }
    root_ = std::move(controller);
    if (!root_) return;
    const ViewPtr& v = root_->view();
    v->setFrame(bounds());
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (visible_) root_->beginAppearanceTransition(true, false);
    insertSubview(v, 0);
    if (visible_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    gKeyWindow = this;
    sys::Application::shared().setSettingsPageOpener(&SettingsPageViewController::presentInKeyWindow);
    if (visible_) return;
    visible_ = true;
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const { return gKeyWindow == this; }

Window* Window::keyWindow() { return gKeyWindow; }

std::shared_ptr<ViewController> Window::topViewController() const {
    auto top = root_;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

// ---- Touches

void Window::sendTouches(const TouchSet& changed) {
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    auto& arena = GestureArena::shared();
    for (auto& t : changed) {
        if (t->phase() != TouchPhase::Began) continue;
        layoutIfNeeded();
        ViewPtr hit = hitTest(t->windowLocation());
        t->setView(hit ? hit : self);
        std::vector<GestureRecognizerPtr> recognizers;
        for (View* v = hit.get(); v; v = v->superview())
            for (auto& r : v->gestureRecognizers()) recognizers.push_back(r);
        arena.beginTouch(t, recognizers);
        if (std::find(down_.begin(), down_.end(), t) == down_.end()) down_.push_back(t);
    }
    Event event{foundation::RunLoop::main().now(), down_};
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
        TouchSet group;
        for (auto& t : changed)
            if (t->phase() == phase) group.push_back(t);
        if (group.empty()) continue;
        deliverToRecognizers(group, phase, event);
        deliverToViews(group, phase, event);
    }
    std::erase_if(down_, [](auto& t) { return t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled; });
    arena.sweep();
}

void Window::deliverToRecognizers(const TouchSet& touches, TouchPhase phase, const Event& event) {
    // Each recogniser hears its own touches, in the order they joined.
    std::vector<GestureRecognizerPtr> order;
    for (auto& t : touches)
        for (auto& w : t->gestureRecognizers())
            if (auto r = w.lock(); r && std::find(order.begin(), order.end(), r) == order.end()) order.push_back(r);
    for (auto& r : order) {
        GestureState s = r->state();
        if (!r->isEnabled() || r->isWaiting()) continue;
        // One that finished and was reset while an earlier one heard these
        // touches has left the sequence: the rest of it is not its.
        auto active = GestureArena::shared().active();
        if (std::find(active.begin(), active.end(), r) == active.end()) continue;
        if (s == GestureState::Failed || s == GestureState::Cancelled || s == GestureState::Ended) continue;
        TouchSet mine;
        for (auto& t : touches)
            for (auto& w : t->gestureRecognizers())
                if (w.lock() == r) mine.push_back(t);
        switch (phase) {
            case TouchPhase::Began: r->touchesBegan(mine, event); break;
            case TouchPhase::Moved: case TouchPhase::Stationary: r->touchesMoved(mine, event); break;
            case TouchPhase::Ended: r->touchesEnded(mine, event); break;
            case TouchPhase::Cancelled: r->touchesCancelled(mine, event); break;
        }
    }
}

void Window::deliverToViews(const TouchSet& touches, TouchPhase phase, const Event& event) {
    std::vector<std::pair<ViewPtr, TouchSet>> byView;
    for (auto& t : touches) {
        if (t->isCancelledForView()) continue;
        ViewPtr v = t->view();
        if (!v) continue;
        auto it = std::find_if(byView.begin(), byView.end(), [&](auto& p) { return p.first == v; });
        if (it == byView.end()) byView.push_back({v, {t}});
        else it->second.push_back(t);
    }
    for (auto& [v, set] : byView) {
        switch (phase) {
            case TouchPhase::Began: v->touchesBegan(set, event); break;
            case TouchPhase::Moved: case TouchPhase::Stationary: v->touchesMoved(set, event); break;
            case TouchPhase::Ended: v->touchesEnded(set, event); break;
            case TouchPhase::Cancelled: v->touchesCancelled(set, event); break;
        }
    }
}

void Window::cancelAllTouches() {
    TouchSet list = down_;
    double now = foundation::RunLoop::main().now();
    for (auto& t : list) t->moveTo(t->windowLocation(), now, TouchPhase::Cancelled);
    if (!list.empty()) sendTouches(list);
}

// ---- Keyboard

foundation::Rect Window::keyboardFrame() const {
    foundation::Rect b = bounds();
    double top = keyboardShown_ ? b.maxY() - keyboardHeight : b.maxY();
    return {b.minX(), top, b.width(), keyboardHeight};
}

void Window::setFirstResponder(const ViewPtr& view) {
    if (view == firstResponder_) return;
    auto old = firstResponder_;
    firstResponder_ = view;
    if (old) old->didResignFirstResponder();
    if (view) view->didBecomeFirstResponder();
    bool wantsKeyboard = view && view->takesTextInput();
    if (wantsKeyboard == keyboardShown_) return;
    keyboardShown_ = wantsKeyboard;
    foundation::UserInfo info;
    info[std::string(foundation::notifications::kKeyboardFrameEndKey)] = keyboardFrame();
    info[std::string(foundation::notifications::kKeyboardAnimationDurationKey)] = keyboardAnimationDuration;
    foundation::NotificationCenter::defaultCenter().post(
        wantsKeyboard ? foundation::notifications::kKeyboardWillShow : foundation::notifications::kKeyboardWillHide, std::move(info), this);
}

void Window::insertText(const std::string& text) {
    if (auto v = firstResponder_) v->insertText(text);
}

void Window::deleteBackward() {
    if (auto v = firstResponder_) v->deleteBackward();
}

// ---- Display

double Window::scale() const { return renderScale_ > 0 ? renderScale_ : foundation::Device::current().scale; }

graphics::ImagePtr Window::render(double scale) {
    layoutIfNeeded();
    auto image = snapshot(*this, scale, std::move(lastFrame_));
    lastFrame_ = image;
    renderScale_ = scale;
    needsDisplay_ = false;
    return image;
}

namespace {
bool animating(const View& v, bool endingOnly) {
    if (endingOnly ? std::any_of(v.animations().begin(), v.animations().end(),
                                 [](const PropertyAnimation& a) { return std::isfinite(a.end()); })
                   : v.isAnimating())
        return true;
    return std::any_of(v.subviews().begin(), v.subviews().end(), [&](auto& s) { return animating(*s, endingOnly); });
}
}  // namespace

bool Window::hasAnimations() const { return animating(*this, false); }

bool Window::hasEndingAnimations() const { return animating(*this, true); }

}  // namespace ui
