#pragma once
// A screen: owns a root view (built in loadView()/viewDidLoad()), hears
// its life cycle, contains child controllers and presents others modally.
//
// Life cycle: viewDidLoad once, when view() is first asked for; then
// viewWillAppear/viewDidAppear and viewWillDisappear/viewDidDisappear
// around every transition that shows or hides it. Containers forward these
// to the children they show.
//
// Presentation: present() shows a controller over this one's context
// (full screen, over full screen, over the current context; sliding up or
// cross-dissolving). A controller that already presents one presents
// nothing more: the attempt is logged. While the one it presents is being
// dismissed, a new presentation waits until that has gone and then shows. The popover style presents like
// full screen and records its anchor (see PopoverPresentation). Animated transitions finish on the
// run loop's clock; the completion runs after the last life-cycle call.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PopoverPresentation.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationController;
class TabBarItem;

enum class ModalPresentationStyle { FullScreen, OverFullScreen, OverCurrentContext, Popover };
enum class ModalTransitionStyle { CoverVertical, CrossDissolve };

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // ---- View
    // The root view, loading it (loadView, then viewDidLoad) on first use.
    const ViewPtr& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { view(); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    virtual const char* className() const { return "ViewController"; }
    // The storyboard and identifier the screen factory made this controller
    // under (empty for controllers made directly).
    const std::string& storyboardName() const { return storyboardName_; }
    const std::string& storyboardIdentifier() const { return storyboardIdentifier_; }
    void setStoryboardNames(std::string storyboard, std::string identifier) {
        storyboardName_ = std::move(storyboard);
        storyboardIdentifier_ = std::move(identifier);
    }
    // What a tab container shows for this controller, made on first use
    // (titled with the controller's title at that moment).
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

    // ---- Containment
    ViewController* parent() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    // Adds a child (the caller adds its view where it belongs).
    void addChild(const std::shared_ptr<ViewController>& child);
    void removeFromParent();
    // Adds a child and puts its view in `container` (this controller's view by
    // default) filling it; the reverse of removeEmbedded().
    void embed(const std::shared_ptr<ViewController>& child, View* container = nullptr);
    void removeEmbedded();
    NavigationController* navigationController() const;

    // ---- Presentation
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
    // The anchor of the popover style; nullptr in any other style.
    PopoverPresentation* popoverPresentation() {
        return presentationStyle_ == ModalPresentationStyle::Popover ? &popover_ : nullptr;
    }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
    bool definesPresentationContext() const { return definesContext_; }
    void setDefinesPresentationContext(bool on) { definesContext_ = on; }
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }
    void present(const std::shared_ptr<ViewController>& controller, bool animated,
                 std::function<void()> completion = {});
    // Dismisses what this controller presents, or this controller when it was
    // presented.
    void dismiss(bool animated, std::function<void()> completion = {});
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // ---- Appearance (driven by windows, containers and presentations)
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // ---- Touches no view of this screen handled, passed up from its root
    // view. By default they go on to the superview of the root view.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // Called by the view tree.
    void viewDidMoveToWindow();
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    static constexpr double presentationDuration = 0.3;

protected:
    // Builds the root view (default: a plain view the size of the screen).
    virtual void loadView();
    void setView(ViewPtr view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    virtual void willMoveToParent(ViewController*) {}
    virtual void didMoveToParent(ViewController*) {}
    // The children that appear and disappear with this controller.
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const;

private:
    ViewController* presentationContext();
    bool hidesPresenter() const;
    void recordPopoverAnchor();
    void finishDismissal(const std::shared_ptr<ViewController>& presented, bool animated,
                         std::function<void()> completion);

    ViewPtr view_;
    std::string title_;
    std::string storyboardName_, storyboardIdentifier_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    // Presentations asked for while presented_ was being dismissed.
    std::vector<std::function<void()>> afterDismissal_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    PopoverPresentation popover_;
    bool definesContext_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool lastAnimated_ = false;
    Appearance appearance_ = Appearance::Disappeared;
};

using ViewControllerPtr = std::shared_ptr<ViewController>;

}  // namespace ui
