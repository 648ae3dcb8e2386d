#pragma once
// The card tile with an action: a tap on `btnGet` (btnGetClicked) reports
// the cell's `indexPath` to a delegate that is still there.

#include <memory>

#include "kit/BannerCollectionViewCell.h"
#include "platform/ui/IndexPath.h"

namespace velta {

class ProBannerDelegate {
public:
    virtual ~ProBannerDelegate() = default;
    virtual void btnGetClickedAtIndexPath(ui::IndexPath indexPath) = 0;
};

class ProBannerCollectionViewCell : public BannerCollectionViewCell {
public:
    explicit ProBannerCollectionViewCell(foundation::Rect frame = {0, 0, 160, 160});
    const char* className() const override { return "ProBannerCollectionViewCell"; }

    ui::IndexPath indexPath;
    std::weak_ptr<ProBannerDelegate> delegate;

    void btnGetClicked();
};

}  // namespace velta
