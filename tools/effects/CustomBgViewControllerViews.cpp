// The pattern maker's views: title bar, canvas and its five designs, the
// tool bar, the three panels and their animations, and the strips' cells.

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "app/CustomBackgroundImageView.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/PanelSwap.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tools/effects/CustomBgViewController.h"
#include "tools/effects/EffectScreenParts.h"
#include "tools/effects/PatternStackView.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

// buildCanvas keeps this height free at the bottom and buildToolBar fills it, so both must go on
// using the same value or the canvas runs under the strip.
constexpr double kStripHeight = 110;
// The height makePanel gives a panel at first; buildPanels then gives viewRatio a height of its
// own, taken from its cells.
constexpr double kPanelHeight = 140;
// colorCell finds the swatch and the label of a reused cell by these tags, so they must differ
// from each other.
constexpr int kSwatchTag = 501, kNameTag = 502;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);
const char* const kCustomBgFont = "CircularStd-Book";

// Design 2: bricks, odd rows shifted half a brick; design 3: scattered sizes.
// Unit rectangles of the design view.
std::vector<Rect> brickCells() {
    // Five rows, each a fifth of the height. Even rows hold 4 bricks and odd rows 5, which makes
    // 22 cells.
    std::vector<Rect> out;
    for (int row = 0; row < 5; ++row) {
        // An odd row starts half a column to the left and needs a fifth brick to reach the right
        // edge. Its first brick runs from -0.095 to 0.095 and its last from 0.905 to 1.095, so
        // both stick out of the unit square and viewMain's clipping cuts them.
        const double shift = row % 2 ? -0.125 : 0;
        const int count = row % 2 ? 5 : 4;
        // A brick's slot is 0.25 by 0.2; the brick leaves 0.03 free on its left and right and 0.02
        // above and below, which makes the joints.
        for (int col = 0; col < count; ++col) out.push_back({shift + col * 0.25 + 0.03, row * 0.2 + 0.02, 0.19, 0.16});
    }
    return out;
}

// Takes the design's number counted from 1, not its index in viewDesignTypes; anything but 2 gives
// the scattered cells. The lists are built once and live as long as the program, so the returned
// reference stays valid.
const std::vector<Rect>& designCells(size_t design) {
    static const std::vector<Rect> bricks = brickCells();
    static const std::vector<Rect> scattered = {
        {0.05, 0.05, 0.3, 0.3},  {0.55, 0.1, 0.2, 0.2},   {0.35, 0.35, 0.3, 0.3},
        {0.75, 0.45, 0.2, 0.2},  {0.1, 0.6, 0.25, 0.25},  {0.6, 0.7, 0.3, 0.3},
        {0.4, 0.05, 0.12, 0.12}, {0.05, 0.4, 0.12, 0.12}, {0.4, 0.78, 0.15, 0.15},
    };
    return design == 2 ? bricks : scattered;
}

// A square grid of rows x rows pictures: a vertical stack of containers, each holding one
// horizontal stack, so 4 gives 16 pictures. All frames start empty; layoutCanvas sizes them. It
// relies on this nesting, with the column as the design's first subview and the row as each
// container's first.
ui::ViewPtr stackedDesign(size_t rows, bool rotatable) {
    auto design = std::make_shared<ui::View>();
    auto column = std::make_shared<PatternStackView>(Rect{}, PatternStackView::Axis::Vertical);
    design->addSubview(column);
    for (size_t r = 0; r < rows; ++r) {
        auto container = std::make_shared<ui::View>();
        auto row = std::make_shared<PatternStackView>(Rect{}, PatternStackView::Axis::Horizontal);
        row->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        container->addSubview(row);
        for (size_t c = 0; c < rows; ++c) {
            // Both kinds are handled as image views from here on; only the type created differs.
            std::shared_ptr<ui::ImageView> picture =
                rotatable ? std::make_shared<CustomBackgroundImageView>() : std::make_shared<ui::ImageView>();
            picture->setContentMode(ui::ContentMode::ScaleAspectFit);
            row->addSubview(picture);
        }
        column->addSubview(container);
    }
    return design;
}

// One picture for each cell, added in the order of designCells, because layoutCanvas pairs the
// pictures with the cells by index.
ui::ViewPtr scatteredDesign(size_t design) {
    auto view = std::make_shared<ui::View>();
    for (size_t i = 0; i < designCells(design).size(); ++i) {
        auto picture = std::make_shared<ui::ImageView>();
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        view->addSubview(picture);
    }
    return view;
}

}  // namespace

// The order of the calls is the stacking order: the panels are added after the tool bar and canvas
// and lie over them, and the title bar comes last, on top. Each builder places its parts from the
// root's bounds, so the root needs its size before the first call.
void CustomBgViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::black());
    setView(root);
    buildCanvas(*root);
    buildToolBar(*root);
    buildPanels(*root);
    buildTitleBar(*root);
}

void CustomBgViewController::buildTitleBar(ui::View& root) {
    const double top = foundation::Device::current().safeAreaInsets.top;
    // The screen holds the buttons in members, and the buttons hold these actions; a strong
    // reference here would keep the screen alive for good.
    std::weak_ptr<CustomBgViewController> weak = self();
    btnBack = EffectScreenParts::titleButton("Back", {8, top, 64, EffectScreenParts::kBarHeight}, [weak] {
        if (auto me = weak.lock()) me->back();
    });
    // 64 wide with 8 points left at the right edge: on a root 375 wide it runs from 303 to 367,
    // mirroring the Back button.
    btnSave = EffectScreenParts::titleButton(
        "Save", {root.bounds().width() - 72, top, 64, EffectScreenParts::kBarHeight}, [weak] {
            if (auto me = weak.lock()) me->saveClick();
        });
    root.addSubview(btnBack);
    root.addSubview(btnSave);
}

// The container takes what is left between title bar and tool strip, with 10 points of space
// around it. With a height of 812 and insets of 44 and 34, top is 98 and bottom 658, so it is 560
// high. viewContainer keeps this size; layoutCanvas changes only viewMain inside it.
void CustomBgViewController::buildCanvas(ui::View& root) {
    const auto insets = foundation::Device::current().safeAreaInsets;
    const double top = insets.top + EffectScreenParts::kBarHeight + 10;
    const double bottom = root.bounds().height() - insets.bottom - kStripHeight - 10;
    // On a very low screen bottom can lie above top; the height is then held at 1 instead of
    // turning negative.
    viewContainer = std::make_shared<ui::View>(Rect{10, top, root.bounds().width() - 20, std::max(1.0, bottom - top)});
    viewMain = std::make_shared<ui::View>(viewContainer->bounds());
    viewMain->setBackgroundColor(Color::whiteColor());
    // Needed for the brick design, whose shifted rows reach past both edges.
    viewMain->setClipsToBounds(true);
    viewMain->setAccessibilityLabel("viewMain");
    viewContainer->addSubview(viewMain);
    root.addSubview(viewContainer);
    // Comes last because the designs are added to viewMain.
    buildDesigns();
}

void CustomBgViewController::buildDesigns() {
    // The position fixes the design's number: index i is design i + 1. layoutCanvas treats indexes
    // 1 and 2 as the scattered designs and the others as stacks, so a change of order must be made
    // there too.
    viewDesignTypes = {stackedDesign(4, false), scatteredDesign(2), scatteredDesign(3), stackedDesign(3, true),
                       stackedDesign(5, false)};
    for (size_t i = 0; i < viewDesignTypes.size(); ++i) {
        viewDesignTypes[i]->setAccessibilityLabel("viewDesignType" + std::to_string(i + 1));
        // All five stay in the canvas and just the first is visible at the start.
        viewDesignTypes[i]->setHidden(i != 0);
        viewMain->addSubview(viewDesignTypes[i]);
    }
}

// The canvas at conViewMainRatio inside its container, and every design's
// pictures placed for that size.
void CustomBgViewController::layoutCanvas() {
    const Rect area = viewContainer->bounds();
    // Width divided by height. Zero, a negative number, infinity and NaN all fall back to a
    // square, which keeps the division below valid.
    const double ratio = std::isfinite(conViewMainRatio) && conViewMainRatio > 0 ? conViewMainRatio : 1;
    // Tries the full width first and falls back to the full height when that is too tall. In an
    // area of 355 x 560 a ratio of 1 gives 355 x 355; a ratio of 0.5 would need a height of 710,
    // so it becomes 280 x 560.
    double w = area.width(), h = w / ratio;
    if (h > area.height()) {
        h = area.height();
        w = h * ratio;
    }
    viewMain->setFrame({area.midX() - w / 2, area.midY() - h / 2, w, h});
    for (size_t i = 0; i < viewDesignTypes.size(); ++i) {
        const auto& design = viewDesignTypes[i];
        design->setFrame({0, 0, w, h});
        if (i == 1 || i == 2) {
            const auto& cells = designCells(i + 1);
            // Stops at the shorter of the two lists, so neither is read past its end.
            for (size_t k = 0; k < design->subviews().size() && k < cells.size(); ++k) {
                const Rect& u = cells[k];
                // The unit cell is stretched to the canvas, each axis by its own side. On a 400 x
                // 400 canvas the cell {0.55, 0.1, 0.2, 0.2} becomes an 80 x 80 picture centred at
                // 260, 80.
                design->subviews()[k]->setBounds({0, 0, u.width() * w, u.height() * h});
                design->subviews()[k]->setCenter({u.midX() * w, u.midY() * h});
            }
        } else if (!design->subviews().empty()) {
            auto column = design->subviews().front();
            column->setFrame({0, 0, w, h});
            // The layout is forced now because the loop below reads the containers' bounds;
            // without it the rows would take the sizes of an earlier layout.
            column->setNeedsLayout();
            column->layoutIfNeeded();
            for (const auto& container : column->subviews())
                if (!container->subviews().empty()) container->subviews().front()->setFrame(container->bounds());
        }
    }
}

void CustomBgViewController::buildToolBar(ui::View& root) {
    const Rect bounds = root.bounds();
    const double bottom = foundation::Device::current().safeAreaInsets.bottom;
    // The strip ends at the safe area's bottom inset, not at the screen's edge.
    viewBottom = std::make_shared<ui::View>(Rect{0, bounds.height() - bottom - kStripHeight, bounds.width(), kStripHeight});
    viewBottom->setBackgroundColor(kPanelColor);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kToolCellWidth, kToolCellHeight});
    layout->setMinimumLineSpacing(kLineSpacing);
    collectionVw = std::make_shared<ui::CollectionView>(
        Rect{0, (kStripHeight - kToolCellHeight) / 2, bounds.width(), kToolCellHeight}, layout);
    collectionVw->setBackgroundColor(Color::clear());
    // The name and the class must match toolCell, which asks for "cellTool" and casts the result
    // to this type.
    collectionVw->registerCellClass<EditItemsCollectionViewCell>("cellTool");
    viewBottom->addSubview(collectionVw);
    root.addSubview(viewBottom);
}

ui::ViewPtr CustomBgViewController::makePanel(ui::View& root, const std::string& name,
                                              void (CustomBgViewController::*done)()) {
    // Starts with its top on the root's bottom edge, so it is out of sight until showPanel moves
    // it.
    auto panel = std::make_shared<ui::View>(Rect{0, root.bounds().height(), root.bounds().width(), kPanelHeight});
    panel->setBackgroundColor(kPanelColor);
    panel->setAccessibilityLabel(name);
    std::weak_ptr<CustomBgViewController> weak = self();
    // `done` is the hide method of this very panel, called on the screen if it still exists. The
    // button is 36 high, which is why the panels' strips start at 38.
    panel->addSubview(EffectScreenParts::titleButton("Done", {root.bounds().width() - 72, 0, 64, 36}, [weak, done] {
        if (auto me = weak.lock()) ((*me).*done)();
    }));
    root.addSubview(panel);
    return panel;
}

void CustomBgViewController::buildPanels(ui::View& root) {
    const double width = root.bounds().width();
    // Builds a one-row strip below the Done button, as high as its cells. `tool` picks the cell
    // class, which has to be the one that toolCell's and ratioCell's cast or colorCell's plain
    // cell expects under that name.
    auto strip = [&](Size item, const char* cell, bool tool) {
        auto layout = std::make_shared<ui::FlowLayout>();
        layout->setScrollDirection(ui::ScrollDirection::Horizontal);
        layout->setItemSize(item);
        layout->setMinimumLineSpacing(kLineSpacing);
        layout->setSectionInset({0, 10, 0, 10});
        auto view = std::make_shared<ui::CollectionView>(Rect{0, 38, width, item.height}, layout);
        view->setBackgroundColor(Color::clear());
        if (tool) view->registerCellClass<EditItemsCollectionViewCell>(cell);
        else view->registerCellClass<ui::CollectionViewCell>(cell);
        return view;
    };
    viewBackground = makePanel(root, "viewBackground", &CustomBgViewController::hideBackground);
    collectionVwBackgrounds = strip({kColorCellWidth, kColorCellHeight}, "cellColor", false);
    viewBackground->addSubview(collectionVwBackgrounds);

    viewPattern = makePanel(root, "viewPattern", &CustomBgViewController::hidePattern);
    std::weak_ptr<CustomBgViewController> weak = self();
    // Five buttons leave six equal gaps, counting both edges. At a width of 375 a gap is (375 -
    // 280) / 6, about 15.8, and the second button starts at about 87.7.
    const double side = 56, gap = (width - 5 * side) / 6;
    for (int n = 1; n <= 5; ++n) {
        auto button = EffectScreenParts::titleButton("Design " + std::to_string(n),
                                                     {gap + (n - 1) * (side + gap), 50, side, side}, [weak, n] {
                                                         if (auto me = weak.lock()) me->patternChange(1000 + n);
                                                     });
        // The same number, 1001 to 1005, goes to patternChange, so a button can be found from the
        // value that method receives.
        button->setTag(1000 + n);
        button->setTitle(std::to_string(n));
        button->setBorderWidth(2);
        button->setBorderColor(Color::white(0.2));
        button->setCornerRadius(side / 2);
        viewPattern->addSubview(button);
    }

    viewRatio = makePanel(root, "viewRatio", &CustomBgViewController::hideRatio);
    collectionVwRatio = strip({kToolCellWidth, kToolCellHeight}, "cellRatio", true);
    // This panel is fitted to its taller or lower cells: 38 above them and 6 below. panelFrame
    // reads the height back from the bounds, so showing and hiding follow it.
    viewRatio->setBounds({0, 0, width, 38 + kToolCellHeight + 6});
    viewRatio->setFrame({0, root.bounds().height(), width, 38 + kToolCellHeight + 6});
    viewRatio->addSubview(collectionVwRatio);
}

// Shown: the panel's bottom on the safe area's; hidden: just below the screen.
Rect CustomBgViewController::panelFrame(const ui::View& panel, bool shown) {
    // Worked out from the screen and the panel's size alone, not from where the panel is now, so
    // the result is the same wherever an animation left it.
    const double screen = view()->bounds().height();
    const double bottom = foundation::Device::current().safeAreaInsets.bottom;
    const double height = panel.bounds().height();
    // With a screen height of 812, a bottom inset of 34 and a panel 140 high, y is 638 when shown
    // and 812 when hidden.
    return {0, shown ? screen - bottom - height : screen, panel.bounds().width(), height};
}

// Puts the panel straight at its final place and leaves the movement to swapPanelViews, with the
// tool bar going out and the panel coming in. The transform is reset first so that the frame is
// set on an untransformed view.
void CustomBgViewController::showPanel(const ui::ViewPtr& panel) {
    panel->setTransform(foundation::AffineTransform::identity());
    panel->setFrame(panelFrame(*panel, true));
    swapPanelViews(viewBottom, panel, kPanelAnimation);
}

// The reverse swap: the panel goes out and the tool bar comes in. The panel is parked below the
// screen in the callback, not here, because moving it now would take it away before the swap. The
// callback does nothing once the screen or the panel is gone.
void CustomBgViewController::hidePanel(const ui::ViewPtr& panel) {
    std::weak_ptr<CustomBgViewController> weak = self();
    std::weak_ptr<ui::View> weakPanel = panel;
    swapPanelViews(panel, viewBottom, kPanelAnimation, [weak, weakPanel] {
        auto me = weak.lock();
        auto hidden = weakPanel.lock();
        if (!me || !hidden) return;
        hidden->setTransform(foundation::AffineTransform::identity());
        hidden->setFrame(me->panelFrame(*hidden, false));
    });
}

// ---- Cells

std::shared_ptr<ui::CollectionViewCell> CustomBgViewController::toolCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellTool", path));
    // A path outside the list gives the dequeued cell back unfilled; a cell of another class has
    // become null in the cast.
    if (!cell || path.item < 0 || size_t(path.item) >= arrayEditFeatures.size()) return cell;
    const auto& item = arrayEditFeatures[size_t(path.item)];
    const std::string title = item->strEditFeatureTitle.value_or("");
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(graphics::Font(kCustomBgFont, 12));
    cell->lblTitle->setTextColor(Color::whiteColor());
    cell->lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    auto icon = AppPictures::named(item->strEditFeatureImage.value_or(""), foundation::Device::current().scale);
    // Template rendering lets the tint below colour the icon. Without an icon the image is set to
    // null, so a reused cell doesn't keep the one of its previous item.
    cell->imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::whiteColor());
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    cell->viewImageSuper->setBorderWidth(2);
    cell->viewImageSuper->setBorderColor(Color::white(0.2));
    cell->viewImageSuper->setCornerRadius(kToolCellWidth / 2);
    cell->setAccessibilityLabel(title);
    return cell;
}

// Item 0 is the colour picker and the palette follows from item 1. Cells are reused, so text,
// colours and pattern are set again on each call, while the subviews are made once.
std::shared_ptr<ui::CollectionViewCell> CustomBgViewController::colorCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cellColor", path);
    if (!cell) return cell;
    auto swatch = cell->contentView()->viewWithTag(kSwatchTag);
    auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kNameTag));
    // True for a cell that has not been through here yet. The swatch is a square inset by 5 in the
    // cell's upper part, and the label takes the height left below it.
    if (!swatch || !name) {
        swatch = std::make_shared<ui::View>(Rect{5, 5, kColorCellWidth - 10, kColorCellWidth - 10});
        swatch->setTag(kSwatchTag);
        swatch->setCornerRadius(5);
        cell->contentView()->addSubview(swatch);
        name = std::make_shared<ui::Label>(Rect{0, kColorCellWidth, kColorCellWidth, kColorCellHeight - kColorCellWidth});
        name->setTag(kNameTag);
        name->setFont(graphics::Font(kCustomBgFont, 10));
        name->setTextAlignment(graphics::TextAlignment::Center);
        cell->contentView()->addSubview(name);
    }
    const bool marked = path.item == indexPathSelectedBackground.item;
    cell->setCornerRadius(5);
    cell->setClipsToBounds(true);
    cell->setBackgroundColor(marked ? Color::black() : Color::whiteColor());
    name->setText("C" + std::to_string(path.item));
    name->setTextColor(marked ? Color::whiteColor() : Color::black());
    // Cleared before the choice below, or a cell that last showed item 0 would keep the picker's
    // picture over its colour.
    swatch->setBackgroundPattern(nullptr);
    if (path.item == 0) {
        swatch->setBackgroundColor(Color::clear());
        swatch->setBackgroundPattern(AppPictures::named("ColorPicker", foundation::Device::current().scale));
    } else if (size_t(path.item) <= palette.size()) {
        // Shifted by one for the picker: item 1 shows palette[0], and the last valid item equals
        // palette.size().
        swatch->setBackgroundColor(palette[size_t(path.item) - 1]);
    }
    cell->setAccessibilityLabel("C" + std::to_string(path.item));
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> CustomBgViewController::ratioCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellRatio", path));
    if (!cell || path.item < 0 || size_t(path.item) >= arrayRatio.size()) return cell;
    const PatternRatio& entry = arrayRatio[size_t(path.item)];
    cell->lblTitle->setText(entry.name);
    cell->lblTitle->setFont(graphics::Font(kCustomBgFont, 12));
    cell->lblTitle->setTextColor(Color::whiteColor());
    cell->lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    auto icon = AppPictures::named(entry.image, foundation::Device::current().scale);
    cell->imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::whiteColor());
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill can make the picture larger than its view, so the overflow is cut.
    cell->imageVw->setClipsToBounds(true);
    cell->viewImageSuper->setBackgroundColor(Color::rgba(25.0 / 255, 25.0 / 255, 25.0 / 255));
    cell->viewImageSuper->setBorderWidth(2);
    // The bright ring is chosen while the cell is filled, so after a change of selectedRatio the
    // old and the new cell must both be filled again to show it.
    cell->viewImageSuper->setBorderColor(size_t(path.item) == selectedRatio ? Color::whiteColor() : Color::white(0.2));
    cell->viewImageSuper->setCornerRadius(kToolCellWidth / 2);
    cell->setAccessibilityLabel(entry.name);
    return cell;
}

}  // namespace velta
