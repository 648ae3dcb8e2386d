/*
 * Lists three example layouts, each a drawn picture above its name, under a short explanation.
 * loadView() builds the label, the collection and the Close button; viewDidLoad() fills `array`
 * before attaching the controller and reloading, so the first count is already right. Pictures are
 * not stored: both the size answer and the cell answer draw them from the layout table by row
 * number, which ties the order of `array` to the order of that table.
 */
#include "tools/gridsplit/ImageCutInstructionViewController.h"

#include "tools/gridsplit/GridSplitBar.h"
#include "platform/foundation/Device.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "tools/gridsplit/GridLayoutIcon.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "ImageCutInstructionViewController", ImageCutInstructionViewController);

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

// Tags by which a recycled cell's picture and name views are found again.
constexpr int kPictureTag = 41, kNameTag = 42;
using gridsplit::kBarHeight;
constexpr double kNameHeight = 40;

// The example's picture ("9Cut1" ... "9Cut3"): the plain layout of that
// many rows, drawn from the layout table.
graphics::ImagePtr examplePicture(const std::string&, size_t row) {
    const double scale = foundation::Device::current().scale;
    auto layouts = ImageCutObject::allLayouts();
    // The row indexes the whole layout table, whose first three entries are the uncovered 3 X 1, 3
    // X 2 and 3 X 3. A row past the table gives no picture.
    return row < layouts.size() ? gridLayoutIcon(*layouts[row], 300, scale) : nullptr;
}

}  // namespace

double ImageCutInstructionViewController::cellHeight(double width, Size picture) {
    // A missing or empty picture leaves only the name strip and avoids dividing by zero.
    if (!(picture.width > 0) || !(picture.height > 0)) return kNameHeight;
    // The picture's height at full width plus the name: a square picture in a 375-point cell gives
    // 375 + 40 = 415.
    return width / (picture.width / picture.height) + kNameHeight;
}

void ImageCutInstructionViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::black());
    setView(root);
    const double top = foundation::Device::current().safeAreaInsets.top;
    lbl = std::make_shared<ui::Label>(Rect{20, top + kBarHeight, screen.width - 40, 44});
    lbl->setText("Split one picture into tiles and post them one by one: your profile shows it whole.");
    lbl->setNumberOfLines(2);
    lbl->setTextColor(Color::whiteColor());
    root->addSubview(lbl);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setMinimumLineSpacing(16);
    layout->setSectionInset({0, 0, 20, 0});
    // The label above is 44 points high, so the 50 here leaves a gap of 6 under it.
    const double cvTop = top + kBarHeight + 50;
    cv = std::make_shared<ui::CollectionView>(Rect{0, cvTop, screen.width, screen.height - cvTop}, layout);
    cv->setBackgroundColor(Color::clear());
    cv->registerCellClass<ui::CollectionViewCell>("cell");
    root->addSubview(cv);
    // Held weakly because the controller owns the button that stores this closure.
    std::weak_ptr<ImageCutInstructionViewController> weak =
        std::static_pointer_cast<ImageCutInstructionViewController>(shared_from_this());
    btnClose = gridsplit::barButton("Close", {8, top, 64, kBarHeight}, [weak] {
        if (auto me = weak.lock()) me->dismissClicked();
    });
    root->addSubview(btnClose);
}

void ImageCutInstructionViewController::viewDidLoad() {
    // Entry order matters: entry i is drawn with layout i of the table, so inserting or reordering
    // here without the table would put a name under the wrong picture.
    array = {{{"name", "3X1"}, {"image", "9Cut1"}}, {{"name", "3X2"}, {"image", "9Cut2"}},
             {{"name", "3X3"}, {"image", "9Cut3"}}};
    auto me = std::static_pointer_cast<ImageCutInstructionViewController>(shared_from_this());
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    cv->reloadData();
}

void ImageCutInstructionViewController::dismissClicked() { dismiss(true); }

std::shared_ptr<ui::CollectionViewCell> ImageCutInstructionViewController::cellForItem(ui::CollectionView& view,
                                                                                      ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cell", path);
    // Guards the array access below; the cell goes back as it was dequeued.
    if (!cell || path.item < 0 || size_t(path.item) >= array.size()) return cell;
    auto imageVw = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kPictureTag));
    auto lblTitle = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kNameTag));
    // The two views are created together, so a cell holds both or neither.
    if (!imageVw || !lblTitle) {
        imageVw = std::make_shared<ui::ImageView>();
        imageVw->setTag(kPictureTag);
        // Leaves the bottom kNameHeight points to the name, the same amount cellHeight() adds, so
        // the picture area keeps the picture's proportions.
        imageVw->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height - kNameHeight}; });
        imageVw->setContentMode(ui::ContentMode::ScaleAspectFit);
        cell->contentView()->addSubview(imageVw);
        lblTitle = std::make_shared<ui::Label>();
        lblTitle->setTag(kNameTag);
        lblTitle->setFrameRule([](Size s) { return Rect{0, s.height - kNameHeight, s.width, kNameHeight}; });
        lblTitle->setTextAlignment(graphics::TextAlignment::Center);
        lblTitle->setTextColor(Color::whiteColor());
        cell->contentView()->addSubview(lblTitle);
    }
    // A non-const reference, since operator[] on a map can insert and does not work on a const
    // one.
    auto& entry = array[size_t(path.item)];
    // Content is set on each call, outside the creation branch, because a recycled cell still
    // carries another example's picture and name.
    imageVw->setImage(examplePicture(entry["image"], size_t(path.item)));
    lblTitle->setText(entry["name"]);
    cell->setCornerRadius(8);
    cell->setClipsToBounds(true);
    cell->setAccessibilityLabel(entry["name"]);
    return cell;
}

std::optional<Size> ImageCutInstructionViewController::sizeForItem(ui::CollectionView& view,
                                                                   ui::CollectionViewLayout&, ui::IndexPath path) {
    const double width = view.bounds().width();
    if (path.item < 0 || size_t(path.item) >= array.size()) return Size{width, kNameHeight};
    // Drawn here only to learn its size; cellForItem() draws it again for display.
    auto picture = examplePicture(array[size_t(path.item)]["image"], size_t(path.item));
    // Without a picture the empty size makes cellHeight() fall back to the name strip alone.
    return Size{width, cellHeight(width, picture ? picture->size() : Size{})};
}

}  // namespace velta
