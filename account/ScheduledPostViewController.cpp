/*
 * Puts the shared scheduled-post list on a full-screen page and couples its scrolling to the
 * profile header. Scroll events and finished reloads both end in scrollViewDidScroll, which
 * computes a new header position, stores it in conHeaderTop and passes it to the delegate. The
 * base class does the loading and grid work; this class supplies the view, the empty state and the
 * navigation stack to push on.
 */
#include "account/ScheduledPostViewController.h"

#include "account/NewInstagramPostViewController.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "ScheduledPostViewController", ScheduledPostViewController);

void ScheduledPostViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    // The empty state is a button, so tapping it starts a new post.
    auto noData = std::make_shared<ui::Button>(foundation::Rect{20, size.height / 2 - 30, size.width - 40, 60});
    noData->setTitle(kNoData);
    noData->setTitleFont(graphics::Font("CircularStd-Bold", 18));
    noData->setTitleColor(graphics::Color::white(0.55));
    std::weak_ptr<ScheduledPostViewController> weak =
        std::static_pointer_cast<ScheduledPostViewController>(shared_from_this());
    noData->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->noPostCkicked();
    });
    buildList(root, {0, 0, size.width, size.height}, noData);
    setView(root);
}

void ScheduledPostViewController::viewDidLoad() {
    // The base call registers the cells and connects the grid, so it cannot be dropped.
    ScheduledPostsListViewController::viewDidLoad();
    std::weak_ptr<ScheduledPostViewController> weak =
        std::static_pointer_cast<ScheduledPostViewController>(shared_from_this());
    // The callback holds the controller weakly, so a notification that arrives after its end does
    // nothing.
    reloadObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(kReload, [weak](const auto&) {
        if (auto s = weak.lock()) s->reloadPosts();
    });
}

// Null while there is no tab bar controller; the callers then drop the tap.
ui::NavigationController* ScheduledPostViewController::postNavigation() {
    auto home = AppDelegate::shared()->tabBarController;
    return home ? home->navigationController() : nullptr;
}

void ScheduledPostViewController::noPostCkicked() {
    auto editor = ui::ScreenFactory::instantiate("Tools", "NewInstagramPostViewController");
    if (auto* navigation = postNavigation(); editor && navigation) navigation->pushViewController(editor, true);
}

void ScheduledPostViewController::didReloadPosts() {
    // A reload can change the content without a scroll event, so the header position is worked out
    // again here. The grid exists only once the view is loaded.
    if (isViewLoaded()) scrollViewDidScroll(*cv);
}

void ScheduledPostViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != cv.get()) return;
    // The header's full travel includes the top safe area: a 200 point header under a 44 point
    // inset gives 244.
    const double H = heightViewHeader + foundation::Device::current().safeAreaInsets.top;
    const double c = scrollState.follow(scrollView.contentOffset().y, conHeaderTop->constant(), H);
    conHeaderTop->setConstant(c);
    if (auto delegate = profilDelegate.lock()) delegate->topSapcingChanged(c);
}

}  // namespace velta
