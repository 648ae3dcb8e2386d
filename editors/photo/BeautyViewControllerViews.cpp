// The retouch screen's views: title bar, canvas, tool strip, the five tool
// panels with their sliders, the brush-size cursor and the magnifier.

#include <algorithm>

#include "editors/photo/BeautyViewController.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr double kBarHeight = 44;
// Used for both the strip and the canvas above it, so a change here moves their common edge and
// leaves no gap.
constexpr double kStripHeight = 110;
// Holds two slider rows above the button row. The rows cover 12 to 44 and 52 to 84, and the
// buttons start at 150 - 48 = 102. A third row would reach from 92 to 124 and run into the
// buttons, so it needs a taller panel.
constexpr double kPanelHeight = 150;
constexpr double kSliderRowHeight = 40;
constexpr double kMagnifierSide = 110;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);
const char* const kBeautyViewsFont = "CircularStd-Book";

double bottomInset() { return foundation::Device::current().safeAreaInsets.bottom; }

}  // namespace

// The build order is also the stacking order, since later subviews lie on top: panels cover the
// strip when they slide up, and the cursor and magnifier lie over everything else. buildOverlays
// also reads the canvas frame, so it must come after buildCanvas.
void BeautyViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->setBackgroundColor(Color::black());
    setView(root);
    buildCanvas(*root);
    buildToolStrip(*root);
    buildPanels(*root);
    buildTitleBar(*root);
    buildOverlays(*root);
}

void BeautyViewController::buildTitleBar(ui::View& root) {
    const double top = foundation::Device::current().safeAreaInsets.top;
    const double width = root.bounds().width();
    btnBack = makeBarTitleButton("Back", {8, top, 64, kBarHeight});
    btnSave = makeBarTitleButton("Save", {width - 72, top, 64, kBarHeight});
    // Undo and Redo sit either side of the middle. At a width of 400, Undo covers 130 to 194 and
    // Redo 206 to 270, which leaves 12 points between them.
    btnUndo = makeBarTitleButton("Undo", {width / 2 - 70, top + 4, 64, kBarHeight - 8});
    btnRedo = makeBarTitleButton("Redo", {width / 2 + 6, top + 4, 64, kBarHeight - 8});
    auto me = self();
    // The screen owns the buttons and the buttons own their handlers, so a strong pointer in a
    // handler would form a cycle and keep the screen alive for good. The handler locks the weak
    // pointer for the length of the call and does nothing once the screen is gone.
    std::weak_ptr<BeautyViewController> weak = me;
    auto wire = [weak](const ui::ButtonPtr& button, void (BeautyViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto screen = weak.lock()) ((*screen).*action)();
        });
    };
    wire(btnBack, &BeautyViewController::backClicked);
    wire(btnSave, &BeautyViewController::saveClicked);
    wire(btnUndo, &BeautyViewController::undoClicked);
    wire(btnRedo, &BeautyViewController::redoClicked);
    for (const auto& b : {btnBack, btnSave, btnUndo, btnRedo}) root.addSubview(b);
}

// Creates only the scroll view. The photo, with vwSub, mainImageView and drawingView, is not part
// of this step, so those members must not be used here.
void BeautyViewController::buildCanvas(ui::View& root) {
    const double top = foundation::Device::current().safeAreaInsets.top + kBarHeight;
    const Rect bounds = root.bounds();
    // Fills the space between title bar and strip. On a screen 800 high with insets of 40 and 30,
    // top is 84 and the height 800 - 84 - 30 - 110 = 576, so the canvas ends at 660, where the
    // strip begins. The lower limit of 1 keeps the height positive on a very short screen.
    sv = std::make_shared<ui::ScrollView>(
        Rect{0, top, bounds.width(), std::max(1.0, bounds.height() - top - bottomInset() - kStripHeight)});
    sv->setClipsToBounds(true);
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);
    sv->setBackgroundColor(Color::white(0.06));
    root.addSubview(sv);
}

void BeautyViewController::buildToolStrip(ui::View& root) {
    const Rect bounds = root.bounds();
    // Stands above the bottom safe area, so the cells stay clear of the system's own gestures at
    // the screen edge.
    viewBottom = std::make_shared<ui::View>(
        Rect{0, bounds.height() - bottomInset() - kStripHeight, bounds.width(), kStripHeight});
    viewBottom->setBackgroundColor(kPanelColor);
    root.addSubview(viewBottom);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kCellWidth, kCellHeight});
    layout->setMinimumLineSpacing(10);
    layout->setSectionInset({0, 10, 0, 10});
    // Centred in the strip: (110 - 95) / 2 leaves 7.5 points above and below the cells. The view
    // is exactly one cell high, which gives a single row that scrolls sideways.
    collectionVw = std::make_shared<ui::CollectionView>(
        Rect{0, (kStripHeight - kCellHeight) / 2, bounds.width(), kCellHeight}, layout);
    collectionVw->setBackgroundColor(Color::clear());
    // The reuse name has to match the one used when cells are dequeued, and the class must be
    // registered before the first cell is requested.
    collectionVw->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewBottom->addSubview(collectionVw);
}

// Builds one tool panel with Cancel, caption and Done along its lower edge, and leaves the space
// above for addSlider. The two handlers come as member pointers, so the five panels share this
// code and differ only in name and actions.
ui::ViewPtr BeautyViewController::makePanel(ui::View& root, const std::string& name,
                                            void (BeautyViewController::*done)(),
                                            void (BeautyViewController::*cancel)()) {
    const Rect bounds = root.bounds();
    // Its top edge starts at the root's bottom edge, so the panel is out of sight until it is
    // moved up.
    auto panel = std::make_shared<ui::View>(Rect{0, bounds.height(), bounds.width(), kPanelHeight});
    panel->setBackgroundColor(kPanelColor);
    panel->setAccessibilityLabel(name);
    std::weak_ptr<BeautyViewController> weak = self();
    auto cancelButton = makeBarTitleButton("Cancel", {8, kPanelHeight - 48, 90, 40});
    auto doneButton = makeBarTitleButton("Done", {bounds.width() - 98, kPanelHeight - 48, 90, 40});
    for (const auto& [button, buttonAction] : {std::pair{cancelButton, cancel}, std::pair{doneButton, done}}) {
        // The action is copied into a capture of its own because C++17 does not let a lambda
        // capture a structured binding by name.
        button->addTarget(ui::TouchUpInside, [weak, action = buttonAction](ui::Control&, ui::ControlEvent) {
            if (auto screen = weak.lock()) ((*screen).*action)();
        });
        panel->addSubview(button);
    }
    // Fits between the buttons: Cancel ends at 98 and Done starts at width - 98, while the caption
    // runs from 100 to width - 100.
    auto label = std::make_shared<ui::Label>(Rect{100, kPanelHeight - 48, bounds.width() - 200, 40});
    label->setText(name);
    label->setTextColor(Color::whiteColor());
    label->setFont(graphics::Font(kBeautyViewsFont, 15));
    label->setTextAlignment(graphics::TextAlignment::Center);
    panel->addSubview(label);
    root.addSubview(panel);
    return panel;
}

// Adds a slider in the given row, counted from 0 at the top: row 1 starts at 12 + 1 * 40 = 52. The
// reference becomes the slider's default, the point from which sliderStringForValue measures the
// pop-up text.
std::shared_ptr<ui::ValueTrackingSlider> BeautyViewController::addSlider(const ui::ViewPtr& panel, int row,
                                                                         double minimum, double maximum,
                                                                         double value, double reference) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>(
        Rect{24, 12 + row * kSliderRowHeight, panel->bounds().width() - 48, 32});
    // The limits go in before the value, so the value is set against its real range and not
    // against the slider's initial one.
    slider->setMinimumValue(minimum);
    slider->setMaximumValue(maximum);
    slider->setValue(value);
    slider->setDefaultValue(reference);
    slider->minimumTrackTintColor = Color::whiteColor();
    // The screen answers for the pop-up text of every slider made here, so one
    // sliderStringForValue has to suit all their ranges.
    slider->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    panel->addSubview(slider);
    return slider;
}

void BeautyViewController::buildPanels(ui::View& root) {
    using B = BeautyViewController;
    // Captions differ from the strip's titles, so a title finds one view.
    viewSmooth = makePanel(root, "Smoothness", &B::doneSmoothClick, &B::cancelSmoothClick);
    viewAcne = makePanel(root, "Acne brush", &B::doneAcneClick, &B::cancelAcneClick);
    viewTeeth = makePanel(root, "Teeth whitening", &B::doneTeethClick, &B::cancelTeethClick);
    viewEye = makePanel(root, "Eye size", &B::doneEyeClick, &B::cancelEyeClick);
    viewMouth = makePanel(root, "Mouth size", &B::doneMouthClick, &B::cancelMouthClick);
    // Ranges the set-ups and the acne panel do not fix.
    sliderSmoothIntensity = addSlider(viewSmooth, 0, 0, 1, 0, 0);
    sliderAcneOpacity = addSlider(viewAcne, 0, 0.1, 1, 1, 0.1);
    // The range 1 to 4 merely fills in until the panel opens, when showAcneOption replaces it with
    // sizes taken from the photo.
    sliderAcneSize = addSlider(viewAcne, 1, 1, 4, 2, 1);
    sliderTeethOpacity = addSlider(viewTeeth, 0, 0.1, 0.3, 0.2, 0.1);
    sliderTeethSize = addSlider(viewTeeth, 1, 2, 8, 4, 2);
    // A range with 0 in the middle, so eyes and mouth can be changed in both directions and the
    // rest position means no change.
    sliderEyeIntensity = addSlider(viewEye, 0, -0.5, 0.5, 0, 0);
    sliderMouthIntensity = addSlider(viewMouth, 0, -0.5, 0.5, 0, 0);
    // Comes last because it dereferences all seven sliders.
    wireSliders();
}

// Connects the sliders to the tool methods in two ways. Most handlers need only the value, so
// plain drops the touch phase. The two brush-size handlers need the phase as well, to show the
// size cursor when a drag begins and fade it when the drag ends.
void BeautyViewController::wireSliders() {
    std::weak_ptr<BeautyViewController> weak = self();
    auto plain = [weak](const std::shared_ptr<ui::ValueTrackingSlider>& slider,
                        void (BeautyViewController::*action)(double)) {
        // The slider belongs to the screen, so the handler holds the screen weakly to avoid an
        // ownership cycle.
        slider->onValueChange = [weak, action](double value, ui::TouchPhase) {
            if (auto screen = weak.lock()) ((*screen).*action)(value);
        };
    };
    auto phased = [weak](const std::shared_ptr<ui::ValueTrackingSlider>& slider,
                         void (BeautyViewController::*action)(double, ui::TouchPhase)) {
        slider->onValueChange = [weak, action](double value, ui::TouchPhase phase) {
            if (auto screen = weak.lock()) ((*screen).*action)(value, phase);
        };
    };
    plain(sliderSmoothIntensity, &BeautyViewController::sliderSmoothIntenstyChanged);
    plain(sliderAcneOpacity, &BeautyViewController::sliderAcneOpacityChanged);
    phased(sliderAcneSize, &BeautyViewController::sliderAcneSizeChanged);
    plain(sliderTeethOpacity, &BeautyViewController::sliderTeethOpacityChanged);
    phased(sliderTeethSize, &BeautyViewController::sliderTeethSizeChanged);
    plain(sliderEyeIntensity, &BeautyViewController::sliderEyeSizeChanged);
    plain(sliderMouthIntensity, &BeautyViewController::sliderMouthSizeChanged);
}

void BeautyViewController::buildOverlays(ui::View& root) {
    // Starts with no size in the middle of the screen. brushSizeChanged gives it the brush's width
    // while a size slider moves.
    viewPointer = std::make_shared<ui::View>(Rect{root.bounds().midX(), root.bounds().midY(), 0, 0});
    viewPointer->setBackgroundColor(Color::white(1, 0.35));
    viewPointer->setBorderWidth(1);
    viewPointer->setBorderColor(Color::whiteColor());
    // Lets touches through to the views beneath. The magnifier does the same below, since it
    // covers a corner of the canvas where the user may want to draw.
    viewPointer->setUserInteractionEnabled(false);
    root.addSubview(viewPointer);
    // Sits 12 points inside the canvas's top left corner, so sv must exist already. It stays
    // hidden until a stroke begins.
    imagMagnify = std::make_shared<ui::ImageView>(Rect{12, sv->frame().minY() + 12, kMagnifierSide, kMagnifierSide});
    imagMagnify->setBackgroundColor(Color::black());
    imagMagnify->setUserInteractionEnabled(false);
    imagMagnify->setHidden(true);
    root.addSubview(imagMagnify);
}

}  // namespace velta
