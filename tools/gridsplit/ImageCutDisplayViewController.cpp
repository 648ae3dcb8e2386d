/*
 * Shows a set of finished tiles in a three-column collection under a mock profile header.
 * loadView() builds the views and registers the cell and header under the identifiers that the
 * dequeue calls use later; viewDidLoad() then connects the controller as data source and delegate
 * and reloads. From there the collection asks for counts, sizes and cells, all answered from
 * `array` and the collection's current width.
 */
#include "tools/gridsplit/ImageCutDisplayViewController.h"

#include "tools/gridsplit/GridSplitBar.h"
#include "platform/foundation/Device.h"
#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutAttributes.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "ImageCutDisplayViewController", ImageCutDisplayViewController);

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

using gridsplit::kBarHeight;
// Marks the image view inside a cell so that a recycled cell can be told from a new one.
constexpr int kPreviewTileTag = 31;

// The profile header over the tiles: a plain profile top with its caption.
std::shared_ptr<ui::CollectionReusableView> makeHeader() {
    auto header = std::make_shared<ui::CollectionReusableView>();
    header->setBackgroundColor(Color::white(0.96));
    auto avatar = std::make_shared<ui::View>();
    // A centred square of half the header's height: the x offset is half the width less half the
    // square's side, which is a quarter of the height.
    avatar->setFrameRule([](Size s) { return Rect{s.width / 2 - s.height / 4, s.height / 6, s.height / 2, s.height / 2}; });
    avatar->setBackgroundColor(Color::white(0.8));
    avatar->setCornerRadius(8);
    avatar->setClipsToBounds(true);
    header->addSubview(avatar);
    auto label = std::make_shared<ui::Label>();
    label->setFrameRule([](Size s) { return Rect{0, s.height - 30, s.width, 24}; });
    label->setText("Your profile grid");
    label->setTextAlignment(graphics::TextAlignment::Center);
    label->setTextColor(Color::white(0.3));
    header->addSubview(label);
    return header;
}

}  // namespace

double ImageCutDisplayViewController::cellSide(double collectionWidth) {
    // Two gaps are taken off before dividing, so a 375-point width gives cells of about 124.33 and
    // three of them leave 2 points over. The zero insets and zero minimum item spacing in
    // loadView() let the three fit in one row.
    return (collectionWidth - 2 * kLineSpacing) / 3;
}

void ImageCutDisplayViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::whiteColor());
    setView(root);
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setMinimumLineSpacing(kLineSpacing);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset({0, 0, 0, 0});
    // The collection starts under the bar, and its height gives up the same amount so that it ends
    // at the screen's bottom.
    cv = std::make_shared<ui::CollectionView>(Rect{0, top + kBarHeight, screen.width, screen.height - top - kBarHeight},
                                              layout);
    cv->setBackgroundColor(Color::whiteColor());
    cv->registerCellClass<ui::CollectionViewCell>("cell");
    cv->registerSupplementaryView(ui::elementKindSectionHeader, "cellHeader", makeHeader);
    root->addSubview(cv);
    // The controller owns the button and the button owns the closure, so a strong pointer here
    // would form a cycle and keep the screen alive.
    std::weak_ptr<ImageCutDisplayViewController> weak =
        std::static_pointer_cast<ImageCutDisplayViewController>(shared_from_this());
    btnClose = gridsplit::barButton("Close", {8, top, 64, kBarHeight}, [weak] {
        if (auto me = weak.lock()) me->dismiss();
    }, Color::black());
    root->addSubview(btnClose);
}

void ImageCutDisplayViewController::viewDidLoad() {
    // Layout runs before the reload because the size answers are computed from the collection's
    // bounds.
    view()->layoutIfNeeded();
    auto me = std::static_pointer_cast<ImageCutDisplayViewController>(shared_from_this());
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    cv->reloadData();
}

// Forwards to the base class's overload that takes a flag.
void ImageCutDisplayViewController::dismiss() { ui::ViewController::dismiss(true); }

std::shared_ptr<ui::CollectionViewCell> ImageCutDisplayViewController::cellForItem(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cell", path);
    // An item outside `array` gets its cell back without a picture being set, which keeps the
    // index below in range.
    if (!cell || path.item < 0 || size_t(path.item) >= array.size()) return cell;
    // Looking the view up by tag adds it once per cell; adding one on each call would stack image
    // views in recycled cells.
    auto imageVw = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kPreviewTileTag));
    if (!imageVw) {
        imageVw = std::make_shared<ui::ImageView>();
        imageVw->setTag(kPreviewTileTag);
        imageVw->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
        // A tile that is not exactly square is stretched to the cell, so no gap shows at its
        // sides.
        imageVw->setContentMode(ui::ContentMode::ScaleToFill);
        cell->contentView()->addSubview(imageVw);
    }
    imageVw->setImage(array[size_t(path.item)]);
    // Labels count from 1, so item 0 is "tile1".
    cell->setAccessibilityLabel("tile" + std::to_string(path.item + 1));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> ImageCutDisplayViewController::viewForSupplementaryElement(
    ui::CollectionView& view, const std::string& kind, ui::IndexPath path) {
    if (kind != ui::elementKindSectionHeader) return nullptr;
    return view.dequeueReusableSupplementaryView(kind, "cellHeader", path);
}

std::optional<Size> ImageCutDisplayViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                               ui::IndexPath) {
    const double side = cellSide(view.bounds().width());
    return Size{side, side};
}

std::optional<Size> ImageCutDisplayViewController::referenceSizeForHeader(ui::CollectionView& view,
                                                                          ui::CollectionViewLayout&, int) {
    const double width = view.bounds().width();
    // Keeps a fixed proportion at any width: 375 points wide gives about 323.4 high. Width is a
    // double and multiplied first, so no integer division takes place.
    return Size{width, width * 646 / 749};
}

}  // namespace velta
