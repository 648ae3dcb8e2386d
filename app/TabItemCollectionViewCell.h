#pragma once
// One tab of the five-tab container's bar: its icon over its title, a
// second title, the new-content dot, and the count bubble that grows in
// when new content is flagged (hidden until then).

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class TabItemCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit TabItemCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "TabItemCollectionViewCell"; }

    std::shared_ptr<ui::ImageView> imageLogo;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> tabTitle;     // the second title (not shown in this bar)
    std::shared_ptr<ui::View> viewContent;   // the new-content dot
    std::shared_ptr<ui::View> viewSelect;    // the count bubble
    std::shared_ptr<ui::Label> lblSubTitle;  // the count in the bubble

protected:
    void layoutSubviews() override;
};

}  // namespace velta
