// The drawing screen's views: top bar, drawing area, the panel with its
// strips, sliders and mode buttons, the brush-size preview, the magnifier
// and the instruction overlay; and the two strips' cells.

#include <algorithm>

#include "app/AppPictures.h"
#include "kit/BrushCollectionViewCell.h"
#include "kit/DrawingCanvasView.h"
#include "kit/DrawingScreenViews.h"
#include "kit/DrawingScrollView.h"
#include "kit/DrawingViewController.h"
#include "kit/InkleDrawingView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Window.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

// Builds the drawing screen's view tree in code and serves the cells of its colour and brush
// strips. loadView makes the root and content first, then the top bar, canvas, panel and overlays,
// storing each view in the controller's fields for the life-cycle code to set up. Frames come
// mostly from rules worked out from the parent's size, so the panel stays at the bottom on any
// screen height. Taps on a strip reach didSelectItem, which records the row before anything is
// redrawn, because the cells and the drawing settings both read the selection from there.
constexpr double kPanelHeight = 220;
constexpr double kStripHeight = 50;
constexpr double kStripItem = 40;
constexpr double kModeButtonSide = 44;
const char* const kDrawingViewsFont = "CircularStd-Book";

Color viewsDarkGrey() { return Color::white(0.2); }

// Makes an empty horizontal strip at the top of the panel. Both strips get the same frame and so
// lie on top of each other; chooseMode keeps one of them hidden.
std::shared_ptr<ui::CollectionView> makeStrip() {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kStripItem, kStripItem});
    layout->setMinimumLineSpacing(10);
    // The 5 point insets above and below plus a 40 point item fill the strip's height of 50
    // exactly, which leaves room for a single row.
    layout->setSectionInset({5, 12, 5, 12});
    auto strip = std::make_shared<ui::CollectionView>(Rect{}, layout);
    strip->setBackgroundColor(Color::clear());
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setFrameRule([](Size s) { return Rect{0, s.height - kPanelHeight, s.width, kStripHeight}; });
    return strip;
}

// A row of the brush options: a caption and its slider.
ui::ViewPtr captioned(const std::string& caption, const std::shared_ptr<ui::Slider>& slider, double y) {
    auto row = std::make_shared<ui::View>(Rect{0, y, 0, 32});
    row->setFrameRule([y](Size s) { return Rect{0, y, s.width, 32}; });
    auto label = std::make_shared<ui::Label>(Rect{0, 0, 70, 32});
    label->setText(caption);
    label->setTextColor(Color::whiteColor());
    label->setFont(graphics::Font(kDrawingViewsFont, 13));
    row->addSubview(label);
    // Starts 4 points after the 70 point caption and takes the rest of the row: a row 335 wide
    // leaves 261 for the slider.
    slider->setFrameRule([](Size s) { return Rect{74, 1, s.width - 74, 30}; });
    row->addSubview(slider);
    return row;
}

}  // namespace

// The order is fixed by what each step needs: the builders add to vwContent or view(), so both
// must be set first. Overlays come last so that they lie above the canvas and the panel.
void DrawingViewController::loadView() {
    auto screen = drawingviews::makeScreen();
    setView(screen.root);
    vwContent = screen.content;
    buildTopBar();

    baseImageView = std::make_shared<ui::ImageView>();
    drawingView = std::make_shared<DrawingCanvasView>();
    auto canvas = drawingviews::addCanvas(*vwContent, kPanelHeight, baseImageView, drawingView);
    sv = canvas.scroll;
    vwSub = canvas.content;

    buildPanel();
    buildOverlays();
}

void DrawingViewController::buildTopBar() {
    auto bar = drawingviews::addTopBar(*vwContent);
    btnBack = bar.back;
    lblTitle = bar.title;
    btnSave = bar.save;
}

// Makes a button in the content view that calls the given member function on a tap. Undo and redo
// use it too and then override its background.
ui::ButtonPtr DrawingViewController::makeModeButton(const std::string& title, void (DrawingViewController::*action)()) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->setTitleFont(graphics::Font(kDrawingViewsFont, 11));
    button->setTitleColor(Color::whiteColor());
    button->setBackgroundColor(Color::white(0.12));
    // The controller owns the button, so the callback holds it weakly to avoid a cycle.
    // shared_from_this needs the controller to be owned by a shared_ptr already, which rules out
    // building views in the constructor.
    std::weak_ptr<DrawingViewController> weak = std::static_pointer_cast<DrawingViewController>(shared_from_this());
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) ((*me).*action)();
    });
    vwContent->addSubview(button);
    return button;
}

std::shared_ptr<ui::Slider> DrawingViewController::makeSlider(double minimum, double maximum, double value) {
    auto s = std::make_shared<ui::Slider>();
    s->setMinimumValue(minimum);
    s->setMaximumValue(maximum);
    s->setValue(value);
    s->minimumTrackTintColor = Color::whiteColor();
    return s;
}

void DrawingViewController::buildPanel() {
    cv = makeStrip();
    cv->registerCellClass<ui::CollectionViewCell>(kCellIdentifier);
    vwContent->addSubview(cv);
    cvBrush = makeStrip();
    cvBrush->registerCellClass<BrushCollectionViewCell>(kCellIdentifier);
    vwContent->addSubview(cvBrush);

    // The size slider's range follows the picture's zoom (set once the
    // screen shows); the brush sliders' ranges keep the stamp scale
    // (size minimum + maximum - value) above 0.
    slider = makeSlider(1, 40, 14);
    stackSize = std::make_shared<ui::View>();
    // Starts 6 points below the 50 point strip. The height of 96 matches the three 32 point rows
    // of stackCustom, which takes the same place in brush mode.
    stackSize->setFrameRule([](Size s) { return Rect{20, s.height - kPanelHeight + 56, s.width - 40, 96}; });
    // Centred in the 96 point stack: 33 above, 30 for the slider, 33 below.
    slider->setFrameRule([](Size s) { return Rect{0, 33, s.width, 30}; });
    stackSize->addSubview(slider);
    vwContent->addSubview(stackSize);

    // With these limits the stamp scale stays between 0.5 and 4; the starting value of 2.5 gives
    // 0.5 + 4 - 2.5 = 2.
    sliderSize = makeSlider(0.5, 4, 2.5);
    sliderAlpha = makeSlider(0.1, 1, 1);
    sliderSpacing = makeSlider(0.05, 2, 0.25);
    stackCustom = std::make_shared<ui::View>();
    stackCustom->setFrameRule([](Size s) { return Rect{20, s.height - kPanelHeight + 56, s.width - 40, 96}; });
    stackCustom->addSubview(captioned("Size", sliderSize, 0));
    stackCustom->addSubview(captioned("Opacity", sliderAlpha, 32));
    stackCustom->addSubview(captioned("Spacing", sliderSpacing, 64));
    vwContent->addSubview(stackCustom);

    std::weak_ptr<DrawingViewController> weak = std::static_pointer_cast<DrawingViewController>(shared_from_this());
    // Only this slider passes on the touch phase, since widthChange shows and hides the preview by
    // it. The size and opacity callbacks drop their value because setBrushImage reads the sliders
    // itself.
    slider->onValueChange = [weak](double value, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->widthChange(value, phase);
    };
    sliderSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sizeChange();
    };
    sliderAlpha->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->alphaChange();
    };
    sliderSpacing->onValueChange = [weak](double value, ui::TouchPhase) {
        if (auto me = weak.lock()) me->spacingChange(value);
    };

    btnLine = makeModeButton("Line", &DrawingViewController::drawModeLineClick);
    btnGlow = makeModeButton("Glow", &DrawingViewController::drawModeGlowClick);
    btnErase = makeModeButton("Erase", &DrawingViewController::drawModeEraseClick);
    btnBrush = makeModeButton("Brush", &DrawingViewController::drawModeBrushClick);
    int i = 0;
    for (const auto& b : {btnLine, btnGlow, btnErase, btnBrush}) {
        // Each button is 44 wide with a gap of 12, so they start at x 16, 72, 128 and 184. x is
        // captured by value because the rule runs after the loop has moved on.
        const double x = 16 + i++ * (kModeButtonSide + 12);
        b->setFrameRule([x](Size s) { return Rect{x, s.height - 58, kModeButtonSide, kModeButtonSide}; });
    }
    undoButton = makeModeButton("Undo", &DrawingViewController::undo);
    reduButton = makeModeButton("Redo", &DrawingViewController::redo);
    // Undo and redo are placed from the right edge: undo ends 66 points from it, redo starts at 60
    // and ends at 10, which leaves 6 between them.
    undoButton->setFrameRule([](Size s) { return Rect{s.width - 116, s.height - 58, 50, kModeButtonSide}; });
    reduButton->setFrameRule([](Size s) { return Rect{s.width - 60, s.height - 58, 50, kModeButtonSide}; });
    for (const auto& b : {undoButton, reduButton}) {
        b->setBackgroundColor(Color::clear());
        // Fades the title while the button is disabled, which is how refreshUndoButtons shows that
        // there is no step to take.
        b->setTitleColor(Color::white(1, 0.35), ui::StateDisabled);
    }
}

void DrawingViewController::buildOverlays() {
    // The overlays go on the root view rather than vwContent, so they are placed in the full
    // screen's coordinates and not inside the safe area.
    auto preview = drawingviews::addSizePreview(*view());
    blurPointer = preview.blur;
    viewPointer = preview.dot;
    blurPointer->setCornerRadius(20);
    blurPointer->setClipsToBounds(true);

    imagMagnify = drawingviews::addMagnifier(*view());
    imagMagnify->setBorderWidth(1);
    imagMagnify->setBorderColor(Color::black());
    imagMagnify->setCornerRadius(4);
    imagMagnify->setClipsToBounds(true);

    std::weak_ptr<DrawingViewController> weak = std::static_pointer_cast<DrawingViewController>(shared_from_this());
    // Only made here, not shown: viewDidLoad adds the overlay to the view if it hasn't been
    // dismissed before.
    auto instruction = drawingviews::makeInstruction(
        view()->bounds(),
        "Draw with one finger.\nPinch with two fingers to zoom,\nmove with two fingers to look around.",
        [weak] {
            if (auto me = weak.lock()) me->dismissInstruction();
        });
    viewInstruction = instruction.overlay;
    lbl = instruction.label;
    btn = instruction.button;
}

// ---- Strips

int DrawingViewController::numberOfItems(ui::CollectionView& view, int) {
    // Any view other than the colour strip is taken to be the brush strip, here and in
    // cellForItem.
    return static_cast<int>(&view == cv.get() ? arrColor.size() : arrayBrushImages.size());
}

// Cells are reused, so each property that depends on the row is set on every call, including the
// values for an unselected row.
std::shared_ptr<ui::CollectionViewCell> DrawingViewController::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = view.dequeueReusableCell(kCellIdentifier, path);
    const size_t row = static_cast<size_t>(path.row());
    if (&view == cv.get()) {
        cell->setBackgroundColor(row < arrColor.size() ? arrColor[row] : Color::clear());
        cell->setCornerRadius(20);
        cell->setClipsToBounds(true);
        cell->setBorderWidth(1);
        cell->setBorderColor(Color::whiteColor());
        // A reused cell still carries the marker from its last row, and without this they would
        // pile up. The second test is there because a search by tag can return the view it started
        // from, which must not be removed.
        if (auto old = cell->contentView()->viewWithTag(kColorMarkerTag); old && old != cell->contentView())
            old->removeFromSuperview();
        // A cell not laid out yet has the strip's item size.
        const double w = cell->bounds().width() > 0 ? cell->bounds().width() : kStripItem;
        // A round dot 8 points inside the cell: a width of 40 gives a side of 24 and a radius of
        // 12.
        auto marker = std::make_shared<ui::View>(Rect{8, 8, w - 16, w - 16});
        marker->setTag(kColorMarkerTag);
        // No selection counts as row 0, the same rule as in chosenColor, so the marked cell
        // matches the colour in use.
        const int chosen = selectedIndex ? selectedIndex->row() : 0;
        marker->setBackgroundColor(path.row() == chosen ? viewsDarkGrey() : Color::clear());
        marker->setCornerRadius((w - 16) / 2);
        cell->contentView()->addSubview(marker);
        return cell;
    }
    if (auto brush = std::dynamic_pointer_cast<BrushCollectionViewCell>(cell)) {
        brush->viewBackground->setCornerRadius(20);
        brush->viewBackground->setClipsToBounds(true);
        brush->viewBackground->setBorderColor(Color::whiteColor());
        // The 0 is needed as much as the 2: it clears the border of a reused cell that last showed
        // the selected brush.
        brush->viewBackground->setBorderWidth(path.row() == selectedBrush.row() ? 2 : 0);
        // Loaded at the screen's scale for display, while setBrushImage loads the same picture at
        // scale 1 for the stamp.
        if (row < arrayBrushImages.size())
            brush->imageMain->setImage(AppPictures::named(arrayBrushImages[row], foundation::Device::current().scale));
    }
    return cell;
}

// Handles taps on both strips and is also called directly by drawModeBrushClick with the current
// brush.
void DrawingViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view == cvBrush.get()) {
        // Must come first: setBrushImage picks the picture by this row and the reload draws the
        // border by it.
        selectedBrush = path;
        setBrushImage();
        cvBrush->reloadData();
        return;
    }
    selectedIndex = path;
    cv->reloadData();
    // The glow colour stands in for the current pen mode: clear means line, anything else means
    // glow. Erasing doesn't touch it, so a colour picked with the eraser active switches back to
    // the last pen mode.
    if (drawingView->gloColor() == Color::clear()) {
        drawingView->setLineColor(chosenColor());
        // Goes through the full mode change and not just the colour, so that the tool, width,
        // alpha and highlighted button agree again after the eraser.
        drawModeLineClick();
    } else {
        drawingView->setGloColor(chosenColor());
        drawingView->setLineColor(Color::whiteColor());
        drawModeGlowClick();
    }
}

}  // namespace velta
