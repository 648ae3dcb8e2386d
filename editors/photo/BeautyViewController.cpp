// The retouch screen: loading, the canvas and its faces, the tool strip and
// its dispatch, the panel animations, undo and redo, rendering, saving,
// leaving, the height screen's answer and zooming.

#include "editors/photo/BeautyViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "editors/photo/HeightAdjustViewController.h"
#include "kit/BlendCanvasViewController.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/InkleDrawingView.h"
#include "kit/PanelSwap.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/FaceDetector.h"
#include "platform/system/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "share/ShareViewController.h"
#include "tools/effects/EffectScreenParts.h"

namespace velta {

VELTA_REGISTER_SCREEN("Image", "BeautyViewController", BeautyViewController);

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

const char* const kInterfaceFont = "CircularStd-Book";

// One finder shared by all instances of the screen, made on first use. It starts empty, which
// findFaces takes as "use the detector".
BeautyViewController::FaceFinder& faceFinderSlot() {
    static BeautyViewController::FaceFinder finder;
    return finder;
}

std::vector<imaging::Face> findFaces(const graphics::Image& picture) {
    if (const auto& scripted = faceFinderSlot()) return scripted(picture);
    imaging::FaceDetector detector;
    return detector.detect(picture);
}

// The render scale that gives a long side of imageQuality x 1024 pixels
// (the setting holds 1, 2 or 3; anything else counts as 2).
double qualityScale(Size size) {
    const double longSide = std::max(size.width, size.height);
    // Written as a negated comparison so that NaN, like zero, gives scale 1 and never reaches the
    // division.
    if (!(longSide > 0)) return 1;
    int64_t quality = AppDelegate::shared()->imageQuality();
    if (quality < 1 || quality > 3) quality = 2;
    // For 4000 x 3000 at quality 2 this is 2048 / 4000 = 0.512, which renders 2048 x 1536. Smaller
    // pictures get a scale above 1.
    return double(quality) * 1024 / longSide;
}

}  // namespace

void BeautyViewController::setFaceFinder(FaceFinder finder) { faceFinderSlot() = std::move(finder); }

BeautyViewController::BeautyViewController() = default;
BeautyViewController::~BeautyViewController() = default;

// Needs the screen to be owned by a shared_ptr already, so it can't be used in the constructor.
std::shared_ptr<BeautyViewController> BeautyViewController::self() {
    return std::static_pointer_cast<BeautyViewController>(shared_from_this());
}

// ---- Loading

void BeautyViewController::viewDidLoad() {
    // Opened by name without a photo (the walk program), it retouches a sample.
    if (!image || !(image->size().width > 0) || !(image->size().height > 0))
        image = BlendCanvasViewController::samplePhoto({1024, 768}, 1);
    if (isSeprateComponent) AppDelegate::shared()->logEvent("Beautify");
    sys::Application::shared().setStatusBarHidden(true, true);
    for (const auto& b : {btnUndo, btnRedo}) {
        b->setBorderWidth(0.5);
        b->setBorderColor(Color::white(0.2));
    }
    imagMagnify->setBorderWidth(1);
    imagMagnify->setBorderColor(Color::black());
    imagMagnify->setCornerRadius(4);
    imagMagnify->setClipsToBounds(true);
    viewPointer->setHidden(true);
    viewPointer->setAlpha(0);
    btnUndo->setHidden(true);
    btnRedo->setHidden(true);

    // Weak, so a screen closed during the delay isn't kept alive by the pending call.
    std::weak_ptr<BeautyViewController> weak = self();
    // Until this runs there is no canvas: mainImageView, drawingView and vwSub are null, which is
    // why the tool, undo and save handlers check them first. The photo is read when the delay
    // ends, not when it is scheduled.
    foundation::RunLoop::main().after(kCanvasDelay, [weak] {
        if (auto me = weak.lock()) me->setImageViewInScrollView(me->image);
    });
    // The same object is delegate of both the canvas scroll view and the tool strip, so the shared
    // callbacks compare the view they are given before acting.
    sv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
    viewBottomSetup();
    viewSmoothSetup();
    // The watermark choice starts on "none" and the screen shows no watermark.
    foundation::UserDefaults::standard().setInteger("WatermarkIndex", 0);
    watermarkImage = nullptr;
    setupTeeth();
    viewEyeSetup();
    viewMouthSetup();
}

void BeautyViewController::viewDidAppear(bool) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool("Beauty", true);
    defaults.synchronize();
}

// ---- Canvas

void BeautyViewController::setImageViewInScrollView(const graphics::ImagePtr& picture) {
    if (!picture || !(picture->size().width > 0) || !(picture->size().height > 0)) {
        foundation::logLine("retouch: no picture to show");
        return;
    }
    // Faces are looked for again on each new canvas, because the result decides whether Eye and
    // Mouth can be used.
    faceArray = findFaces(*picture);
    if (faceArray.empty()) {
        // Having no faces is no failure: the user is told, and the canvas is still built for the
        // other tools.
        ui::Toast::show(kNoFaceText);
        collectionVw->reloadData();
    }
    const Size size = picture->size();
    // The canvas is laid out at the picture's own size and only zoomed to fit the screen, so
    // positions in the drawing view match positions in the picture.
    const Rect frame{0, 0, size.width, size.height};
    vwSub = std::make_shared<ui::View>(frame);
    mainImageView = std::make_shared<ui::ImageView>(frame);
    mainImageView->setContentMode(ui::ContentMode::ScaleToFill);
    mainImageView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight | ui::FlexibleLeftMargin |
                                       ui::FlexibleRightMargin | ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
    mainImageView->setImage(picture);
    // The highlighted slot serves as storage for the committed picture, while the normal slot
    // holds the one on show. The copy makes them separate objects, so a preview can replace one
    // and leave the other as it was.
    mainImageView->setHighlightedImage(picture->copy());
    vwSub->addSubview(mainImageView);

    drawingView = std::make_shared<InkleDrawingView>(frame);
    drawingView->setAutoresizingMask(mainImageView->autoresizingMask());
    drawingView->setBackgroundColor(Color::clear());
    drawingView->setDrawMode(0);
    drawingView->setDelegate(std::static_pointer_cast<InkleDrawingViewDelegate>(self()));
    // The drawing layer lies over the picture; with interaction off, touches pass through to the
    // scroll view for panning and zooming.
    drawingView->setUserInteractionEnabled(false);
    vwSub->addSubview(drawingView);

    btnUndo->setHidden(true);
    btnRedo->setHidden(true);
    sv->setPanRequiresTwoFingers(false);
    // The canvas must be the scroll view's first subview, since both zoom callbacks take the front
    // one.
    sv->addSubview(vwSub);
    sv->setContentSize(size);
    const Size view = sv->bounds().size;
    // The smaller ratio shows the whole picture: 1000 x 2000 in a 375 x 500 view gives min(0.375,
    // 0.25) = 0.25.
    const double fit = std::min(view.width / size.width, view.height / size.height);
    // A very small picture may need more than kMaximumZoom to fill the view; raising the limit to
    // the fit keeps the maximum from falling below the minimum.
    sv->setMaximumZoomScale(std::max(kMaximumZoom, fit));
    sv->setMinimumZoomScale(fit);
    sv->setZoomScale(fit);
    // Called directly so that the canvas is centred even if setting the zoom changed nothing.
    scrollViewDidZoom(*sv);
    // Redraws the strip now that the faces are known, so Eye and Mouth are enabled or dimmed to
    // match.
    collectionVw->reloadData();
}

// Null until the canvas is built, as is shownImage; callers have to check.
graphics::ImagePtr BeautyViewController::committedImage() const {
    return mainImageView ? mainImageView->highlightedImage() : nullptr;
}

graphics::ImagePtr BeautyViewController::shownImage() const { return mainImageView ? mainImageView->image() : nullptr; }

// ---- Tool strip

void BeautyViewController::viewBottomSetup() {
    // The titles are also the keys by which tools are enabled and dispatched, so renaming one here
    // means changing those comparisons too.
    arrayEditFeatures = {EditFeatures::initWithName("Smooth", "beautySmooth"),
                         EditFeatures::initWithName("Acne", "beautyAcne"),
                         EditFeatures::initWithName("Teeth", "beautyTeeth"),
                         EditFeatures::initWithName("Eye", "beautyEye"),
                         EditFeatures::initWithName("Mouth", "beautyMouth"),
                         EditFeatures::initWithName("Height", "beautyHight")};
    auto me = self();
    collectionVw->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVw->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collectionVw->reloadData();
}

bool BeautyViewController::isFeatureEnabled(const std::string& title) const {
    // Only Eye and Mouth depend on a face. As the face list is empty before the canvas is built,
    // both start out disabled.
    return !faceArray.empty() || (title != "Eye" && title != "Mouth");
}

bool BeautyViewController::isFeatureEnabled(ui::IndexPath path) const {
    // The sign is tested before the cast, since a negative item would turn into a huge index.
    // Paths out of range and null entries count as disabled.
    if (path.item < 0 || size_t(path.item) >= arrayEditFeatures.size() || !arrayEditFeatures[size_t(path.item)])
        return false;
    return isFeatureEnabled(arrayEditFeatures[size_t(path.item)]->strEditFeatureTitle.value_or(""));
}

int BeautyViewController::numberOfItems(ui::CollectionView& view, int) {
    return &view == collectionVw.get() ? int(arrayEditFeatures.size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> BeautyViewController::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    // The strip must be given a cell even for a path with no tool, so the dequeued one goes back
    // without being filled.
    if (path.item < 0 || size_t(path.item) >= arrayEditFeatures.size() || !arrayEditFeatures[size_t(path.item)])
        return cell;
    const auto& item = *arrayEditFeatures[size_t(path.item)];
    const std::string title = item.strEditFeatureTitle.value_or("");
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(graphics::Font(kInterfaceFont, 12));
    cell->lblTitle->setTextColor(Color::whiteColor());
    cell->imageVw->setImage(AppPictures::named(item.strEditFeatureImage.value_or(""), foundation::Device::current().scale));
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    cell->viewImageSuper->setBorderWidth(2);
    cell->viewImageSuper->setBorderColor(Color::white(0.2));
    cell->viewImageSuper->setCornerRadius(cell->bounds().width() / 2);
    cell->lblSubTile->setHidden(true);
    cell->dotNew->setHidden(true);
    cell->setAccessibilityLabel(title);
    cell->setUserInteractionEnabled(isFeatureEnabled(title));
    return cell;
}

// The strip lays its cells out at full alpha; the dimmed ones are set here.
void BeautyViewController::willDisplayCell(ui::CollectionView& view, ui::CollectionViewCell& cell, ui::IndexPath path) {
    if (&view != collectionVw.get()) return;
    const bool enabled = isFeatureEnabled(path);
    cell.setAlpha(enabled ? 1 : 0.5);
    cell.setUserInteractionEnabled(enabled);
}

void BeautyViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view != collectionVw.get()) return;
    showOptionsForFeatureAtIndexPath(path);
    collectionVw->reloadData();
}

std::optional<Size> BeautyViewController::sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) {
    return Size{kCellWidth, kCellHeight};
}

// Tablets centre the cells: max(s, (W - 58 n - s (n - 1)) / 2) on each side.
std::optional<foundation::EdgeInsets> BeautyViewController::insetForSection(ui::CollectionView& view,
                                                                            ui::CollectionViewLayout&, int) {
    if (foundation::Device::current().idiom != foundation::DeviceIdiom::Tablet) return std::nullopt;
    const double n = numberOfItems(view, 0), s = 10;
    // With six tools on a width of 768 the cells and gaps take 348 + 50 = 398, leaving (768 - 398)
    // / 2 = 185 a side. At a width of 400 only 1 would be left, so the minimum of 10 applies.
    const double side = std::max(s, (this->view()->bounds().width() - kCellWidth * n - s * (n - 1)) / 2);
    return foundation::EdgeInsets{0, side, 0, side};
}

// ---- Dispatch

void BeautyViewController::showOptionsForFeatureAtIndexPath(ui::IndexPath path) {
    if (path.item < 0 || size_t(path.item) >= arrayEditFeatures.size() || !arrayEditFeatures[size_t(path.item)]) return;
    const std::string title = arrayEditFeatures[size_t(path.item)]->strEditFeatureTitle.value_or("");
    // Checked here as well as on the cells, so a disabled tool can't open whichever way this
    // method is reached.
    if (!isFeatureEnabled(title)) return;
    if (!mainImageView) return;  // the canvas is not built yet
    if (title == "Height") {
        // Height is a screen of its own, not a panel: it gets the picture on show, and its result
        // comes back through imagebyAdjustingHeightEffect, which rebuilds the canvas.
        auto height = std::dynamic_pointer_cast<HeightAdjustViewController>(
            ui::ScreenFactory::instantiate("Image", "HeightAdjustViewController"));
        if (!height) return;
        height->originalImage = shownImage();
        height->delegate = std::static_pointer_cast<HeightAdjustingDelegate>(self());
        if (auto* nav = navigationController()) nav->pushViewController(height, true);
        return;
    }
    // The panel is chosen before anything changes on screen, so a title with no panel returns with
    // the save and back buttons still visible. Once they are hidden, finishPanel is what brings
    // them back.
    void (BeautyViewController::*show)() = nullptr;
    if (title == "Smooth") show = &BeautyViewController::showSmoothOption;
    else if (title == "Acne") show = &BeautyViewController::showAcneOption;
    else if (title == "Teeth") show = &BeautyViewController::showTeethOption;
    else if (title == "Eye") show = &BeautyViewController::showEyeOption;
    else if (title == "Mouth") show = &BeautyViewController::showMouthOption;
    if (!show) return;
    setTitleButtonsHidden(true);
    (this->*show)();
}

void BeautyViewController::setTitleButtonsHidden(bool hidden) {
    btnSave->setHidden(hidden);
    btnBack->setHidden(btnSave->isHidden());
}

// ---- Panels

void BeautyViewController::showOptionViewWithAnimation(const ui::ViewPtr& panel) {
    const Rect root = view()->bounds();
    const double height = panel->bounds().height();
    // Places the panel's lower edge on the bottom safe area: with a root height of 800, an inset
    // of 34 and a panel of 200, y is 566.
    panel->setFrame({0, root.height() - foundation::Device::current().safeAreaInsets.bottom - height, root.width(), height});
    // Lays out the contents at the new width before the swap, so they don't shift during the
    // animation.
    panel->layoutIfNeeded();
    swapPanelViews(viewBottom, panel, kPanelAnimation);
}

void BeautyViewController::hideOptionViewWithAnimation(const ui::ViewPtr& panel) {
    // The strip is made transparent and shrunk before the swap starts, so that it comes back from
    // that state and not at full size.
    viewBottom->setAlpha(0);
    viewBottom->setTransform(foundation::AffineTransform::scale(0.8, 0.8));
    std::weak_ptr<ui::View> weakPanel = panel;
    std::weak_ptr<BeautyViewController> weak = self();
    // Parking waits for the end of the swap, as moving the panel earlier would take it off the
    // screen in mid-animation. Both captures are weak, so a screen or panel released meanwhile is
    // simply skipped.
    swapPanelViews(panel, viewBottom, kPanelAnimation, [weak, weakPanel] {
        auto me = weak.lock();
        auto p = weakPanel.lock();
        if (me && p) me->parkPanel(p);
    });
}

void BeautyViewController::parkPanel(const ui::ViewPtr& panel) {
    const Rect root = view()->bounds();
    // Taken from the bounds, which a transform left by the animation does not alter, unlike the
    // frame.
    const double height = panel->bounds().height();
    // Below the screen: the bottom inset and the panel's own height down.
    panel->setTransform(foundation::AffineTransform::identity());
    // The transform is back to identity by now, as setting a frame through a scale would give the
    // panel the wrong size. With a root height of 800 and an inset of 34, y is 834.
    panel->setFrame({0, root.height() + foundation::Device::current().safeAreaInsets.bottom, root.width(), height});
    viewBottom->layoutIfNeeded();
}

void BeautyViewController::finishPanel(const ui::ViewPtr& panel) {
    // Undoes the hiding done when the tool was opened; each panel that closes through here gives
    // the user save and back again.
    setTitleButtonsHidden(false);
    hideOptionViewWithAnimation(panel);
}

// ---- Undo, redo

void BeautyViewController::undoClicked() {
    // The drawing view owns the history. There is none before the canvas is built, and a tap with
    // nothing to undo does nothing.
    if (drawingView && drawingView->canUndo()) drawingView->undoLatestStep();
}

void BeautyViewController::redoClicked() {
    if (drawingView && drawingView->canRedo()) drawingView->redoLatestStep();
}

// ---- Rendering, saving, leaving

graphics::ImagePtr BeautyViewController::getVideoThumbWithScale(double scale) {
    if (!vwSub) return nullptr;
    // Renders the canvas container, so the result holds the picture together with whatever the
    // drawing layer shows. The scale sets the pixels per canvas unit.
    return ui::snapshot(*vwSub, scale);
}

void BeautyViewController::saveClicked() {
    if (!vwSub) return;  // nothing on the canvas yet
    // Opened on its own, the screen renders at the quality setting and goes on to sharing; opened
    // from an editor, it hands the picture back and leaves.
    if (isSeprateComponent) {
        auto picture = getVideoThumbWithScale(qualityScale(vwSub->bounds().size));
        AppDelegate::shared()->logEvent("Image Created With Beauty");
        auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
        // On failure the screen stays open with the work intact, so saving can be tried again.
        if (!share || !picture) {
            foundation::logLine("retouch: the share screen is not available");
            return;
        }
        share->videoThumbImage = picture;
        share->isImage = true;
        if (auto* nav = navigationController()) nav->pushViewController(share, true);
        return;
    }
    // The scale comes from the photo the screen was opened with, so the editor gets a picture at
    // the scale it supplied.
    auto picture = getVideoThumbWithScale(image ? image->scale() : 1);
    // The picture is delivered before leaving, while the screen is still in place.
    if (delegate && picture) delegate->imagebyAfterBeautyEffect(picture);
    backClicked();
}

void BeautyViewController::backClicked() {
    auto me = self();  // popping may release the screen
    if (!isSeprateComponent) {
        if (auto* nav = navigationController()) nav->popViewController(true);
        return;
    }
    EffectScreenParts::confirmLeaving(me);
}

// ---- Height

void BeautyViewController::imagebyAdjustingHeightEffect(const graphics::ImagePtr& picture) {
    // An empty result is dropped before anything is torn down, leaving the present canvas as it
    // was.
    if (!picture || !(picture->size().width > 0) || !(picture->size().height > 0)) return;
    // The old canvas goes completely, and the undo steps held by its drawing view go with it. The
    // result becomes both the shown and the committed picture of the new one.
    mainImageView.reset();
    drawingView.reset();
    blurImage.reset();
    // Loops over a copy of the list, because each removal changes the scroll view's own. Emptying
    // it also lets the new canvas become the front subview.
    for (const auto& subview : std::vector<ui::ViewPtr>(sv->subviews())) subview->removeFromSuperview();
    vwSub.reset();
    setImageViewInScrollView(picture);
}

// ---- Zooming

std::shared_ptr<ui::View> BeautyViewController::viewForZooming(ui::ScrollView& scrollView) {
    // Null means nothing to zoom: that covers other scroll views, such as the tool strip, and the
    // time before the canvas is added.
    if (&scrollView != sv.get() || scrollView.subviews().empty()) return nullptr;
    return scrollView.subviews().front();
}

void BeautyViewController::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (&scrollView != sv.get() || scrollView.subviews().empty()) return;
    // Zooming changes the canvas's size on screen, so its centre is set anew at each step;
    // otherwise a canvas smaller than the view would not stay in the middle.
    scrollView.subviews().front()->setCenter(scrollView.centredContentCenter());
}

}  // namespace velta
