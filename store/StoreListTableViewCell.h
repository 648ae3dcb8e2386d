#pragma once
// One row of the store list ("cell"): the pack's picture, its name, its kind
// word (mixed sections only), the download button and the download ring.
// The list fills it; the ring's look is set here once.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace velta {

class StoreListTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 90;

    explicit StoreListTableViewCell(foundation::Rect frame = {});
    const char* className() const override { return "StoreListTableViewCell"; }

    std::shared_ptr<ui::Label> lblType;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Button> btnDownload;
    std::shared_ptr<ui::CircularProgressView> circleProgress;

    void prepareForReuse() override;
};

}  // namespace velta
