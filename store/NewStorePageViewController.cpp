/*
 * Builds five listing pages once, keeps them in order in `arrayController` and serves them to the
 * page view as neighbours. The position in that array is a page's identity throughout: it sets the
 * page's kind, decides what comes before and after it, and is the index reported to the owner. A
 * swipe ends in didFinishAnimating and a jump comes through gotoIndex; both update
 * `currentViewController` and `currentIndex` together.
 */
#include "store/NewStorePageViewController.h"

#include "platform/ui/ScreenFactory.h"
#include "store/StoreListingViewController.h"

namespace velta {

// The header height and the delegate are copied into the pages here, so the owner has to set both
// before this view loads; a later change does not reach the pages.
void NewStorePageViewController::viewDidLoad() {
    ui::PageViewController::viewDidLoad();
    currentIndex = 0;
    arrayController.clear();
    for (int i = 0; i < 5; ++i) {
        auto page = std::dynamic_pointer_cast<StoreListingViewController>(
            ui::ScreenFactory::instantiate("Extra", "StickerStoreViewController"));
        if (!page) return;
        page->type = i;
        page->heightViewHeader = heightViewHeader;
        page->storeDelegate = storeDelegate;
        arrayController.push_back(page);
    }
    auto self = std::static_pointer_cast<NewStorePageViewController>(shared_from_this());
    setDataSource(std::static_pointer_cast<ui::PageViewControllerDataSource>(self));
    setDelegate(std::static_pointer_cast<ui::PageViewControllerDelegate>(self));
    currentViewController = arrayController.front();
    setViewControllers({currentViewController}, ui::PageViewControllerNavigationDirection::Forward, true);
}

// Compares addresses, so a controller that is not one of these pages gives nullopt, and the
// callers then offer no neighbour or leave the state alone.
std::optional<size_t> NewStorePageViewController::indexOf(const ui::ViewController& page) const {
    for (size_t i = 0; i < arrayController.size(); ++i)
        if (arrayController[i].get() == &page) return i;
    return std::nullopt;
}

ui::ViewControllerPtr NewStorePageViewController::viewControllerBefore(ui::PageViewController&, ui::ViewController& page) {
    auto index = indexOf(page);
    if (!index || *index == 0) return nullptr;
    return arrayController[*index - 1];
}

ui::ViewControllerPtr NewStorePageViewController::viewControllerAfter(ui::PageViewController&, ui::ViewController& page) {
    auto index = indexOf(page);
    if (!index || *index + 1 >= arrayController.size()) return nullptr;
    return arrayController[*index + 1];
}

void NewStorePageViewController::didFinishAnimating(ui::PageViewController&, bool, const std::vector<ui::ViewControllerPtr>&,
                                                    bool) {
    // The page is read back from what is on screen and not from the animation flags, so a swipe
    // that was abandoned reports the page it fell back to.
    auto shown = viewControllers();
    if (shown.empty()) return;
    auto index = indexOf(*shown.front());
    if (!index) return;
    currentViewController = arrayController[*index];
    currentIndex = *index;
    if (auto delegate = storeDelegate.lock()) delegate->pageChangedatIndex(currentIndex);
}

void NewStorePageViewController::gotoIndex(uint64_t index) {
    if (index >= arrayController.size()) return;
    // The direction is judged against the page being left, so `currentIndex` may only change after
    // this: from 3 to 1 turns back, from 1 to 3 forward, and the same index counts as forward.
    auto direction = index < currentIndex ? ui::PageViewControllerNavigationDirection::Reverse
                                          : ui::PageViewControllerNavigationDirection::Forward;
    currentViewController = arrayController[index];
    setViewControllers({currentViewController}, direction, true);
    currentIndex = index;
    // Only the header offset is reported, not the index, so a caller that shows the index
    // elsewhere has to update that itself.
    if (auto delegate = storeDelegate.lock()) delegate->topSapcingChanged(0);
}

}  // namespace velta
