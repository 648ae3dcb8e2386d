#pragma once
// The full-screen scheduler ("Tools", "InstagramSchedularViewController"):
// the scheduled posts list with a back and an add button; a tapped post
// opens on this screen's own navigation stack.

#include "account/ScheduledPostsListViewController.h"

namespace velta {

class InstagramSchedularViewController : public ScheduledPostsListViewController {
public:
    static constexpr const char* kNoData = "No Scheduled Posts";
    const char* className() const override { return "InstagramSchedularViewController"; }

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
