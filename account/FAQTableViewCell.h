#pragma once
// The table cell of the hashtag-group list and editor. It has no behaviour
// of its own: the list fills `txtLabel`, `detailLabel` and `btnCopy`, the
// editor `tfLabel` and `tvDetailLabel`; each screen hides what it leaves
// empty.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace velta {

class FAQTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kCopySide = 30;

    explicit FAQTableViewCell(foundation::Rect frame = {});
    const char* className() const override { return "FAQTableViewCell"; }

    std::shared_ptr<ui::Label> txtLabel, detailLabel;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Button> btnCopy;
    std::shared_ptr<ui::TextField> tfLabel;
    std::shared_ptr<ui::TextView> tvDetailLabel;

    // The list's row (title, tags, copy button) or the editor's (field and text view).
    void showListRow();
    void showEditorRow();
    foundation::Size sizeThatFits(foundation::Size size) const override;

protected:
    void layoutSubviews() override;
};

}  // namespace velta
