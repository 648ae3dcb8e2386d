#pragma once
// The scheduled posts page of the profile pager ("Extra",
// "ScheduledPostViewController"): the shared list under room for the
// pager's profile header (`heightViewHeader` added to the first section's
// header), which it moves as the grid scrolls, as the drafts page does.
// A tapped post and a new one open on the main navigation stack; it
// reloads on "ReloadSchedulePost" as on being shown.

#include "account/ScheduledPostsListViewController.h"
#include "home/DraftViewController.h"
#include "platform/foundation/NotificationCenter.h"

namespace velta {

class ScheduledPostViewController : public ScheduledPostsListViewController {
public:
    static constexpr const char* kReload = "ReloadSchedulePost";
    static constexpr const char* kNoData = "No Scheduled Posts";
    const char* className() const override { return "ScheduledPostViewController"; }

    double heightViewHeader = 0;
    std::shared_ptr<ui::LayoutConstant> conHeaderTop = std::make_shared<ui::LayoutConstant>(0);
    DraftViewController::HeaderFollowing scrollState;
    std::weak_ptr<DraftPageDelegate> profilDelegate;

    void noPostCkicked();
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    ui::NavigationController* postNavigation() override;
    double firstHeaderExtra() const override { return heightViewHeader; }
    void didReloadPosts() override;

private:
    foundation::ObserverToken reloadObserver_;
};

}  // namespace velta
