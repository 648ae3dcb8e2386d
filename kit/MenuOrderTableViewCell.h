#pragma once
// A row of the tool-order editor: the tool's icon and its title.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace velta {

class MenuOrderTableViewCell : public ui::TableViewCell {
public:
    explicit MenuOrderTableViewCell(foundation::Rect frame = {});
    const char* className() const override { return "MenuOrderTableViewCell"; }

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> lblTitle;

protected:
    void layoutSubviews() override;
};

}  // namespace velta
