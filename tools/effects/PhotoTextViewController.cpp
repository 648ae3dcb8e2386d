// The text card: layout, loading, zooming the photo, the text and colour
// changes, and Save.

#include "tools/effects/PhotoTextViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "kit/BlendCanvasViewController.h"
#include "platform/foundation/Device.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tools/effects/EffectCanvas.h"
#include "tools/effects/EffectScreenParts.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "PhotoTextViewController", PhotoTextViewController);

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {
constexpr double kPhotoTextStripHeight = 70;
constexpr double kFieldHeight = 44;
}  // namespace

// Needs the controller to be owned by a shared_ptr already, so it cannot be called from a
// constructor.
std::shared_ptr<PhotoTextViewController> PhotoTextViewController::self() {
    return std::static_pointer_cast<PhotoTextViewController>(shared_from_this());
}

// A colour's index here is its item index in the strip. White comes first and is also the band's
// starting colour.
std::vector<Color> PhotoTextViewController::stripColors() {
    return {Color::whiteColor(),         Color::black(),
            Color::rgba(1.0 / 3, 1.0 / 3, 1.0 / 3), Color::rgba(0.5, 0.5, 0.5),
            Color::rgba(1, 0, 0),        Color::rgba(0, 1, 0),
            Color::rgba(0, 0, 1),        Color::rgba(0, 1, 1),
            Color::rgba(1, 1, 0),        Color::rgba(1, 0, 1),
            Color::rgba(1, 0.5, 0),      Color::rgba(0.5, 0, 0.5),
            Color::rgba(0.6, 0.4, 0.2),  Color::rgba(0.2, 0.6, 0.7),
            Color::rgba(0.1, 0.4, 1.0),  Color::rgba(0.2, 0.9, 0.2)};
}

double PhotoTextViewController::coveringZoom(Size scroll, Size photo) {
    // The negated tests also turn away NaN, which a plain <= 0 would let through to the division.
    if (!(photo.width > 0) || !(photo.height > 0)) return 1;
    // The larger of the two ratios leaves no gap on either axis: a 1024 x 768 photo in a 375 x 375
    // view gives max(0.366, 0.488) = 0.488, so it is shown 500 x 375 and overflows sideways only.
    const double zoom = std::max(scroll.width / photo.width, scroll.height / photo.height);
    return std::isfinite(zoom) && zoom > 0 ? zoom : 1;
}

Point PhotoTextViewController::centredOffset(Size content, Size scroll) {
    // Content of 500 x 375 in a 375 square starts at (62.5, 0). Content smaller than the view gets
    // 0, never a negative offset.
    return {std::max(0.0, (content.width - scroll.width) / 2), std::max(0.0, (content.height - scroll.height) / 2)};
}

// ---- Views

void PhotoTextViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::black());
    setView(root);
    const auto insets = foundation::Device::current().safeAreaInsets;
    // The buttons belong to this controller and keep their closures, so a strong pointer in them
    // would form a cycle and the screen would never be freed.
    std::weak_ptr<PhotoTextViewController> weak = self();
    btnBack = EffectScreenParts::titleButton("Back", {8, insets.top, 64, EffectScreenParts::kBarHeight}, [weak] {
        if (auto me = weak.lock()) me->backClicked();
    });
    btnSave = EffectScreenParts::titleButton(
        "Save", {screen.width - 72, insets.top, 64, EffectScreenParts::kBarHeight}, [weak] {
            if (auto me = weak.lock()) me->saveClicked();
        });
    const double top = insets.top + EffectScreenParts::kBarHeight;
    const double side = screen.width;
    // A square as wide as the screen. It clips, so a zoomed photo cannot spill over the text field
    // and the colours below.
    viewContent = std::make_shared<ui::View>(Rect{0, top, side, side});
    viewContent->setClipsToBounds(true);
    viewContent->setAccessibilityLabel("viewContent");
    scroll = std::make_shared<ui::ScrollView>(viewContent->bounds());
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    viewContent->addSubview(scroll);
    // The band: white, the text in heavy capitals across the middle.
    lbl = std::make_shared<MaskLabel>(Rect{20, side * 0.25, side - 40, side * 0.5});
    lbl->setBackgroundColor(Color::whiteColor());
    lbl->awakeFromNib();
    lbl->setFont(graphics::Font::boldSystemFont(64));
    lbl->setTextAlignment(graphics::TextAlignment::Center);
    lbl->setNumberOfLines(0);
    lbl->setAdjustsFontSizeToFitWidth(true);
    lbl->setMinimumScaleFactor(0.3);
    lbl->setAccessibilityLabel("lbl");
    // The label covers part of the canvas and gets a tap recogniser of its own in viewWillAppear,
    // so it has to accept touches.
    lbl->setUserInteractionEnabled(true);
    // Added after the scroll view so that it lies over the photo.
    viewContent->addSubview(lbl);
    root->addSubview(viewContent);

    tf = std::make_shared<ui::TextView>(Rect{10, top + side + 10, side - 20, kFieldHeight});
    tf->setBackgroundColor(Color::white(0.12));
    tf->setTextColor(Color::whiteColor());
    tf->setAccessibilityLabel("tf");
    root->addSubview(tf);
    // Not added to the root view: viewWillAppear hands it to the text view as the bar above the
    // keyboard.
    toolBar = std::make_shared<ui::Toolbar>(Rect{0, 0, screen.width, 44});
    toolBar->setItems({ui::BarButtonItem::flexibleSpace(), ui::BarButtonItem::withTitle("Done", [weak](ui::BarButtonItem&) {
                           if (auto me = weak.lock()) me->dismisKeyboard();
                       })});

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kColorCellSide, kColorCellSide});
    layout->setMinimumLineSpacing(10);
    layout->setSectionInset({0, 10, 0, 10});
    // The cells are centred in a 70-point strip, 15 points from its top. Measured from the
    // canvas's lower edge, the text field covers 10 to 54, the strip starts at 64 and the cells at
    // 79.
    cv = std::make_shared<ui::CollectionView>(
        Rect{0, top + side + 20 + kFieldHeight + (kPhotoTextStripHeight - kColorCellSide) / 2, screen.width, kColorCellSide},
        layout);
    cv->setBackgroundColor(Color::clear());
    root->addSubview(cv);
    root->addSubview(btnBack);
    root->addSubview(btnSave);
}

void PhotoTextViewController::viewDidLoad() {
    // Opened by name without a photo (the walk program), it shows a sample.
    if (!originalImage || !(originalImage->size().width > 0) || !(originalImage->size().height > 0))
        originalImage = BlendCanvasViewController::samplePhoto({1024, 768}, 1);
    cv->registerCellClass<ui::CollectionViewCell>("CELL");
    // Filled before reloadData, because the item count and the cells are both read from arrColor.
    arrColor = stripColors();
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self()));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
    cv->reloadData();
    tf->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self()));
    scroll->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
    setupView();
}

void PhotoTextViewController::setupView() {
    const Size photo = originalImage->size();
    // The image view has the photo's size in points, so a zoom of 1 is the photo at its natural
    // size and coveringZoom can compare the two sizes directly.
    imageView = std::make_shared<ui::ImageView>(Rect{0, 0, photo.width, photo.height});
    imageView->setImage(originalImage);
    // This has to stay the scroll view's first subview, since viewForZooming picks the zoomed view
    // by position.
    scroll->addSubview(imageView);
    scroll->setContentSize(photo);
}

// Each showing adds one more pair of tap recognisers; they all do the same.
void PhotoTextViewController::viewWillAppear(bool) {
    std::weak_ptr<PhotoTextViewController> weak = self();
    for (const ui::ViewPtr& target : {viewContent, ui::ViewPtr(lbl)})
        target->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto me = weak.lock()) me->lblTapped();
        }));
    arrangeScrollView();
    tf->setInputAccessoryView(toolBar);
}

// The keyboard comes up once the text view is in the window.
void PhotoTextViewController::viewDidAppear(bool) { tf->becomeFirstResponder(); }

// ---- Zooming

void PhotoTextViewController::arrangeScrollView() {
    // Does nothing until setupView has made the image view.
    if (!imageView || !originalImage) return;
    const double minimum = coveringZoom(scroll->bounds().size, originalImage->size());
    // A 100 x 50 photo in a 375 square needs 7.5 to cover it, more than the usual maximum of 3;
    // raising the maximum keeps it from falling below the minimum.
    scroll->setMaximumZoomScale(std::max(kMaximumZoom, minimum));
    scroll->setMinimumZoomScale(minimum);
    scroll->setZoomScale(minimum);
    // Comes last because it reads the content size, which has to be the one for the zoom just set.
    scroll->setContentOffset(centredOffset(scroll->contentSize(), scroll->bounds().size));
}

std::shared_ptr<ui::View> PhotoTextViewController::viewForZooming(ui::ScrollView& scrollView) {
    return scrollView.subviews().empty() ? nullptr : scrollView.subviews().front();
}

void PhotoTextViewController::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (!imageView) return;
    // Keeps the photo centred while the zoom changes, whether by a pinch or by arrangeScrollView.
    imageView->setCenter(scrollView.centredContentCenter());
}

// ---- Text and colour

void PhotoTextViewController::textViewDidChange(ui::TextView& view) { textChanged(view); }

// Typing and picking a colour both end here. The label copies the text view's text, so the text
// view is the one source of what the card says.
void PhotoTextViewController::textChanged(ui::TextView& sender) {
    lbl->setText(sender.text());
    lbl->setNeedsLayout();
    scroll->setNeedsLayout();
    arrangeScrollView();
}

// Shared by the recognisers on the canvas and on the label, so a tap on either brings the keyboard
// back after Done.
void PhotoTextViewController::lblTapped() { tf->becomeFirstResponder(); }

void PhotoTextViewController::dismisKeyboard() { tf->resignFirstResponder(); }

int PhotoTextViewController::numberOfItems(ui::CollectionView&, int) { return int(arrColor.size()); }

std::shared_ptr<ui::CollectionViewCell> PhotoTextViewController::cellForItem(ui::CollectionView& view,
                                                                               ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("CELL", path);
    // An index outside the palette gets the cell back uncoloured instead of reading past the
    // vector.
    if (!cell || path.item < 0 || size_t(path.item) >= arrColor.size()) return cell;
    cell->setBackgroundColor(arrColor[size_t(path.item)]);
    // Half of kColorCellSide, which makes the cell a circle; change the two together.
    cell->setCornerRadius(20);
    cell->setClipsToBounds(true);
    return cell;
}

void PhotoTextViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    if (path.item < 0 || size_t(path.item) >= arrColor.size()) return;
    // Emptied first and refilled by textChanged, so the label goes through a real change of text
    // with the new colour set. The typed text is kept in tf, which is not touched.
    lbl->setText("");
    lbl->setBackgroundColor(arrColor[size_t(path.item)]);
    textChanged(*tf);
}

// ---- Save, Back

graphics::ImagePtr PhotoTextViewController::captureView(const ui::View& view, const Rect& frame) {
    const EffectCanvasSize size = effectCanvasSize(frame.size, kCaptureScale);
    // A frame with no usable pixel size gives a null image rather than an empty snapshot.
    if (size.pixelWidth <= 0) return nullptr;
    return ui::snapshot(view, frame, size.scale);
}

void PhotoTextViewController::saveClicked() {
    AppDelegate::shared()->haptikFeedback();
    // The parent is rendered, not the label, so the photo behind the cut-out letters is in the
    // picture. The label's frame is in the parent's coordinates and so serves as the crop: on a
    // 375-wide screen it is 335 x 187.5 points at (20, 93.75).
    auto* parent = lbl->superview();
    if (!parent) return;
    EffectScreenParts::pushShare(*this, captureView(*parent, lbl->frame()));
}

void PhotoTextViewController::backClicked() {
    // Holds the controller until the method returns, since popping may release the navigation
    // stack's reference to it.
    auto me = self();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

}  // namespace velta
