#pragma once
// The settings row: an icon, a title, a value text, an on/off toggle
// button (selected means on), a disclosure mark, the rounded card behind
// the row and the separator under it. Both settings screens, the tool-order
// editor and the store's content management lay their rows out with it.
//
// The toggle carries one action at a time: bindSwitch replaces whatever an
// earlier row bound, and a cell taken for reuse carries none, so a reused
// cell never acts on another row's key.

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewMask.h"

namespace velta {

class SettingTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kInset = 16;        // the card's side margins
    static constexpr double kIconSide = 30;
    static constexpr double kSwitchWidth = 51, kSwitchHeight = 31;

    explicit SettingTableViewCell(foundation::Rect frame = {});
    const char* className() const override { return "SettingTableViewCell"; }

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblSubtitle;
    std::shared_ptr<ui::Button> sw;
    std::shared_ptr<ui::Button> detailDiscloser;
    std::shared_ptr<ui::View> viewContent;
    std::shared_ptr<ui::View> viewLine;

    // The corners rounded on row `row` of a section of `rows`: the top ones
    // on the first row, the bottom ones on the last, all on a lone row,
    // none in between.
    static unsigned cardCorners(int row, int rows);

    // Which corners of viewContent are rounded, and by how much.
    void setContentCorners(unsigned corners, double radius);
    unsigned contentCorners() const { return contentCorners_; }
    double contentCornerRadius() const { return contentRadius_; }

    // The toggle's one action for touch-up inside (nullptr: none).
    void bindSwitch(std::function<void(ui::Button&)> action);
    bool hasSwitchAction() const { return switchTarget_ != 0; }

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    unsigned contentCorners_ = ui::AllCorners;
    double contentRadius_ = 0;
    ui::Control::TargetId switchTarget_ = 0;
};

}  // namespace velta
