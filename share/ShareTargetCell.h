#pragma once
// One share target ("videoCell", 65 x 70 points): the target's icon,
// rounded to half the cell's width less 8, with its title below. The cell
// carries the title as its accessibility label.

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class ShareTargetCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "videoCell";
    static constexpr double kWidth = 65, kHeight = 70, kTitleHeight = 18;

    explicit ShareTargetCell(foundation::Rect frame = {});
    const char* className() const override { return "ShareTargetCell"; }

    void setTarget(const std::string& title, const std::string& iconName);

    std::shared_ptr<ui::ImageView> imgIcon;
    std::shared_ptr<ui::Label> lblTitle;
};

}  // namespace velta
