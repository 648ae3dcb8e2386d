// The cut-out creator: strip, free-hand lasso, shape masks, and the hand-off
// to the display step.

#include "tools/effects/StickerCreatorViewController.h"

#include <algorithm>

#include "app/InstructionViewController.h"
#include "kit/DrawingScrollView.h"
#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RotationGestureRecognizer.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tools/effects/EffectCanvas.h"
#include "tools/effects/EffectScreenParts.h"
#include "tools/effects/StickerCreatorOpening.h"
#include "tools/effects/StickerCropCell.h"
#include "tools/effects/StickerDisplayViewController.h"
#include "tools/effects/StickerShapeCrop.h"

namespace velta {

// Registers the screen under the pair of names that StickerCreatorOpening::makeCreator asks
// ScreenFactory for; a change to either name has to be made in both places.
VELTA_REGISTER_SCREEN("Image", "StickerCreatorViewController", StickerCreatorViewController);

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr double kBarHeight = 44;
constexpr double kCreatorStripHeight = 90;
constexpr double kMagnifierSide = 100;

}  // namespace

StickerCreatorViewController::StickerCreatorViewController() = default;
StickerCreatorViewController::~StickerCreatorViewController() = default;

// The controller must already be owned by a shared_ptr, so this cannot be called from the
// constructor.
std::shared_ptr<StickerCreatorViewController> StickerCreatorViewController::self() {
    return std::static_pointer_cast<StickerCreatorViewController>(shared_from_this());
}

// The second argument is ignored. The picture passes through uprightEffectInput before it is
// stored, so the canvas and the crop both start from the converted image.
void StickerCreatorViewController::setOriginalImage(const graphics::ImagePtr& image, bool) {
    originalImage = uprightEffectInput(image);
}

bool StickerCreatorViewController::startWithPickedPhoto(ui::ViewController& presenter, ui::NavigationController* navigation,
                                                        std::shared_ptr<StickerCreatorDelegate> receiver) {
    return StickerCreatorOpening::start(presenter, navigation, std::move(receiver), self());
}

// ---- Layout

void StickerCreatorViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    const auto insets = foundation::Device::current().safeAreaInsets;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::black());
    setView(root);

    const double top = insets.top + kBarHeight;
    const double stripTop = screen.height - insets.bottom - kCreatorStripHeight;
    // The work area is what remains between the bar and the strip. On a 390 x 844 screen with
    // insets 47 and 34, top is 91 and stripTop is 844 - 34 - 90 = 720, so it is 629 high. The
    // floor of 1 keeps the height positive on very short screens.
    const Rect work{0, top, screen.width, std::max(1.0, stripTop - top)};
    viewFreeHandCrop = std::make_shared<ui::View>(work);
    viewFreeHandCrop->setClipsToBounds(true);
    viewFreeHandCrop->setAccessibilityValue("viewFreeHandCrop");
    sv = std::make_shared<DrawingScrollView>(Rect{{0, 0}, work.size});
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);
    viewFreeHandCrop->addSubview(sv);
    // Has the same frame as the free-hand view. The two lie on top of each other and manageView
    // hides one of them.
    viewShapeCrop = std::make_shared<ui::View>(work);
    viewShapeCrop->setClipsToBounds(true);
    viewShapeCrop->setAccessibilityValue("viewShapeCrop");
    root->addSubview(viewFreeHandCrop);
    root->addSubview(viewShapeCrop);

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kCellSide, kCellSide});
    layout->setMinimumLineSpacing(12);
    layout->setSectionInset({0, 12, 0, 12});
    cv = std::make_shared<ui::CollectionView>(Rect{0, stripTop + (kCreatorStripHeight - kCellSide) / 2, screen.width,
                                                   kCellSide},
                                              layout);
    cv->setBackgroundColor(Color::clear());
    cv->registerCellClass<StickerCropCell>("cellCrop");
    root->addSubview(cv);

    btnBack = makeBarTitleButton("Back", {8, insets.top, 64, kBarHeight});
    btnSave = makeBarTitleButton("Save", {screen.width - 72, insets.top, 64, kBarHeight});
    root->addSubview(btnBack);
    root->addSubview(btnSave);

    // Added last, so the magnifier lies above the work area it covers.
    imagMagnify = std::make_shared<ui::ImageView>(Rect{12, top + 12, kMagnifierSide, kMagnifierSide});
    imagMagnify->setHidden(true);
    imagMagnify->setAccessibilityValue("imagMagnify");
    root->addSubview(imagMagnify);
}

void StickerCreatorViewController::viewDidLoad() {
    originalImage = uprightEffectInput(originalImage);
    std::weak_ptr<StickerCreatorViewController> weak = self();
    // Runs on a later turn of the main loop, after viewDidLoad has returned. Until then array is
    // empty, which the strip and manageView both allow for. The weak capture drops the call if the
    // screen has gone meanwhile.
    foundation::RunLoop::main().async([weak] {
        if (auto me = weak.lock()) me->fillArray();
    });
    // Index 0 is the free-hand lasso; higher indexes select shapes from array.
    selectedIndex = 0;
    view()->layoutIfNeeded();
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->backClick();
    });
    btnSave->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->saveClicked();
    });
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self()));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
    sv->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));

    // The lasso view is built first because manageView asks it whether Save may be enabled.
    setupFreehadCropView();
    manageView();

    imagMagnify->setBorderColor(Color::black());
    imagMagnify->setBorderWidth(1);
    imagMagnify->setCornerRadius(4);
    imagMagnify->setClipsToBounds(true);
}

// The one-time hint, once the screen is on show.
void StickerCreatorViewController::viewDidAppear(bool) {
    if (!foundation::UserDefaults::standard().boolForKey(kInstructionFlag))
        InstructionViewController::presentIfNeeded("Image", "StickerCreatorInstructionViewController", *this);
}

void StickerCreatorViewController::viewDidLayoutSubviews() {
    // Shows the picture if a shape is selected but the scroll view has no zoom view yet. Once
    // there is one, later layout passes skip this, so they do not throw away the user's zoom and
    // position.
    if (selectedIndex > 0 && imageScrollView && !imageScrollView->zoomView()) displayImage();
}

// ---- Strip

void StickerCreatorViewController::fillArray() {
    // The shapes are computed for the work area's current size, so their mask rectangles and paths
    // are in viewShapeCrop's coordinates.
    array = StickerCropPath::fillArray(viewShapeCrop->bounds().size);
    cv->reloadData();
}

int StickerCreatorViewController::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(array.size()); }

std::shared_ptr<ui::CollectionViewCell> StickerCreatorViewController::cellForItem(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    auto cell = std::static_pointer_cast<StickerCropCell>(view.dequeueReusableCell("cellCrop", path));
    const auto index = static_cast<size_t>(path.item);
    // The bounds test keeps a request for an item that array does not hold from reading past its
    // end; such a cell is returned without being filled.
    if (path.item >= 0 && index < array.size()) cell->show(array[index].imageName, index == selectedIndex);
    return cell;
}

// Reloading the strip redraws the old and the new selection together. Tapping the selected shape
// again also passes through manageView, which rebuilds the shape view and so returns the picture
// to its starting zoom.
void StickerCreatorViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item < 0 || static_cast<size_t>(path.item) >= array.size()) return;
    selectedIndex = static_cast<size_t>(path.item);
    view.reloadData();
    manageView();
}

void StickerCreatorViewController::manageView() {
    // An index beyond array counts as free hand too, which covers the time before fillArray has
    // run.
    const bool freeHand = selectedIndex == 0 || selectedIndex >= array.size();
    if (!freeHand) {
        btnSave->setEnabled(true);
        setupShapeCropView();
    } else {
        // Shape mode can save at once, but here the button depends on whether the lasso drawn so
        // far encloses a cut-out.
        btnSave->setEnabled(freeHandSaveEnabled());
    }
    viewShapeCrop->setHidden(freeHand);
    viewFreeHandCrop->setHidden(!freeHand);
}

// ---- Free hand

bool StickerCreatorViewController::freeHandSaveEnabled() const {
    return freeHandView && freeHandView->enclosesCutOut();
}

double StickerCreatorViewController::freeHandScale() const {
    if (!originalImage) return 1;
    // The scale at which saveClicked has the lasso cut-out rendered, derived from the picture's
    // size and the device's scale.
    return effectCanvasSize(originalImage->size(), foundation::Device::current().scale).scale;
}

void StickerCreatorViewController::setupFreehadCropView() {
    // Iterates over a copy, since removeFromSuperview changes the list being walked.
    for (const auto& subview : std::vector<ui::ViewPtr>(sv->subviews())) subview->removeFromSuperview();
    // Without a picture sv stays empty. The zoom, centring and magnifier methods therefore test
    // for subviews before taking the first one.
    if (!originalImage) return;
    const Size size = originalImage->size();
    // The image view, the lasso view and their container share one frame of the picture's size, so
    // a lasso point has the same coordinates in the picture. Zooming scales the container and
    // keeps them aligned.
    const Rect frame{0, 0, size.width, size.height};
    croppingImageView = std::make_shared<ui::ImageView>(frame);
    croppingImageView->setImage(originalImage);
    freeHandView = std::make_shared<ui::FreeHandCropView>(frame);
    freeHandView->setDelegate(std::static_pointer_cast<ui::FreeHandCropViewDelegate>(self()));
    freeHandView->setLineColor(Color::black());
    freeHandView->setLineWidth(kLineWidth);
    auto container = std::make_shared<ui::View>(frame);
    container->addSubview(croppingImageView);
    container->addSubview(freeHandView);
    sv->addSubview(container);

    // Leaves a single finger free for drawing the lasso.
    sv->setPanRequiresTwoFingers(true);
    sv->setContentSize(size);
    const double minimum = ui::ImageScrollView::minimumZoomFor(sv->bounds().size, size, false);
    if (minimum > 0) {
        // The maximum is never below the minimum: a picture so small that fitting needs more than
        // kMaximumZoom raises the upper limit too. Both limits are set before the zoom itself.
        sv->setMaximumZoomScale(std::max(kMaximumZoom, minimum));
        sv->setMinimumZoomScale(minimum);
        sv->setZoomScale(minimum);
    }
    // Called directly so the container is also centred when the minimum was not positive and no
    // zoom was set.
    centreFreeHandContainer();
    btnSave->setEnabled(freeHandSaveEnabled());
}

void StickerCreatorViewController::centreFreeHandContainer() {
    if (sv->subviews().empty()) return;
    const auto& container = sv->subviews().front();
    const Size content = sv->contentSize();
    const Rect b = sv->bounds();
    // Content smaller than the view gets half the spare room on each side. Content of 300 x 200 in
    // 390 x 629 gives x = 45 and y = 214.5, so the centre is (195, 314.5). On an axis where the
    // content is larger the margin is 0 and it starts at the origin.
    const double x = content.width < b.width() ? (b.width() - content.width) / 2 : 0;
    const double y = content.height < b.height() ? (b.height() - content.height) / 2 : 0;
    container->setCenter({x + content.width / 2, y + content.height / 2});
}

// Returns the container holding picture and lasso, the same first subview that
// centreFreeHandContainer moves, so anything added to sv has to come after it.
std::shared_ptr<ui::View> StickerCreatorViewController::viewForZooming(ui::ScrollView& scrollView) {
    if (&scrollView != sv.get() || scrollView.subviews().empty()) return nullptr;
    return scrollView.subviews().front();
}

void StickerCreatorViewController::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (&scrollView == sv.get()) centreFreeHandContainer();
}

void StickerCreatorViewController::showMagnifier(Point point) {
    if (sv->subviews().empty()) return;
    const auto& container = sv->subviews().front();
    // Converted to the container because that is the view being photographed; the snapshot
    // therefore shows the lasso line together with the picture. The square is kMagnifierReach wide
    // with the finger at its middle, and the image view displays it on a side of 100.
    const Point p = freeHandView->convertPointTo(point, container.get());
    const double half = kMagnifierReach / 2;
    imagMagnify->setHidden(false);
    imagMagnify->setImage(ui::snapshot(*container, {p.x - half, p.y - half, kMagnifierReach, kMagnifierReach}, 1));
}

void StickerCreatorViewController::freeHandCropViewDidBegin(ui::FreeHandCropView&, Point point) {
    showMagnifier(point);
}

void StickerCreatorViewController::freeHandCropViewDidMove(ui::FreeHandCropView&, Point point) {
    showMagnifier(point);
}

void StickerCreatorViewController::freeHandCropViewDidEnd(ui::FreeHandCropView&, Point) {
    imagMagnify->setHidden(true);
    // The lasso may have just become a closed area, or stopped being one, so Save is judged again
    // at the end of a stroke.
    btnSave->setEnabled(freeHandSaveEnabled());
}

// ---- Shape

void StickerCreatorViewController::setupShapeCropView() {
    for (const auto& subview : std::vector<ui::ViewPtr>(viewShapeCrop->subviews())) subview->removeFromSuperview();
    // The recognisers sit on viewShapeCrop, which outlives a rebuild. Left in place, they would
    // pile up and one double tap would be handled several times.
    for (const auto& recognizer : std::vector(viewShapeCrop->gestureRecognizers()))
        viewShapeCrop->removeGestureRecognizer(recognizer.get());
    imageScrollView = std::make_shared<ui::ImageScrollView>();
    // The picture may show beyond the shape's rectangle, under the veil; viewShapeCrop does the
    // clipping at the edge of the work area.
    imageScrollView->setClipsToBounds(false);
    imageScrollView->setAspectFill(avoidEmptySpaceAroundImage);
    imageScrollView->setBounces(false);
    imageScrollView->setAlwaysBounceHorizontal(false);
    imageScrollView->setAlwaysBounceVertical(false);
    imageScrollView->setAccessibilityValue("imageScrollView");
    overlayView = std::make_shared<ui::TouchForwardingView>();
    // The overlay covers the scroll view, so it is given that view as the receiver of its touches;
    // otherwise the picture under the veil could not be moved or zoomed.
    overlayView->setReceiver(imageScrollView);
    maskLayer = std::make_shared<MaskVeilView>();
    overlayView->addSubview(maskLayer);

    std::weak_ptr<StickerCreatorViewController> weak = self();
    doubleTapRecognizer = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto me = weak.lock()) me->handleDoubleTap();
    });
    doubleTapRecognizer->setNumberOfTapsRequired(2);
    doubleTapRecognizer->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
    rotationRecognizer = std::make_shared<ui::RotationGestureRecognizer>([](ui::GestureRecognizer&) {});
    rotationRecognizer->setEnabled(rotationEnabled);
    rotationRecognizer->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
    viewShapeCrop->addSubview(imageScrollView);
    viewShapeCrop->addSubview(overlayView);
    viewShapeCrop->addGestureRecognizer(doubleTapRecognizer);
    viewShapeCrop->addGestureRecognizer(rotationRecognizer);

    // The order counts: the mask rectangle becomes the scroll view's frame, the veil needs its
    // frame before its path, and displayImage comes last because its zoom limits depend on the
    // scroll view's bounds.
    updateMaskRect();
    layoutImageScrollView();
    layoutOverlayView();
    // Cleared because updateMaskPath leaves the field alone for a shape without a path, and
    // cropImage would then cut with the previous shape's mask.
    maskPath = {};
    updateMaskPath();
    displayImage();
}

bool StickerCreatorViewController::shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) {
    return true;
}

void StickerCreatorViewController::updateMaskRect() {
    if (selectedIndex < array.size()) maskRect = array[selectedIndex].maskRect;
}

void StickerCreatorViewController::layoutImageScrollView() {
    if (imageScrollView) imageScrollView->setFrame(maskRect);
}

void StickerCreatorViewController::layoutOverlayView() {
    if (!overlayView) return;
    const Rect b = viewShapeCrop->bounds();
    overlayView->setFrame({0, 0, 2 * b.width(), 2 * b.height()});
    // The veil starts at the same origin as viewShapeCrop, so mask paths computed for the work
    // area need no shift.
    maskLayer->setFrame(overlayView->bounds());
}

void StickerCreatorViewController::updateMaskPath() {
    if (selectedIndex < array.size() && array[selectedIndex].maskPath) setMaskPath(*array[selectedIndex].maskPath);
}

void StickerCreatorViewController::setMaskPath(const graphics::Path& path) {
    // An unchanged path is skipped unless the veil has none yet, as is the case for a newly made
    // one.
    if (path == maskPath && !maskLayer->path().isEmpty()) return;
    maskPath = path;
    maskLayer->setMaskPath(path);
}

void StickerCreatorViewController::displayImage() {
    if (!imageScrollView || !originalImage) return;
    imageScrollView->displayImage(originalImage);
    // A new picture starts at minimum zoom and centred, without animation.
    reset(false);
}

// Each step relies on the one before: the frame decides the zoom limits, the limits give the
// minimum zoom, and the content size at that zoom decides the centred offset. Without a zoom view
// just the frame is set.
void StickerCreatorViewController::reset(bool animated) {
    layoutImageScrollView();
    if (!imageScrollView || !imageScrollView->zoomView()) return;
    imageScrollView->setMaxMinZoomScalesForCurrentBounds();
    imageScrollView->setZoomScale(imageScrollView->minimumZoomScale(), animated);
    resetContentOffset();
}

void StickerCreatorViewController::resetZoomScale() {
    if (imageScrollView) imageScrollView->setZoomScale(imageScrollView->minimumZoomScale());
}

void StickerCreatorViewController::resetContentOffset() {
    const auto& zoomView = imageScrollView ? imageScrollView->zoomView() : nullptr;
    if (!zoomView) return;
    const Size content = imageScrollView->contentSize();
    const Size box = imageScrollView->bounds().size;
    // Centres content that overflows the box: 600 x 300 in a box of 300 x 300 gives the offset
    // (150, 0). An axis that fits stays at 0.
    imageScrollView->setContentOffset({content.width > box.width ? (content.width - box.width) / 2 : 0,
                                       content.height > box.height ? (content.height - box.height) / 2 : 0});
}

void StickerCreatorViewController::handleDoubleTap() { reset(true); }

// Reads imageScrollView without a null test; cropImage makes that test before calling.
Rect StickerCreatorViewController::cropRect() const {
    return StickerShapeCrop::cropRect(imageScrollView->contentOffset(), imageScrollView->bounds().size,
                                      imageScrollView->zoomScale());
}

void StickerCreatorViewController::cropImage() {
    if (!imageScrollView || !imageScrollView->zoomView() || !originalImage) return;
    // Everything the cut needs is copied here on the main thread, so the background work touches
    // no view and later zooming or a new shape does not alter it. The result returns to the main
    // thread, where the next screen is pushed, and is dropped if this controller is gone.
    const graphics::ImagePtr picture = originalImage;
    const Rect rect = cropRect();
    const double zoom = imageScrollView->zoomScale();
    const graphics::Path mask = maskPath;
    std::weak_ptr<StickerCreatorViewController> weak = self();
    foundation::dispatchBackground([weak, picture, rect, zoom, mask] {
        auto cut = StickerShapeCrop::croppedImage(picture, rect, zoom, mask);
        foundation::dispatchMain([weak, cut, mask] {
            if (auto me = weak.lock()) me->finalImageAfterEditing(cut, mask);
        });
    });
}

// ---- Actions

void StickerCreatorViewController::saveClicked() {
    // A shape is cut in the background, so this returns before the result exists. The free-hand
    // cut below is made on the spot, and both end in finalImageAfterEditing.
    if (selectedIndex > 0 && selectedIndex < array.size()) return cropImage();
    if (!freeHandSaveEnabled() || !croppingImageView) return;
    finalImageAfterEditing(freeHandView->cutOut(*croppingImageView, freeHandScale()), freeHandView->path());
}

void StickerCreatorViewController::finalImageAfterEditing(const graphics::ImagePtr& cutOut, const graphics::Path& path) {
    // An empty cut-out is logged and the user stays on this screen.
    if (!cutOut || cutOut->pixelWidth() <= 0 || cutOut->pixelHeight() <= 0) {
        foundation::logLine("sticker creator: the cut-out has no pixels");
        return;
    }
    auto display = std::dynamic_pointer_cast<StickerDisplayViewController>(
        ui::ScreenFactory::instantiate("Image", "StickerDisplayViewController"));
    auto* nav = navigationController();
    if (!display || !nav) return;
    // The display screen gets the picture, its outline and this screen's receiver before the push,
    // so they are in place when its view loads.
    display->image = cutOut;
    display->path = path;
    display->delegate = delegate;
    nav->pushViewController(display, true);
}

void StickerCreatorViewController::backClick() { EffectScreenParts::confirmLeaving(self()); }

}  // namespace velta
