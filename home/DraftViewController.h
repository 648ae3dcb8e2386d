#pragma once
// The drafts page of the profile pager ("Extra"/"DraftViewController"):
// the shared drafts grid under room for the pager's profile header
// (`heightViewHeader`), which it moves as the grid scrolls.
//
// Header following, run on every scroll and once after each load, with y
// the grid's offset, k the header constant and H = heightViewHeader + the
// top safe-area inset:
//   y < 0                       c = 0
//   y < last y (moving back up) on the first such step start = y + H + k;
//                               f = start - y - H
//   otherwise (moving on down)  on the first such step start = y + k;
//                               f = start - y
//   c = min(max(f, -H), 0) in the last two cases.
// So the header hides by at most H as the content moves on, comes back by
// the distance scrolled back, and shows whole at or above the top.

#include <memory>

#include "home/DraftsListViewController.h"
#include "platform/ui/LayoutConstant.h"

namespace velta {

// The profile screen, told where the header now sits.
class DraftPageDelegate {
public:
    virtual ~DraftPageDelegate() = default;
    virtual void topSapcingChanged(double constant) = 0;
};

class DraftViewController : public DraftsListViewController {
public:
    const char* className() const override { return "DraftViewController"; }

    struct HeaderFollowing {
        foundation::Point lastOffset;
        foundation::Point startRecordOffSet;
        bool isScrollingUp = false;
        // The new header constant for offset y, constant k and reach H.
        double follow(double y, double k, double H);
    };

    double heightViewHeader = 0;
    void setHeightViewHeader(double height) { heightViewHeader = height; }
    std::shared_ptr<ui::LayoutConstant> conHeaderTop = std::make_shared<ui::LayoutConstant>(0);
    HeaderFollowing scrollState;
    std::weak_ptr<DraftPageDelegate> profilDelegate;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    void loadView() override;
    foundation::EdgeInsets gridInsets() const override { return {heightViewHeader, 0, 50, 0}; }
    void styleCell(StoreCollectionViewCell& cell) const override;
    void didReloadDrafts() override;
};

}  // namespace velta
