#pragma once
// The profile screen's pager: the drafts page and the scheduled-post page
// ("Extra", "DraftViewController" and "ScheduledPostViewController"),
// each given the header's height and the profile screen as the one it
// tells where the header sits. No wrap-around at either end. Each
// appearance asks the shown page to reload its list.

#include <memory>
#include <vector>

#include "account/ProfilePageDelegate.h"
#include "platform/ui/PageViewController.h"

namespace velta {

class ProfilePageViewController : public ui::PageViewController,
                                  public ui::PageViewControllerDataSource,
                                  public ui::PageViewControllerDelegate {
public:
    const char* className() const override { return "ProfilePageViewController"; }

    size_t currentIndex = 0;
    std::vector<std::shared_ptr<ui::ViewController>> arrayController;
    double heightViewHeader = 0;
    std::weak_ptr<ProfilePageDelegate> profilDelegate;

    // Shows page n, sliding back for the first page and on for the other,
    // and puts the header back at its full height.
    void gotoIndex(size_t index);

    ui::ViewControllerPtr viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override;
    ui::ViewControllerPtr viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override;
    void didFinishAnimating(ui::PageViewController&, bool finished, const std::vector<ui::ViewControllerPtr>& previous,
                            bool completed) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The index of `page` among the pages; the count when it is not one.
    size_t indexOf(const ui::ViewController& page) const;
};

}  // namespace velta
