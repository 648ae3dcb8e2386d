#pragma once
// The view of one table row. While the table edits, a row shows its
// editing control at the left (delete or insert) and, when it can move, a
// reorder control at the right; a delete asks for confirmation with a
// button carrying the table's delete title.

#include <functional>
#include <string>

#include "platform/ui/CollectionViewCell.h"

namespace ui {

enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, Checkmark, DetailButton };

class TableViewCell : public CollectionViewCell {
public:
    using CollectionViewCell::CollectionViewCell;
    const char* className() const override { return "TableViewCell"; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type) { accessoryType_ = type; }
    const ViewPtr& accessoryView() const { return accessoryView_; }
    void setAccessoryView(ViewPtr view);

    bool isEditing() const { return editingStyle_ != TableViewCellEditingStyle::None || reorderControl_; }
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    // The controls shown while editing (nullptr when none).
    const ViewPtr& editingControl() const { return editingControl_; }
    const ViewPtr& reorderControl() const { return reorderControl_; }
    const ViewPtr& deleteConfirmationButton() const { return confirmation_; }

    static constexpr double editingControlWidth = 38;
    static constexpr double reorderControlWidth = 40;
    static constexpr double confirmationWidth = 82;

    void prepareForReuse() override;

private:
    friend class TableView;
    void setEditingControl(TableViewCellEditingStyle style, std::function<void()> onTap);
    void setReorderControl(bool shown, const std::function<void(ViewPtr)>& attach);
    void showDeleteConfirmation(const std::string& title, std::function<void()> onTap);
    void hideDeleteConfirmation();

    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    ViewPtr accessoryView_;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
    ViewPtr editingControl_;
    ViewPtr reorderControl_;
    ViewPtr confirmation_;
};

}  // namespace ui
