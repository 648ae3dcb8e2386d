/*
 * Builds the views of one clip cell: a picture with a title strip below it, and a hidden overlay
 * on the picture holding four stacked buttons. Each view comes with a closure that works out its
 * frame from a size, so the layout follows the cell. The picture, the title text and the button
 * actions are left to whoever fills the cell.
 */
#include "editors/video/ManageCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

namespace {

// The picture and the overlay end this far above the bottom edge and the title fills the rest, so
// their closures must share the value.
constexpr double kTitleHeight = 20;

// Rows count from 0 at the top: in an overlay 180 high, row 2 starts at 90 and is 45 high. The
// divisor must match the number of buttons the constructor makes.
ui::ButtonPtr manageButton(ui::View& overlay, const char* title, int row) {
    auto button = makeCellOutlet<ui::Button>(overlay, [row](foundation::Size s) {
        double h = s.height / 4;
        return foundation::Rect{0, h * row, s.width, h};
    });
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleFont(graphics::Font("CircularStd-Book", 18));
    button->setTitleColor(graphics::Color::whiteColor());
    button->setTintColor(graphics::Color::whiteColor());
    return button;
}

}  // namespace

ManageCollectionViewCell::ManageCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    imageVw = makeCellOutlet<ui::ImageView>(*contentView(), [](foundation::Size s) {
        return foundation::Rect{0, 0, s.width, s.height - kTitleHeight};
    });
    imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageVw->setClipsToBounds(true);
    imageVw->setCornerRadius(15);
    imageVw->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.7));
    lblTitle = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        return foundation::Rect{0, s.height - kTitleHeight, s.width, kTitleHeight};
    });
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(graphics::Color::whiteColor());
    lblTitle->setFont(graphics::Font("CircularStd-Black", 12));
    viewImageSuper = makeCellOutlet<ui::View>(
        *contentView(), [](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height - kTitleHeight}; },
        /*hidden=*/true);
    viewImageSuper->setCornerRadius(20);
    viewImageSuper->setBorderWidth(2);
    viewImageSuper->setBorderColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0, 1));
    viewImageSuper->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.45));
    btnTrim = manageButton(*viewImageSuper, "Trim", 0);
    btnCrop = manageButton(*viewImageSuper, "Crop", 1);
    btnSpeed = manageButton(*viewImageSuper, "Speed", 2);
    btnDelete = manageButton(*viewImageSuper, "Delete", 3);
    contentView()->setNeedsLayout();
}

}  // namespace velta
