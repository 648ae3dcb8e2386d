/*
 * Builds and places the small views a row shows over its content: the accessory, the editing and
 * reorder controls and the delete confirmation. Each setter removes the old view before adding a
 * new one, so a cell has at most one of each. The table supplies the actions as callbacks, and
 * autoresizing masks keep the views at their edges when the cell changes size.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

namespace {

// A small view with a title that runs an action when tapped.
class TitledControl : public View {
public:
    // The name is stored as a string so that the pointer className returns stays valid as long as
    // the control.
    TitledControl(std::string name, std::string title) : name_(std::move(name)), title_(std::move(title)) {}
    const char* className() const override { return name_.c_str(); }
    std::string title() const override { return title_; }

private:
    std::string name_, title_;
};

ViewPtr makeControl(const char* name, const std::string& title, foundation::Rect frame, graphics::Color color,
                    std::function<void()> onTap) {
    auto v = std::make_shared<TitledControl>(name, title);
    v->setFrame(frame);
    v->setBackgroundColor(color);
    // An empty action adds no tap recogniser; the reorder control uses this, as the table attaches
    // its own drag recogniser.
    if (onTap) v->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([onTap](GestureRecognizer&) { onTap(); }));
    return v;
}

}  // namespace

void TableViewCell::setAccessoryView(ViewPtr view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (!accessoryView_) return;
    auto f = accessoryView_->frame();
    // Places the view at the right edge, centred vertically, at its own size: a 20 by 20 view in a
    // 320 by 44 cell goes to x 300, y 12.
    accessoryView_->setFrame({bounds().size.width - f.width(), (bounds().size.height - f.height()) / 2, f.width(), f.height()});
    accessoryView_->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin | FlexibleBottomMargin);
    addSubview(accessoryView_);
}

void TableViewCell::setEditingControl(TableViewCellEditingStyle style, std::function<void()> onTap) {
    if (editingControl_) editingControl_->removeFromSuperview();
    editingControl_ = nullptr;
    // Stored before the early return, so editingStyle() reports None once the control is gone.
    editingStyle_ = style;
    if (style == TableViewCellEditingStyle::None) return;
    bool del = style == TableViewCellEditingStyle::Delete;
    editingControl_ = makeControl("TableViewEditingControl", del ? "Delete control" : "Insert control",
                                  {0, 0, editingControlWidth, bounds().size.height},
                                  del ? graphics::Color{0.9, 0.2, 0.2, 1} : graphics::Color{0.2, 0.7, 0.3, 1},
                                  std::move(onTap));
    editingControl_->setAutoresizingMask(FlexibleHeight);
    addSubview(editingControl_);
}

void TableViewCell::setReorderControl(bool shown, const std::function<void(ViewPtr)>& attach) {
    if (reorderControl_) reorderControl_->removeFromSuperview();
    reorderControl_ = nullptr;
    if (!shown) return;
    double w = bounds().size.width;
    reorderControl_ = makeControl("TableViewReorderControl", "Reorder",
                                  {w - reorderControlWidth, 0, reorderControlWidth, bounds().size.height},
                                  graphics::Color{0.8, 0.8, 0.8, 1}, {});
    reorderControl_->setAutoresizingMask(FlexibleLeftMargin | FlexibleHeight);
    addSubview(reorderControl_);
    // Runs last, when the control is already in the cell, and not at all when the control is
    // hidden.
    attach(reorderControl_);
}

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onTap) {
    // Clears an earlier button first, so a repeated swipe replaces it instead of stacking a second
    // one.
    hideDeleteConfirmation();
    double w = bounds().size.width;
    confirmation_ = makeControl("TableViewDeleteConfirmationButton", title,
                                {w - confirmationWidth, 0, confirmationWidth, bounds().size.height},
                                graphics::Color{0.9, 0.2, 0.2, 1}, std::move(onTap));
    confirmation_->setAutoresizingMask(FlexibleLeftMargin | FlexibleHeight);
    addSubview(confirmation_);
}

void TableViewCell::hideDeleteConfirmation() {
    if (confirmation_) confirmation_->removeFromSuperview();
    confirmation_ = nullptr;
}

void TableViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // An open confirmation belongs to the old row and must not show on the next. The editing
    // controls are left for the table to rebuild before display.
    hideDeleteConfirmation();
}

}  // namespace ui
