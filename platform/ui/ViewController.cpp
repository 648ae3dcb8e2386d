/*
 * Runs the life of a screen: it builds the root view on demand, links parents with children, steps
 * through the appearance states and shows or dismisses modal screens. Ownership runs downward:
 * children_ and presented_ are shared pointers, while parent_ and presenting_ are raw back
 * pointers, so both ends of a link must change together. Presenting and dismissing begin the
 * appearance transitions, then leave the rest to a finish closure that runs at once or when the
 * animation ends. Controllers must be owned by a shared_ptr, since removal, presentation and
 * dismissal call shared_from_this().
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;

// The view, the children and the presented controller may have other owners and outlive this one,
// so their raw pointers back are cleared. The view is left alone when it already belongs to
// another controller.
ViewController::~ViewController() {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    for (auto& c : children_) c->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

// ---- View

const ViewPtr& ViewController::view() {
    // view_ is set before viewDidLoad() runs, so that method may call view() freely. A loadView()
    // override that calls view() before setView() would recurse without end.
    if (!view_) {
        loadView();
        // An override of loadView() that sets nothing still ends up with a view, though without
        // the white background of the default one.
        if (!view_) setView(std::make_shared<View>(Rect{{0, 0}, Window::defaultScreenSize()}));
        viewDidLoad();
    }
    return view_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void ViewController::loadView() {
    auto v = std::make_shared<View>(Rect{{0, 0}, Window::defaultScreenSize()});
    v->setBackgroundColor(graphics::Color::whiteColor());
    setView(v);
}

// Setting null leaves the controller unloaded: the next view() loads again and calls viewDidLoad()
// again.
void ViewController::setView(ViewPtr view) {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setViewController(this);
}

// ---- Containment

void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_ == this) return;
    // Leaving the old parent first keeps a child in one children_ list at a time.
    // didMoveToParent() is not called here but left for after the view is placed, as embed() does.
    child->removeFromParent();
    child->willMoveToParent(this);
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParent() {
    ViewController* p = parent_;
    if (!p) return;
    // The parent's list may hold the last reference; without this one the erase below could
    // destroy the object while it is still running.
    auto keep = shared_from_this();
    willMoveToParent(nullptr);
    std::erase_if(p->children_, [&](auto& c) { return c.get() == this; });
    parent_ = nullptr;
    didMoveToParent(nullptr);
}

void ViewController::embed(const std::shared_ptr<ViewController>& child, View* container) {
    if (!child) return;
    addChild(child);
    View* target = container ? container : view().get();
    const ViewPtr& v = child->view();
    v->setFrame(target->bounds());
    v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // parent_ is already set here, so a view entering the window of an Appeared parent makes
    // viewDidMoveToWindow() run the child's appearance calls.
    target->addSubview(v);
    child->didMoveToParent(this);
}

void ViewController::removeEmbedded() {
    if (!parent_) return;
    auto keep = shared_from_this();
    willMoveToParent(nullptr);
    // The view goes while parent_ is still set: viewDidMoveToWindow() needs the parent to send the
    // disappearance calls.
    if (view_) view_->removeFromSuperview();
    removeFromParent();
}

NavigationController* ViewController::navigationController() const {
    // Starts at the parent, so a navigation controller does not find itself, and the nearest one
    // wins.
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto nav = dynamic_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

// ---- Appearance

std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() const {
    // Asks isViewLoaded() rather than view(), so that listing the children does not build screens
    // that are not shown.
    std::vector<std::shared_ptr<ViewController>> shown;
    for (auto& c : children_)
        if (c->isViewLoaded() && view_ && c->view_->isDescendantOf(view_.get())) shown.push_back(c);
    return shown;
}

// Repeating the current direction does nothing, but a transition can be reversed midway:
// begin(true), begin(false), end() gives viewWillAppear, viewWillDisappear, viewDidDisappear, with
// no viewDidAppear.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        appearance_ = Appearance::Appearing;
        loadViewIfNeeded();
        lastAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        lastAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Listed after this controller's own callback, so children embedded in viewWillAppear() are
    // included.
    for (auto& c : appearanceChildren()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(lastAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(lastAnimated_);
    } else {
        return;
    }
    for (auto& c : appearanceChildren()) c->endAppearanceTransition();
}

void ViewController::viewDidMoveToWindow() {
    // A child's view entering or leaving a shown parent's tree appears or
    // disappears with it; top-level controllers are driven by transitions.
    if (!parent_ || !view_) return;
    bool inWindow = view_->window() != nullptr;
    // While the parent is in transition it forwards the calls itself; acting here too would
    // compete with that.
    if (parent_->appearance_ != Appearance::Appeared) return;
    if (inWindow && appearance_ == Appearance::Disappeared) {
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    } else if (!inWindow && appearance_ == Appearance::Appeared) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

// ---- Presentation

ViewController* ViewController::presentationContext() {
    // A nested controller presents through its outermost container, so presented_ is set on that
    // container and not on the caller.
    ViewController* top = this;
    while (top->parent_) top = top->parent_;
    return top;
}

bool ViewController::hidesPresenter() const {
    // In these styles the presenter's view leaves the window and it gets disappearance calls. In
    // the others it stays beneath and gets none.
    return presentationStyle_ == ModalPresentationStyle::FullScreen || presentationStyle_ == ModalPresentationStyle::Popover;
}

void ViewController::recordPopoverAnchor() {
    // Cleared first, so that an anchor from an earlier presentation does not linger when the
    // source is gone.
    popover_.presentedAnchor.reset();
    auto source = popover_.sourceView.lock();
    if (source && source->window()) {
        popover_.presentedAnchor = source->convertRectTo(popover_.sourceRect, nullptr);
    } else {
        foundation::logf("%s is presented as a popover without a source view in a window", className());
    }
}

void ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion) {
    if (!controller || controller.get() == this) return;
    ViewController* presenter = presentationContext();
    if (controller->presentationStyle_ == ModalPresentationStyle::OverCurrentContext) {
        // The nearest controller from this one upward that defines a context presents; with none,
        // the outermost container does.
        for (ViewController* c = this; c; c = c->parent_)
            if (c->definesContext_) { presenter = c; break; }
    }
    // The request waits on the presenter, whose finishDismissal() replays it through present(),
    // checks included.
    if (presenter->presented_ && presenter->presented_->beingDismissed_) {
        auto self = shared_from_this();
        presenter->afterDismissal_.push_back([self, controller, animated, completion = std::move(completion)] {
            self->present(controller, animated, completion);
        });
        return;
    }
    // The refusals from here on log and return without running the completion.
    if (presenter->presented_) {
        foundation::logf("Attempt to present %s on %s which is already presenting %s", controller->className(),
                         presenter->className(), presenter->presented_->className());
        return;
    }
    Window* window = presenter->view()->window();
    if (!window) {
        foundation::logf("Attempt to present %s on %s whose view is not in the window hierarchy",
                         controller->className(), presenter->className());
        return;
    }
    if (controller->presenting_ || controller->parent_) {
        foundation::logf("Application tried to present %s, which is already shown", controller->className());
        return;
    }
    // Recorded now because finish may take the presenter's view, and a source inside it, out of
    // the window.
    if (controller->presentationStyle_ == ModalPresentationStyle::Popover) controller->recordPopoverAnchor();
    auto presenterRef = presenter->shared_from_this();
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->beingPresented_ = true;

    bool overContext = controller->presentationStyle_ == ModalPresentationStyle::OverCurrentContext;
    // The view is added to the window, not to the presenter, so a context's bounds are converted:
    // a presenter's view filling 320 by 400 at (0, 80) gives that same area.
    Rect target = overContext ? presenter->view()->convertRectTo(presenter->view()->bounds(), window) : window->bounds();
    const ViewPtr& v = controller->view();
    performWithoutAnimation([&] {
        v->setTransform({});
        v->setFrame(target);
        v->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    });
    window->addSubview(v);

    bool hidesPresenter = controller->hidesPresenter();
    controller->beginAppearanceTransition(true, animated);
    if (hidesPresenter) presenter->beginAppearanceTransition(false, animated);

    auto finish = [presenterRef, controller, hidesPresenter, completion = std::move(completion)] {
        // Removed only now, so that the presenter stays visible beneath the incoming view during
        // the animation.
        if (hidesPresenter && presenterRef->view_) presenterRef->view_->removeFromSuperview();
        if (hidesPresenter) presenterRef->endAppearanceTransition();
        controller->endAppearanceTransition();
        controller->beingPresented_ = false;
        if (completion) completion();
    };
    if (!animated) {
        finish();
        return;
    }
    if (controller->transitionStyle_ == ModalTransitionStyle::CrossDissolve) {
        performWithoutAnimation([&] { v->setAlpha(0); });
        animate(presentationDuration, 0, CurveEaseInOut, [v] { v->setAlpha(1); }, [finish](bool) { finish(); });
    } else {
        foundation::Point end = v->center();
        // Starts one window height lower: in a window 480 high, a view ending centred at 240
        // starts at 720, just below the edge.
        performWithoutAnimation([&] { v->setCenter({end.x, end.y + window->bounds().height()}); });
        animate(presentationDuration, 0, CurveEaseOut, [v, end] { v->setCenter(end); }, [finish](bool) { finish(); });
    }
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    if (presented_) {
        finishDismissal(presented_, animated, std::move(completion));
        return;
    }
    // Content nested in a presented screen closes that whole screen: the search climbs to the
    // presented ancestor and asks its presenter.
    for (ViewController* c = this; c; c = c->parent_) {
        if (c->presenting_) {
            c->presenting_->dismiss(animated, std::move(completion));
            return;
        }
    }
}

void ViewController::finishDismissal(const std::shared_ptr<ViewController>& presented, bool animated,
                                     std::function<void()> completion) {
    // A second request during a running dismissal is dropped, its completion too.
    if (presented->beingDismissed_) return;
    // Whatever the dismissed controller presents goes with it, at once.
    if (presented->presented_) presented->finishDismissal(presented->presented_, false, {});

    auto self = shared_from_this();
    presented->beingDismissed_ = true;
    bool hidesPresenter = presented->hidesPresenter();
    const ViewPtr& v = presented->view();
    // Read after the nested dismissal above, which can put this view back in the window if a full
    // screen controller had hidden it.
    Window* window = v->window();
    // The presenter's view returns beneath the leaving one, to be seen as that one fades or slides
    // away.
    if (hidesPresenter && window && view_ && !view_->window()) window->insertSubviewBelow(view_, v.get());

    presented->beginAppearanceTransition(false, animated);
    if (hidesPresenter) beginAppearanceTransition(true, animated);

    // `presented` may refer to presented_ itself, which is reset below; the closure's own copy
    // keeps the controller alive until the end.
    auto finish = [self, presented, hidesPresenter, completion = std::move(completion)] {
        presented->view_->removeFromSuperview();
        // Undoes the cross-dissolve for a later presentation. The slide needs no undoing, as
        // present() sets the frame anew.
        presented->view_->setAlpha(1);
        presented->endAppearanceTransition();
        // The presentation is over before the presenter's screens appear
        // again: one that presents a sheet as it appears can.
        if (self->presented_ == presented) self->presented_.reset();
        presented->presenting_ = nullptr;
        presented->beingDismissed_ = false;
        if (hidesPresenter) self->endAppearanceTransition();
        // The queue is emptied before it is run, since a replayed present() may add to it.
        auto waiting = std::exchange(self->afterDismissal_, {});
        for (auto& present : waiting) present();
        if (completion) completion();
    };
    if (!animated || !window) {
        finish();
        return;
    }
    if (presented->transitionStyle_ == ModalTransitionStyle::CrossDissolve) {
        animate(presentationDuration, 0, CurveEaseInOut, [v] { v->setAlpha(0); }, [finish](bool) { finish(); });
    } else {
        foundation::Point c = v->center();
        double h = window->bounds().height();
        animate(presentationDuration, 0, CurveEaseIn, [v, c, h] { v->setCenter({c.x, c.y + h}); },
                [finish](bool) { finish(); });
    }
}

// ---- Touches

void ViewController::touchesBegan(const TouchSet& touches, const Event& event) {
    // Goes to the superview because the root view has already passed the touch here. view_ is read
    // directly, so a touch does not load a view; with no superview it ends here.
    if (view_ && view_->superview()) view_->superview()->touchesBegan(touches, event);
}

void ViewController::touchesMoved(const TouchSet& touches, const Event& event) {
    if (view_ && view_->superview()) view_->superview()->touchesMoved(touches, event);
}

void ViewController::touchesEnded(const TouchSet& touches, const Event& event) {
    if (view_ && view_->superview()) view_->superview()->touchesEnded(touches, event);
}

void ViewController::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (view_ && view_->superview()) view_->superview()->touchesCancelled(touches, event);
}

}  // namespace ui
