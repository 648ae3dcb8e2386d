#pragma once
// The second store home's pager: five store listing pages (storyboard
// "Extra", "StickerStoreViewController"), page i showing kind i (0 stickers
// .. 4 overlays), with no page before the first or after the last. A
// finished swipe makes the shown page current and reports its index to
// `storeDelegate` (also when the swipe was cancelled); gotoIndex turns to a
// page, backwards when its index is below the current one.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/PageViewController.h"
#include "store/NewStorePageDelegate.h"

namespace velta {

class StoreListingViewController;

class NewStorePageViewController : public ui::PageViewController,
                                   public ui::PageViewControllerDataSource,
                                   public ui::PageViewControllerDelegate {
public:
    const char* className() const override { return "NewStorePageViewController"; }

    std::vector<std::shared_ptr<StoreListingViewController>> arrayController;
    uint64_t currentIndex = 0;
    std::shared_ptr<StoreListingViewController> currentViewController;
    double heightViewHeader = 0;
    std::weak_ptr<NewStorePageDelegate> storeDelegate;

    void gotoIndex(uint64_t index);

    ui::ViewControllerPtr viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override;
    ui::ViewControllerPtr viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override;
    void didFinishAnimating(ui::PageViewController&, bool finished, const std::vector<ui::ViewControllerPtr>& previous,
                            bool completed) override;

protected:
    void viewDidLoad() override;

private:
    std::optional<size_t> indexOf(const ui::ViewController& page) const;
};

}  // namespace velta
