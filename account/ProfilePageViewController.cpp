/*
 * Hosts up to two pages, drafts before scheduled posts, and acts as its own data source and
 * delegate. The order of arrayController is the page index that the profile screen's tabs use. A
 * swipe is reported through pageChangedatIndex, while gotoIndex only asks for the header to go
 * back to 0, since its caller already knows the index. The header height and the delegate are
 * copied into the pages in viewDidLoad, so both must be set before the view loads.
 */
#include "account/ProfilePageViewController.h"

#include "account/ScheduledPostViewController.h"
#include "home/DraftViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

void ProfilePageViewController::viewDidLoad() {
    ui::PageViewController::viewDidLoad();
    currentIndex = 0;
    auto drafts = std::dynamic_pointer_cast<DraftViewController>(
        ui::ScreenFactory::instantiate("Extra", "DraftViewController"));
    auto posts = std::dynamic_pointer_cast<ScheduledPostViewController>(
        ui::ScreenFactory::instantiate("Extra", "ScheduledPostViewController"));
    arrayController.clear();
    // A page that could not be made is left out and the next one moves up: without drafts, the
    // scheduled posts take index 0.
    if (drafts) {
        drafts->heightViewHeader = heightViewHeader;
        drafts->profilDelegate = profilDelegate;
        arrayController.push_back(drafts);
    }
    if (posts) {
        posts->heightViewHeader = heightViewHeader;
        posts->profilDelegate = profilDelegate;
        arrayController.push_back(posts);
    }
    auto me = std::static_pointer_cast<ProfilePageViewController>(shared_from_this());
    setDataSource(me);
    setDelegate(me);
    if (!arrayController.empty())
        setViewControllers({arrayController.front()}, ui::PageViewControllerNavigationDirection::Forward, true);
}

void ProfilePageViewController::viewWillAppear(bool animated) {
    ui::PageViewController::viewWillAppear(animated);
    auto shown = viewControllers();
    if (shown.empty()) return;
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The reload goes out as a notification, not as a call on the page, and the type of the page
    // in front decides which one is posted.
    if (dynamic_cast<ScheduledPostViewController*>(shown.front().get()))
        center.post(ScheduledPostViewController::kReload);
    else if (dynamic_cast<DraftViewController*>(shown.front().get()))
        center.post(DraftsListViewController::kReloadDrafts);
}

size_t ProfilePageViewController::indexOf(const ui::ViewController& page) const {
    for (size_t i = 0; i < arrayController.size(); ++i)
        if (arrayController[i].get() == &page) return i;
    // The count stands for "not found", so callers must compare against size() before using the
    // result.
    return arrayController.size();
}

void ProfilePageViewController::gotoIndex(size_t index) {
    // An index past the end changes nothing, and the header is not moved either.
    if (index >= arrayController.size()) return;
    currentIndex = index;
    setViewControllers({arrayController[index]},
                       index == 0 ? ui::PageViewControllerNavigationDirection::Reverse
                                  : ui::PageViewControllerNavigationDirection::Forward,
                       true);
    if (auto delegate = profilDelegate.lock()) delegate->topSapcingChanged(0);
}

ui::ViewControllerPtr ProfilePageViewController::viewControllerBefore(ui::PageViewController&,
                                                                      ui::ViewController& page) {
    const size_t index = indexOf(page);
    // With two pages, index 0 gives none, 1 gives the first page, and 2, a page that is not in the
    // list, gives none.
    return index == 0 || index >= arrayController.size() ? nullptr : arrayController[index - 1];
}

ui::ViewControllerPtr ProfilePageViewController::viewControllerAfter(ui::PageViewController&,
                                                                     ui::ViewController& page) {
    const size_t index = indexOf(page);
    // Adding 1 covers the last page and an unknown one in a single test: with two pages, 1 becomes
    // 2 and 2 becomes 3, both past the end.
    return index + 1 >= arrayController.size() ? nullptr : arrayController[index + 1];
}

void ProfilePageViewController::didFinishAnimating(ui::PageViewController&, bool,
                                                   const std::vector<ui::ViewControllerPtr>&, bool) {
    auto shown = viewControllers();
    if (shown.empty()) return;
    // The index comes from the page now in front, not from the completion flags, so the delegate
    // is told whether or not the swipe was completed.
    const size_t index = indexOf(*shown.front());
    if (index >= arrayController.size()) return;
    currentIndex = index;
    if (auto delegate = profilDelegate.lock()) delegate->pageChangedatIndex(index);
}

}  // namespace velta
