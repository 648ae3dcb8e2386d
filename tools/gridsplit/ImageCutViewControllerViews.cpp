// The grid split editor's views: the canvas (picture, colour grid, grid
// lines), the bottom menu, the Layout and fill-colour panels, and the
// cells of their lists.

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "tools/gridsplit/GridSplitBar.h"
#include "platform/foundation/Device.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tools/gridsplit/GridLayoutIcon.h"
#include "tools/gridsplit/ImageCutViewController.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

using gridsplit::barButton;
using gridsplit::kBarHeight;

// loadView subtracts this height to find where the canvas area ends, and buildBottom places the
// menu bar with it, so both places have to keep using the same value.
constexpr double kMenuHeight = 110;
constexpr double kLineSpacing = 12;
// The title label of a colour cell is found by this tag and the swatch by the next number, 72, so
// no other view in that cell may take either.
constexpr int kColourTitleTag = 71;

// One horizontal row of cells, with the gap between cells repeated at both ends. The caller still
// registers its cell class and adds the list to a panel.
std::shared_ptr<ui::CollectionView> strip(Rect frame, Size item) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize(item);
    layout->setMinimumLineSpacing(kLineSpacing);
    layout->setSectionInset({0, kLineSpacing, 0, kLineSpacing});
    auto view = std::make_shared<ui::CollectionView>(frame, layout);
    view->setBackgroundColor(Color::clear());
    view->setShowsHorizontalScrollIndicator(false);
    return view;
}

}  // namespace

// The order matters: canvasArea_ has to be known before buildCanvas uses it as viewMain's first
// frame, and panels_ gets its host before the panel builders call panels_.add.
void ImageCutViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::black());
    setView(root);
    const auto insets = foundation::Device::current().safeAreaInsets;
    std::weak_ptr<ImageCutViewController> weak = self();
    // Turns a member function into a button callback. The controller keeps the buttons and the
    // buttons keep the callbacks, so a strong pointer here would form a cycle and the screen would
    // stay alive; once the controller is gone, a tap does nothing.
    auto act = [weak](void (ImageCutViewController::*step)()) {
        return [weak, step] {
            if (auto me = weak.lock()) ((*me).*step)();
        };
    };
    btnBack = barButton("Back", {8, insets.top, 64, kBarHeight}, act(&ImageCutViewController::backClicked));
    btnDone = barButton("Done", {screen.width - 72, insets.top, 64, kBarHeight},
                        act(&ImageCutViewController::doneClicked));
    btnPreview = barButton("Preview", {screen.width / 2 - 80, insets.top, 76, kBarHeight},
                           act(&ImageCutViewController::previewClicked));
    btnInstruction = barButton("Help", {screen.width / 2 + 4, insets.top, 76, kBarHeight},
                               act(&ImageCutViewController::instructionClicked));
    const double top = insets.top + kBarHeight + 10;
    const double menuTop = screen.height - insets.bottom - kMenuHeight;
    // The canvas may use what lies between the bar and the menu, with 10 points free on each side.
    // On a screen too short for that, max keeps the height at 1 instead of letting it reach zero
    // or go negative.
    canvasArea_ = {10, top, screen.width - 20, std::max(1.0, menuTop - top - 10)};
    buildCanvas(*root);
    buildGuides();
    buildBottom(*root);
    panels_.setHost(root);
    buildLayoutPanel(*root);
    buildBackgroundPanel(*root);
    buildTextPanels();
    buildStickerPanel();
    // The bar buttons are added last, so they lie above the canvas and the panels wherever frames
    // overlap.
    for (const auto& button : {btnBack, btnDone, btnPreview, btnInstruction}) root->addSubview(button);
}

// The order of addSubview is the stacking order: picture, then the colour grid, then the grid
// lines. The three get no useful frame here; layoutCanvas sets them once the ratio is known.
void ImageCutViewController::buildCanvas(ui::View& root) {
    viewMain = std::make_shared<ui::View>(canvasArea_);
    // Without clipping, content reaching past the canvas would be drawn over the menu and the bar.
    viewMain->setClipsToBounds(true);
    viewMain->setBackgroundColor(Color::white(0.15));
    viewMain->setAccessibilityLabel("viewMain");
    root.addSubview(viewMain);
    scroll = std::make_shared<ui::ScrollView>(Rect{});
    scroll->setBounces(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setAccessibilityLabel("scroll");
    viewMain->addSubview(scroll);

    auto gridLayout = std::make_shared<ui::FlowLayout>();
    // Spacing and insets are zero so that three cells of a third of the width fill a row exactly;
    // any gap would push the third cell to the next row.
    gridLayout->setMinimumLineSpacing(0);
    gridLayout->setMinimumInteritemSpacing(0);
    gridLayout->setSectionInset({0, 0, 0, 0});
    collectionVwGrid = std::make_shared<ui::CollectionView>(Rect{}, gridLayout);
    collectionVwGrid->setBackgroundColor(Color::clear());
    collectionVwGrid->setScrollEnabled(false);
    collectionVwGrid->setUserInteractionEnabled(false);  // the picture under it keeps its gestures
    collectionVwGrid->registerCellClass<ui::CollectionViewCell>("cellGrid");
    viewMain->addSubview(collectionVwGrid);

    gridView = std::make_shared<GridView>();
    gridView->setUserInteractionEnabled(false);
    gridView->numberOfLine = 3;
    viewMain->addSubview(gridView);

    // The tap is taken by the canvas itself, as the colour grid and the grid lines above the
    // picture let touches through.
    std::weak_ptr<ImageCutViewController> weak = self();
    viewMain->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto me = weak.lock()) me->showBackground();
    }));
}

void ImageCutViewController::buildBottom(ui::View& root) {
    const Size screen = root.bounds().size;
    const auto insets = foundation::Device::current().safeAreaInsets;
    viewBottom = std::make_shared<ui::View>(Rect{0, screen.height - insets.bottom - kMenuHeight, screen.width, kMenuHeight});
    root.addSubview(viewBottom);
    // The strip is centred in the bar: (110 - 95) / 2 leaves 7.5 points above and below it.
    cvBottom = strip({0, (kMenuHeight - kMenuCellHeight) / 2, screen.width, kMenuCellHeight},
                     {kMenuCellWidth, kMenuCellHeight});
    cvBottom->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewBottom->addSubview(cvBottom);
}

void ImageCutViewController::buildLayoutPanel(ui::View& root) {
    const double width = root.bounds().width();
    viewLayout = std::make_shared<ui::View>(Rect{0, 0, width, kLayoutPanelHeight});
    viewLayout->setBackgroundColor(Color::black());
    root.addSubview(viewLayout);
    // The list takes y 4 to 99 and the Close button y 98 to 126 of the panel's 130 points, so
    // taller cells need a taller panel.
    collectionVwLayout = strip({0, 4, width, kMenuCellHeight}, {kMenuCellWidth, kMenuCellHeight});
    // The bottom menu uses the same identifier, but registration belongs to each list, so it has
    // to be repeated here for layoutCell.
    collectionVwLayout->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewLayout->addSubview(collectionVwLayout);
    std::weak_ptr<ImageCutViewController> weak = self();
    viewLayout->addSubview(barButton("Close", {width - 72, kLayoutPanelHeight - 32, 64, 28}, [weak] {
        if (auto me = weak.lock()) me->hideLayout();
    }));
    panels_.add(viewLayout, kLayoutPanelHeight);
}

void ImageCutViewController::buildBackgroundPanel(ui::View& root) {
    const double width = root.bounds().width();
    viewBackground = std::make_shared<ui::View>(Rect{0, 0, width, kBackgroundPanelHeight});
    viewBackground->setBackgroundColor(Color::black());
    root.addSubview(viewBackground);
    // The 50 by 70 cell matches the fixed frames in colourCell, where the swatch ends at y 46 and
    // the title fills y 50 to 70; change them together.
    collectionVwBackgrounds = strip({0, 10, width, 70}, {50, 70});
    collectionVwBackgrounds->registerCellClass<ui::CollectionViewCell>("cell");
    viewBackground->addSubview(collectionVwBackgrounds);
    sliderBackgroundOpaacity = std::make_shared<ui::ValueTrackingSlider>(Rect{20, 100, width - 40, 30});
    sliderBackgroundOpaacity->setAccessibilityLabel("sliderBackgroundOpaacity");
    std::weak_ptr<ImageCutViewController> weak = self();
    // The touch phase is ignored, so the opacity follows the finger during a drag and not just at
    // its end.
    sliderBackgroundOpaacity->onValueChange = [weak](double value, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderBackgroundOpacityChanged(value);
    };
    viewBackground->addSubview(sliderBackgroundOpaacity);
    viewBackground->addSubview(barButton("Close", {width - 72, kBackgroundPanelHeight - 44, 64, 28}, [weak] {
        if (auto me = weak.lock()) me->hideBackground();
    }));
    panels_.add(viewBackground, kBackgroundPanelHeight);
}

// The canvas at the layout's ratio, as large as its area allows, centred;
// the picture's scroll view, the colour grid and the grid lines cover it.
void ImageCutViewController::layoutCanvas() {
    // A ratio of zero or less falls back to a square, which also keeps the divisions below from
    // dividing by zero.
    const double ratio = conMainViewRatio > 0 ? conMainViewRatio : 1;
    // The full width is tried first, and the height sets the size only if the result is too tall.
    // In an area of 355 by 500, ratio 1 gives 355 by 355, while ratio 0.6 would need a height of
    // 591.7 and so becomes 300 by 500.
    double w = canvasArea_.width(), h = w / ratio;
    if (h > canvasArea_.height()) {
        h = canvasArea_.height();
        w = h * ratio;
    }
    // Whole points keep the snapshot's width a whole number of pixels.
    w = std::floor(w);
    // The height is taken again from the rounded width, so the two stay as near the ratio as whole
    // points allow.
    h = std::floor(w / ratio);
    viewMain->setFrame({std::round(canvasArea_.midX() - w / 2), std::round(canvasArea_.midY() - h / 2), w, h});
    const Rect bounds{0, 0, w, h};
    scroll->setFrame(bounds);
    collectionVwGrid->setFrame(bounds);
    // Cells are square, a third of the canvas width each: a width of 300 gives 100 by 100.
    if (auto flow = std::dynamic_pointer_cast<ui::FlowLayout>(collectionVwGrid->collectionViewLayout()))
        flow->setItemSize({w / 3, w / 3});
    gridView->setFrame(bounds);
    // Layout is forced now instead of at the next pass, so code that runs right after this call
    // meets the views at their new size.
    for (const auto& subview : viewMain->subviews()) subview->setNeedsLayout();
    viewMain->layoutIfNeeded();
}

// ---- Cells

std::shared_ptr<ui::CollectionViewCell> ImageCutViewController::menuCell(ui::CollectionView& view,
                                                                         ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    // A row outside the menu gets the reused cell as it is, and a cell of another class comes back
    // as null.
    if (!cell || path.item < 0 || size_t(path.item) >= array.size()) return cell;
    const auto& item = array[size_t(path.item)];
    cell->showTool(item->strEditFeatureTitle.value_or(""), item->strEditFeatureImage.value_or(""));
    cell->ringIcon(Color::white(0.2));
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> ImageCutViewController::layoutCell(ui::CollectionView& view,
                                                                           ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    if (!cell || path.item < 0 || size_t(path.item) >= arrayLayout.size()) return cell;
    const auto& layout = *arrayLayout[size_t(path.item)];
    // The icon is drawn from the layout itself: its rows, covered tiles filled.
    cell->lblTitle->setText(layout.title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell->lblTitle->setTextColor(Color::whiteColor());
    cell->lblSubTile->setHidden(true);
    cell->dotNew->setHidden(true);
    // The icon is 58 * 0.6 = 34.8 points wide and is drawn at the device's scale to stay sharp.
    cell->imageVw->setImage(gridLayoutIcon(layout, kMenuCellWidth * 0.6, foundation::Device::current().scale));
    // The ring is decided when the cell is made, so the list has to be reloaded after
    // selectedIndexLayout changes.
    cell->ringIcon(size_t(path.item) == selectedIndexLayout ? Color::whiteColor() : Color::white(0.2));
    // Several layouts share a title: the icon name tells them apart.
    cell->setAccessibilityLabel(layout.imageName);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> ImageCutViewController::colourCell(ui::CollectionView& view,
                                                                           ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cell", path);
    if (!cell) return cell;
    // Cells are reused, so the title and the swatch are looked up by tag and created just the
    // first time; their content is set again on each pass.
    auto title = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kColourTitleTag));
    if (!title) {
        title = std::make_shared<ui::Label>(Rect{0, 50, 50, 20});
        title->setTag(kColourTitleTag);
        title->setFont(graphics::Font("CircularStd-Book", 10));
        title->setTextAlignment(graphics::TextAlignment::Center);
        cell->contentView()->addSubview(title);
    }
    // The selection starts at item -1, which matches no cell, so nothing is highlighted until a
    // colour is chosen.
    const bool highlighted = path.item == indexPathSelectedBackground.item;
    const std::string name = "C" + std::to_string(path.item);
    title->setText(name);
    title->setTextColor(highlighted ? Color::whiteColor() : Color::black());
    cell->setBackgroundColor(highlighted ? Color::black() : Color::whiteColor());
    cell->setCornerRadius(5);
    cell->setClipsToBounds(true);
    cell->setAccessibilityLabel(name);
    auto swatch = cell->contentView()->viewWithTag(kColourTitleTag + 1);
    if (!swatch) {
        swatch = std::make_shared<ui::ImageView>(Rect{8, 6, 34, 40});
        swatch->setTag(kColourTitleTag + 1);
        swatch->setCornerRadius(4);
        swatch->setClipsToBounds(true);
        cell->contentView()->addSubview(swatch);
    }
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(swatch);
    // Item 0 opens the list with the picker's picture, which shifts the palette by one: item 3,
    // titled C3, shows arrayColors[2].
    if (path.item == 0) {
        if (picture) picture->setImage(AppPictures::named("ColorPicker", {34, 40}, foundation::Device::current().scale));
        swatch->setBackgroundColor(Color::white(0.8));
    } else {
        // A reused cell may still hold the picker's picture, which would cover the colour.
        if (picture) picture->setImage(nullptr);
        const size_t row = size_t(path.item - 1);
        swatch->setBackgroundColor(row < arrayColors.size() ? arrayColors[row] : Color::clear());
    }
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> ImageCutViewController::gridCell(ui::CollectionView& view,
                                                                         ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cellGrid", path);
    if (!cell) return cell;
    auto layout = selectedLayout();
    // Without a layout the tile stays clear. The colour is copied into the cell here, so a new
    // colour, opacity or layout shows only after the grid is reloaded.
    cell->setBackgroundColor(layout && layout->isFilled(path.item) ? selectedColor : Color::clear());
    return cell;
}

}  // namespace velta
