/*
 * Shows stored collage layouts as sections of a collection view whose layout object also holds the
 * data. showCount fills layout->arrFrames and reloads; the data source methods then read section
 * and item counts from that same list, so positions and counts can't drift apart. loadView creates
 * the views and the layout, and viewDidLoad connects them and makes the first showCount call, so
 * it relies on loadView having run. The buttons change either the cell count or the direction, and
 * both paths end in a reload.
 */
#include "kit/FrameGridDemoViewController.h"

#include <algorithm>

#include "kit/TesselCollectionViewWaterfallCell.h"
#include "kit/TesselCollectionViewWaterfallFooter.h"
#include "kit/TesselCollectionViewWaterfallHeader.h"
#include "model/DBController.h"
#include "model/FrameString.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

// Registers the screen under this pair of names, through which it can be created without its class
// being named.
VELTA_REGISTER_SCREEN("Kit", "FrameGrid", FrameGridDemoViewController);

using foundation::Rect;

namespace {

std::shared_ptr<ui::Button> demoButton(const std::string& title, Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(graphics::Color::whiteColor());
    button->setBackgroundColor(graphics::Color::white(0.2));
    button->setCornerRadius(8);
    return button;
}

}  // namespace

std::vector<std::vector<std::string>> FrameGridDemoViewController::canvasLayouts(int count, double side) {
    std::vector<std::vector<std::string>> layouts;
    // The decks are looked up by the count written as text, "4" for 4. A count without decks gives
    // an empty result.
    for (const auto& cells : DBController::selectAllDecks(std::to_string(count))) {
        auto& strings = layouts.emplace_back();
        for (const auto& cell : cells) {
            auto rect = FrameString::parseCell(cell);
            // A cell that doesn't parse is kept as it stands rather than dropped, so each layout
            // keeps its number of cells and their order.
            strings.push_back(rect ? FrameString::cellString(FrameString::canvasRect(*rect, 0, {side, side})) : cell);
        }
    }
    return layouts;
}

void FrameGridDemoViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::rgba(0.12, 0.12, 0.14));
    // The 40 taken off is two outer margins and two gaps of 10. At a width of 400 each button is
    // 120 wide, at x = 10, 140 and 270, and the last ends at 390.
    const double third = (size.width - 40) / 3;
    btnFewer = demoButton("Fewer Cells", {10, 60, third, 44});
    btnDirection = demoButton("Horizontal", {20 + third, 60, third, 44});
    btnMore = demoButton("More Cells", {30 + 2 * third, 60, third, 44});
    lblCount = std::make_shared<ui::Label>(Rect{20, 112, size.width - 40, 28});
    lblCount->setTextColor(graphics::Color::whiteColor());
    lblCount->setTextAlignment(graphics::TextAlignment::Center);

    layout = std::make_shared<TesselCollectionViewWaterfallLayout>();
    layout->scale_ratio = 1;
    layout->isVertical = true;
    layout->isFullView = true;
    // Centres the canvas: a width of 400 leaves 40 on either side. The grid starts at 150 and its
    // height leaves 40 free at the bottom.
    const double left = (size.width - kCanvasSide) / 2;
    collectionView = std::make_shared<ui::CollectionView>(Rect{left, 150, kCanvasSide, size.height - 190}, layout);
    collectionView->setBackgroundColor(graphics::Color::black());
    // Must use the identifier that cellForItem dequeues with.
    collectionView->registerCellClass<TesselCollectionViewWaterfallCell>(kCellIdentifier);
    collectionView->registerSupplementaryView(TesselCollectionElementKindSectionHeader, "WaterfallHeader",
                                              [] { return std::make_shared<TesselCollectionViewWaterfallHeader>(); });
    collectionView->registerSupplementaryView(TesselCollectionElementKindSectionFooter, "WaterfallFooter",
                                              [] { return std::make_shared<TesselCollectionViewWaterfallFooter>(); });
    // The element type is spelled out because the outlets are pointers to different classes, from
    // which no common list type could be deduced.
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{btnFewer, btnDirection, btnMore, lblCount, collectionView})
        root->addSubview(v);
    setView(root);
}

void FrameGridDemoViewController::viewDidLoad() {
    setTitle("Frame Grid");
    // shared_from_this needs an owning shared_ptr, which doesn't exist yet in a constructor. The
    // button handlers capture the weak pointer because the controller owns the buttons, and a
    // strong capture would keep both alive forever.
    std::weak_ptr<FrameGridDemoViewController> weak =
        std::static_pointer_cast<FrameGridDemoViewController>(shared_from_this());
    collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(weak.lock()));
    btnFewer->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->showCount(self->cellCount - 1);
    });
    btnMore->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->showCount(self->cellCount + 1);
    });
    btnDirection->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->toggleDirection();
    });
    // Comes last, so the reload inside it already finds the data source set.
    showCount(cellCount);
}

void FrameGridDemoViewController::showCount(int count) {
    // Steps past either end stay put: from 9, "More Cells" asks for 10 and gets 9 again, so the
    // handlers need no limits of their own.
    cellCount = std::clamp(count, 1, 9);
    // Replaced before reloadData, since the section and item counts are read from this list.
    layout->arrFrames = canvasLayouts(cellCount, kCanvasSide);
    const size_t shown = layout->arrFrames.size();
    lblCount->setText(shown == 0 ? "No shipped layouts of " + std::to_string(cellCount) + " cells"
                                 : std::to_string(shown) + " layouts of " + std::to_string(cellCount) + " cells");
    collectionView->reloadData();
}

void FrameGridDemoViewController::toggleDirection() {
    layout->isVertical = !layout->isVertical;
    // The title names the direction the next tap switches to, not the current one.
    btnDirection->setTitle(layout->isVertical ? "Horizontal" : "Vertical");
    collectionView->reloadData();
}

int FrameGridDemoViewController::numberOfSections(ui::CollectionView&) { return int(layout->arrFrames.size()); }

int FrameGridDemoViewController::numberOfItems(ui::CollectionView&, int section) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (section < 0 || size_t(section) >= layout->arrFrames.size()) return 0;
    return int(layout->arrFrames[size_t(section)].size());
}

std::shared_ptr<ui::CollectionViewCell> FrameGridDemoViewController::cellForItem(ui::CollectionView& view,
                                                                                 ui::IndexPath path) {
    auto cell = view.dequeueReusableCell(kCellIdentifier, path);
    if (auto grid = std::dynamic_pointer_cast<TesselCollectionViewWaterfallCell>(cell)) {
        // Gives neighbouring cells different colours. Item 2 of section 1 yields (10 + 3) % 9 = 4,
        // so hue is about 0.44. As 5 and 9 share no factor, nine items in a row get nine different
        // shades.
        const double hue = double((path.item * 5 + path.section * 3) % 9) / 9.0;
        grid->imageView()->setBackgroundColor(
            graphics::Color::rgba(0.45 + 0.5 * hue, 0.9 - 0.5 * hue, 0.55 + 0.3 * (1 - hue)));
    }
    return cell;
}

}  // namespace velta
