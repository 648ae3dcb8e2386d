/*
 * Builds and runs the photo editing screen: a title bar, a canvas with the photo and its layers,
 * and a tool strip. loadView creates the views, then viewDidLoad loads the pictures and fills the
 * views in a fixed order. mainImage is the loaded photo, subImage the working copy, and
 * mainImageView shows the edited result. A tap on the strip goes through didSelectItem to
 * showOptionsForFeatureAtIndexPath, which picks the tool by title and opens a panel or another
 * screen. Gestures move, scale and turn the photo, while the collection view methods sort out
 * which strip is asking.
 */
#include "editors/photo/ImageEditorViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "editors/photo/PhotoCanvasRatio.h"
#include "editors/photo/PhotoFilterCategories.h"
#include "editors/photo/PhotoSplashAnswers.h"
#include "input/VisionView.h"
#include "kit/EditorPackDownload.h"
#include "kit/AdjustPanelRows.h"
#include "kit/BottomAlertViewController.h"
#include "kit/GridView.h"
#include "kit/DownloadRing.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/EditorStrip.h"
#include "kit/FadingTitle.h"
#include "kit/FeaturedLabel.h"
#include "kit/LayerTools.h"
#include "kit/ManageOrderEntry.h"
#include "kit/SaveProjectPrompt.h"
#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageOps.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RotationGestureRecognizer.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

// Makes the screen available to ui::ScreenFactory under this pair of names, so both strings must
// match what callers pass to instantiate.
VELTA_REGISTER_SCREEN("Image", "ImageEditorViewController", ImageEditorViewController);

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

constexpr double kTitleBarHeight = 44;
// Leaves 7.5 points above and below the 95 point cells.
constexpr double kToolStripHeight = 110;
constexpr double kToolCellWidth = 58, kToolCellHeight = 95;
const Color kEditorPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);
const Color kEditorDarkGrey = Color::white(0.2);

graphics::Font circular(const char* name, double size) { return graphics::Font(name, size); }

// A generated landscape for a screen opened without a photo (the walk
// program opens screens by name).
graphics::ImagePtr samplePhoto() {
    constexpr int kWidth = 1200, kHeight = 900;
    auto picture = graphics::Image::create(kWidth, kHeight);
    if (!picture) return nullptr;
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = picture->row(y);
        // t runs down and s runs across, both from 0 to just under 1. They keep every channel
        // between 40 and 235, so the packing below needs no clamping.
        double t = double(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            double s = double(x) / kWidth;
            // 6.3 is about two pi, so the edge of the hill makes one wave across the picture. It
            // swings between 0.50 and 0.74 of the height, that is from row 450 to row 666.
            bool hill = y > kHeight * (0.62 + 0.12 * std::sin(s * 6.3));
            int r = hill ? int(40 + 60 * s) : int(90 + 120 * t);
            int g = hill ? int(140 - 40 * t) : int(150 + 70 * t);
            int b = hill ? int(60) : int(235 - 60 * t);
            // Packs one opaque pixel: alpha in the top byte, then red, green and blue.
            row[x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }
    return picture;
}

}  // namespace

ImageEditorViewController::ImageEditorViewController() : pipeline_(std::make_unique<PhotoEditPipeline>()) {
    adoptLayerPolicy();
}
ImageEditorViewController::~ImageEditorViewController() = default;

// Works once a shared pointer owns the screen, so it must not be called from the constructor.
std::shared_ptr<ImageEditorViewController> ImageEditorViewController::self() {
    return std::static_pointer_cast<ImageEditorViewController>(shared_from_this());
}

// ---- Loading

void ImageEditorViewController::loadView() {
    Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    // The root view and the panel host come before the build calls, because the panel builders
    // read view() and register themselves in panels_.
    setView(root);
    panels_.setHost(root);
    buildTitleBar(*root);
    buildCanvas(*root);
    buildToolStrip(*root);
    buildEditPanel();
    buildFilterPanels();
    buildBackgroundPanel();
    buildOverlayPanel();
    buildDownloadOffers();
    buildTextPanels();
    buildMemePanel();
    buildStickerPanel();
    buildWatermarkPanel();
    std::weak_ptr<ImageEditorViewController> weak = self();
    // Selecting the category again shows the items, or offers the pack again.
    packDownload = EditorPackDownload::withOverlay(*root, {2, 3, 5}, processingView, circleProgress,
                                                   [weak](const std::shared_ptr<StickerClass>& pack) {
                                                       if (auto me = weak.lock()) me->packInstalled(pack);
                                                   });
}

void ImageEditorViewController::viewDidLoad() {
    lblInsturctionForMenuInterchange->setText("Long press and drag above options to arrange.");
    btnOriginal->setHidden(true);
    btnWaterMark->setImage(AppPictures::named("Watermark12", foundation::Device::current().scale));
    AppDelegate::shared()->logEvent("Ridud Uvudar");

    // The pictures come first: imageViewSetup puts mainImage into the photo view and sizes the
    // canvas from it.
    loadPictures();
    viewSetup();
    styleDownloadRing(*circleProgress);
    imageViewSetup();
    viewRatioSetup();
    viewWatermarkSetup();
    viewAdjustSetup();
    viewEditSetup();
    viewFrameSetup();
    viewFilterSetup();
    viewOverlaySetup();
    viewBackgroundSetup();
    viewStickerSetup();
    memeSetup();
    viewTextSetup();
    setupNewMeme();
    // Runs after the setup steps, so that the defaults they set do not overwrite the restored
    // state. A draft whose pictures could not be read is skipped.
    if (draft && draft->draftImage && !draftFailed_) restoreDraftState();
    tapOnBar();
    // The first full rendering of the edits. After a failed draft there may be no pictures to
    // render, so it is left out.
    if (!draftFailed_) universalImageEdit();
}

void ImageEditorViewController::viewWillAppear(bool) {
    // The screen draws its own title bar.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    arrayEditFeatures = EditFeatures::getMenuArrayForType(0);  // as the tool-order editor left it
    collectionVw->reloadData();
    std::weak_ptr<ImageEditorViewController> weak = self();
    // Added on each appearance and removed in viewWillDisappear, so the state is saved at
    // termination only while this screen is the one in view.
    terminateObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::notifications::kApplicationWillTerminate, [weak](const foundation::Notification&) {
            if (auto me = weak.lock()) me->saveCurrentState();
        });
}

void ImageEditorViewController::viewWillDisappear(bool) { terminateObserver_.remove(); }

void ImageEditorViewController::viewDidAppear(bool) {
    // Loading has failed long before this point, but the message waits in a flag until the screen
    // is on display and can show it.
    if (draftFailed_) {
        showDraftFailure();
        return;
    }
    showMenuHint();
}

// The hint under the canvas shows once ever: it grows in, stays 3 s and
// springs away.
void ImageEditorViewController::showMenuHint() {
    auto hint = lblInsturctionForMenuInterchange;
    hint->setHidden(true);
    // Hidden and shrunk before the early return, so on later visits the hint simply stays hidden.
    hint->setTransform(foundation::AffineTransform::scale(0.001, 0.001));
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.boolForKey("NewMenuInterChange")) return;
    // The flag is written before the animation starts, so a hint that is cut short still counts as
    // shown.
    defaults.setBool("NewMenuInterChange", true);
    defaults.synchronize();
    hint->setHidden(false);
    ui::animate(0.25, [hint] { hint->setTransform(foundation::AffineTransform::identity()); }, [hint](bool) {
        ui::animateSpring(0.25, 3, 0.2, 0.2, ui::AnimationNone,
                          [hint] { hint->setTransform(foundation::AffineTransform::scale(0.1, 0.1)); },
                          [hint](bool) { hint->setHidden(true); });
    });
}

void ImageEditorViewController::viewDidLayoutSubviews() {
    panels_.layout();
}

// The pictures: a reopened draft's, else two separate copies of the input
// at the working size.
void ImageEditorViewController::loadPictures() {
    if (draft) {
        // Only a photo draft opens here; another editor's draft is never
        // replaced by an empty photo draft.
        if (!draft->draftImage || draft->draftType != Draft::kTypeImage || !restoreDraftPictures()) {
            // The screen opens without pictures in this case. The flag makes viewDidLoad skip
            // restoring and rendering, and makes viewDidAppear report the failure.
            draftFailed_ = true;
            foundation::logLine("photo editor: the pictures of draft " + draft->draftName.value_or("?") +
                                 " cannot be read");
        }
        return;
    }
    if (!image) {
        foundation::logLine("photo editor: opened without a photo; showing a sample picture");
        image = samplePhoto();
    }
    auto screen = foundation::Device::current();
    // The longer screen side in pixels: a screen of 390 by 844 points at scale 3 gives 844 * 3 =
    // 2532.
    double maxSide = std::max(screen.screenSize.width, screen.screenSize.height) * screen.scale;
    mainImage = workingCopy(image, maxSide);
    subImage = mainImage ? mainImage->copy() : nullptr;
}

// Returns an upright picture of its own at scale 1, with its longer side at most maxSide pixels. A
// maxSide of 0 means no limit, which setColorSplasedImage uses. Missing or empty pictures give
// null, so callers have to check.
graphics::ImagePtr ImageEditorViewController::workingCopy(const graphics::ImagePtr& picture, double maxSide) {
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) return nullptr;
    auto upright = picture->normalizedOrientation();
    if (!upright) return nullptr;
    // Copied before setScale, so that the caller's picture keeps its own scale.
    upright = upright->copy();
    upright->setScale(1);
    double longSide = std::max(upright->pixelWidth(), upright->pixelHeight());
    if (maxSide > 0 && longSide > maxSide) {
        // One factor for both sides keeps the shape. With a limit of 2532, a picture of 4032 by
        // 3024 gets a factor of about 0.628 and becomes 2532 by 1899.
        double factor = maxSide / longSide;
        Size size{std::round(upright->pixelWidth() * factor), std::round(upright->pixelHeight() * factor)};
        // If the resize fails, the full-size picture is returned instead of nothing.
        if (auto smaller = graphics::ImageOps::resize(*upright, size, graphics::ResizeMode::Stretch,
                                                      graphics::ResizeQuality::High))
            upright = smaller;
    }
    return upright;
}

// ---- Title bar

void ImageEditorViewController::onTap(const ui::ButtonPtr& button, void (ImageEditorViewController::*action)()) {
    // The button belongs to the screen, so its handler holds the screen weakly; a strong pointer
    // would keep both alive for good.
    std::weak_ptr<ImageEditorViewController> weak = self();
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) ((*me).*action)();
    });
}

std::shared_ptr<ui::ValueTrackingSlider> ImageEditorViewController::rangeSlider(Rect frame, const std::string& label,
                                                                               double low, double high) {
    return layertools::rangeSlider(frame, label, low, high);
}

ui::ButtonPtr ImageEditorViewController::makeTitleButton(const std::string& title, Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->setTitleFont(circular("CircularStd-Book", 17));
    // Set apart from the visible title, so buildTitleBar can blank the title of an icon button and
    // still leave it with a spoken name.
    button->setAccessibilityLabel(title);
    return button;
}

void ImageEditorViewController::buildTitleBar(ui::View& root) {
    double top = foundation::Device::current().safeAreaInsets.top;
    double width = root.bounds().width();
    btnBack = makeTitleButton("Back", {8, top, 60, kTitleBarHeight});
    btnSave = makeTitleButton("Save", {width - 68, top, 60, kTitleBarHeight});
    lblTitle = std::make_shared<ui::Label>(Rect{width / 2 - 50, top, 100, kTitleBarHeight});
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(Color::whiteColor());
    // The buttons on the right are placed from the edge inwards without overlap: Save starts at
    // width - 68, Canvas Size ends at width - 70, and Compare ends at width - 108.
    btnOriginal = makeTitleButton("Compare", {width - 140, top + 6, 32, 32});
    btnOriginal->setTitle("");
    btnResizeMainView = makeTitleButton("Canvas Size", {width - 102, top + 6, 32, 32});
    btnResizeMainView->setTitle("");
    btnHelp = makeTitleButton("Help", {72, top + 6, 32, 32});
    btnHelp->setTitle("?");
    for (const auto& button : {btnBack, btnSave, btnOriginal, btnResizeMainView, btnHelp}) root.addSubview(button);
    root.addSubview(lblTitle);

    auto bind = [this](const ui::ButtonPtr& button, void (ImageEditorViewController::*action)()) {
        onTap(button, action);
    };
    bind(btnBack, &ImageEditorViewController::backClick);
    bind(btnSave, &ImageEditorViewController::saveClick);
    bind(btnHelp, &ImageEditorViewController::helpClick);
    // Compare: the working copy while pressed, the edited picture again on release.
    std::weak_ptr<ImageEditorViewController> weak = self();
    btnOriginal->addTarget(ui::TouchDown, [weak](ui::Control&, ui::ControlEvent) {
        auto me = weak.lock();
        if (!me) return;
        // The edited picture is parked in tempImage while the working copy is on show, so the
        // release can bring it back without rendering again.
        me->tempImage = me->mainImageView->image();
        me->mainImageView->setImage(me->subImage);
    });
    // Sliding off the button and a cancelled touch have to count as a release too, or the unedited
    // picture would stay on the canvas.
    btnOriginal->addTarget(ui::TouchUpInside | ui::TouchUpOutside | ui::TouchCancel,
                           [weak](ui::Control&, ui::ControlEvent) {
                               auto me = weak.lock();
                               if (!me) return;
                               if (me->tempImage) me->mainImageView->setImage(me->tempImage);
                               me->tempImage = nullptr;
                           });
}

void ImageEditorViewController::viewSetup() {
    btnSave->setTitleFont(circular("CircularStd-Book", 17));
    lblTitle->setFont(circular("CircularStd-Book", 21));
    lblTitle->setText("Edit");
    // Half the height makes the 32 point square button a circle.
    btnHelp->setCornerRadius(btnHelp->bounds().height() / 2);
    for (const auto& button : {btnHelp, btnOriginal, btnResizeMainView}) {
        button->setBorderWidth(0.5);
        button->setBorderColor(kEditorDarkGrey);
    }
    double scale = foundation::Device::current().scale;
    for (const auto& [button, icon] : {std::pair{btnOriginal, "editContrast"}, std::pair{btnResizeMainView, "Canvas"}}) {
        // Template rendering lets the tint colour below take effect on the icon. If the picture is
        // not found, the button keeps no image but still works.
        if (auto picture = AppPictures::named(icon, scale)) button->setImage(picture->withTemplateRendering());
        button->setTintColor(Color::whiteColor());
    }
}

// ---- Canvas

void ImageEditorViewController::buildCanvas(ui::View& root) {
    auto facts = foundation::Device::current();
    // With safe areas of 47 and 34 on a screen 844 high, top is 47 + 44 + 8 = 99 and bottom is 844
    // - 34 - 110 - 8 = 692, which leaves a canvas area 593 high.
    double top = facts.safeAreaInsets.top + kTitleBarHeight + 8;
    double bottom = root.bounds().height() - facts.safeAreaInsets.bottom - kToolStripHeight - 8;
    // The outer limit for the canvas. layoutCanvas shapes viewMain inside it later and must keep
    // starting from this area, not from viewMain's current frame.
    canvasArea_ = {0, top, root.bounds().width(), bottom - top};
    viewMain = std::make_shared<ui::View>(canvasArea_);
    // Cuts off the photo and the layers at the canvas edge when they are moved or enlarged beyond
    // it.
    viewMain->setClipsToBounds(true);
    viewMain->setBackgroundColor(Color::whiteColor());
    viewMain->setAccessibilityLabel("Canvas");
    root.addSubview(viewMain);

    btnWaterMark = std::make_shared<ui::Button>(Rect{0, 0, 80, 30});
    btnWaterMark->setHidden(true);
    btnWaterMark->setAccessibilityLabel("Watermark");
    gridView = std::make_shared<GridView>(Rect{{0, 0}, canvasArea_.size});
    gridView->setHidden(true);
    // The grid and the guide lines lie over the photo, so they must let touches pass through to
    // its gestures.
    gridView->setUserInteractionEnabled(false);
    // This is the full-width line at half height, shown when the photo is centred from top to
    // bottom; viewAlignHorizontal is the upright line at half width.
    viewAlignVerticle = std::make_shared<ui::View>(Rect{0, 0, canvasArea_.size.width, 1});
    viewAlignHorizontal = std::make_shared<ui::View>(Rect{0, 0, 1, canvasArea_.size.height});
    for (const auto& line : {viewAlignVerticle, viewAlignHorizontal}) {
        line->setBackgroundColor(Color::rgba(1, 0.2, 0.4, 1));
        line->setHidden(true);
        line->setUserInteractionEnabled(false);
    }
    for (const ui::ViewPtr& top : {ui::ViewPtr(btnWaterMark), ui::ViewPtr(gridView), viewAlignVerticle,
                                   viewAlignHorizontal})
        viewMain->addSubview(top);

    lblInsturctionForMenuInterchange = std::make_shared<ui::Label>(Rect{16, bottom - 30, root.bounds().width() - 32, 24});
    lblInsturctionForMenuInterchange->setTextColor(Color::whiteColor());
    lblInsturctionForMenuInterchange->setTextAlignment(graphics::TextAlignment::Center);
    lblInsturctionForMenuInterchange->setHidden(true);
    // Added to the root, not to the canvas, so the canvas neither clips it nor stacks its layers
    // over it.
    root.addSubview(lblInsturctionForMenuInterchange);
}

void ImageEditorViewController::imageViewSetup() {
    auto weak = std::weak_ptr<ImageEditorViewController>(self());
    // A negative stored row is raised to 0 before the conversion to an unsigned type, where it
    // would turn into a huge number.
    size_t layout = size_t(std::max<int64_t>(0, foundation::UserDefaults::standard().integerForKey(PhotoCanvasRatio::kLayoutKey)));
    std::optional<std::string> draftRatio;
    if (draft && draft->draftImage && draft->draftImage->dictRatio) {
        auto it = draft->draftImage->dictRatio->find("ratio");
        if (it != draft->draftImage->dictRatio->end()) draftRatio = it->second;
    }
    // The row comes from the draft's ratio, the stored layout and the way the editor was opened;
    // startingRow weighs them. It must be settled before layoutCanvas, which shapes the canvas by
    // it.
    selectedRatio = PhotoCanvasRatio::startingRow(draftRatio, int64_t(layout),
                                                  {isFreePhotoEditing, isForEditImage, isForSqaureImage});
    if (backgroundColor) viewMain->setBackgroundColor(*backgroundColor);

    mainImageView = std::make_shared<ui::ImageView>(Rect{0, 0, 1, 1});
    mainImageView->setContentMode(ui::ContentMode::ScaleToFill);
    mainImageView->setUserInteractionEnabled(true);
    mainImageView->setAccessibilityLabel("Photo");
    mainImageView->setImage(mainImage);
    // Index 0 puts the photo beneath the guides, the grid and the watermark button that
    // buildCanvas has already added.
    viewMain->insertSubview(mainImageView, 0);
    layoutCanvas();

    auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handlePan(g);
    });
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handlePinch(g);
    });
    auto rotation = std::make_shared<ui::RotationGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handleRotate(g);
    });
    // Given to the pinch and the rotation but not to the pan, so the delegate's answers apply to
    // those two gestures.
    std::weak_ptr<ui::GestureRecognizerDelegate> delegate = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self());
    pinch->setDelegate(delegate);
    rotation->setDelegate(delegate);
    mainImageView->addGestureRecognizer(pan);
    mainImageView->addGestureRecognizer(pinch);
    mainImageView->addGestureRecognizer(rotation);
    manageFrontViewsOfMainView();
}

// The canvas takes the shape of the row in force inside its area; the
// photo is fitted into it (row 1: the photo fills the canvas).
void ImageEditorViewController::layoutCanvas() {
    // The size comes from the picture on show, then from the input picture, and finally from a 1
    // by 1 square, so the ratio calculations never start from a zero size here.
    auto shown = mainImageView->image() ? mainImageView->image() : image;
    Size photo = shown ? shown->size() : Size{1, 1};
    Rect frame = PhotoCanvasRatio::canvasFrame(selectedRatio, photo, canvasArea_);
    viewMain->setFrame(frame);
    Rect bounds = viewMain->bounds();
    // The frame set below is meant for an unturned view, so any rotation is dropped first. A new
    // layout therefore also undoes a turn made by gesture.
    mainImageView->setTransform(foundation::AffineTransform::identity());
    mainImageSize = PhotoCanvasRatio::fitted(photo, bounds.size);
    if (selectedRatio == PhotoCanvasRatio::kOwnShapeRow) {
        mainImageView->setFrame(bounds);
    } else {
        // Rounded up with one more point, so the photo reaches slightly past the fitted size:
        // 300.2 by 400 becomes 302 by 401.
        mainImageView->setFrame({0, 0, std::ceil(float(mainImageSize.width)) + 1.0,
                                 std::ceil(float(mainImageSize.height)) + 1.0});
        mainImageView->setCenter({bounds.midX(), bounds.midY()});
    }
    gridView->setFrame(bounds);
    // The half point puts the middle of the one point line exactly on the canvas centre.
    viewAlignVerticle->setFrame({0, bounds.midY() - 0.5, bounds.width(), 1});
    viewAlignHorizontal->setFrame({bounds.midX() - 0.5, 0, 1, bounds.height()});
    resizeBackdropToCanvas();
}

void ImageEditorViewController::manageFrontViewsOfMainView() {
    // Each view is brought to the front in turn, so the last in the list ends on top. Views that
    // do not exist yet or sit elsewhere are passed over. Code that adds or raises a layer calls
    // this afterwards.
    for (const ui::ViewPtr& top : {ui::ViewPtr(textFieldMeme), ui::ViewPtr(btnWaterMark), ui::ViewPtr(gridView),
                                   viewAlignVerticle, viewAlignHorizontal})
        if (top && top->superview() == viewMain.get()) viewMain->bringSubviewToFront(top.get());
}

// ---- Canvas gestures (none while the photo fills the canvas at its own shape)

void ImageEditorViewController::handlePan(ui::GestureRecognizer& gesture) {
    if (selectedRatio == PhotoCanvasRatio::kOwnShapeRow) return;
    auto& pan = static_cast<ui::PanGestureRecognizer&>(gesture);
    auto state = gesture.state();
    if (state == ui::GestureState::Began) return;
    // Any state other than a change ends the drag, whether it finished or was cancelled, so the
    // guides go and the snap flags start afresh.
    if (state != ui::GestureState::Changed) {
        for (const ui::ViewPtr& v : {viewAlignHorizontal, viewAlignVerticle, ui::ViewPtr(gridView)}) v->setHidden(true);
        snappedX_ = snappedY_ = false;
        return;
    }
    gridView->setHidden(false);
    // The translation is reset to zero after each event, so this is the distance since the last
    // one and is added to the current centre.
    Point move = pan.translationIn(viewMain.get());
    Point center{mainImageView->center().x + move.x, mainImageView->center().y + move.y};
    Rect bounds = viewMain->bounds();
    // Within kSnapDistance of the middle the value is set exactly on it and the guide line shows.
    // The flag stays set while the photo rests there, which limits the haptic tick to the moment
    // of arrival.
    auto snap = [&](double& value, double middle, const ui::ViewPtr& line, bool& snapped) {
        if (std::fabs(value - middle) <= kSnapDistance) {
            value = middle;
            if (!snapped) AppDelegate::shared()->haptikFeedback();  // once per entry
            snapped = true;
            line->setHidden(false);
        } else {
            snapped = false;
            line->setHidden(true);
        }
    };
    // The two axes snap independently: the height of the centre drives the level line and its
    // horizontal position drives the upright one.
    snap(center.y, bounds.height() / 2, viewAlignVerticle, snappedY_);
    snap(center.x, bounds.width() / 2, viewAlignHorizontal, snappedX_);
    mainImageView->setCenter(center);
    pan.setTranslation({0, 0}, viewMain.get());
}

void ImageEditorViewController::handlePinch(ui::GestureRecognizer& gesture) {
    if (selectedRatio == PhotoCanvasRatio::kOwnShapeRow) return;
    auto& pinch = static_cast<ui::PinchGestureRecognizer&>(gesture);
    switch (gesture.state()) {
        case ui::GestureState::Began:
            // The scale reported later is relative to the start of the pinch, so each change is
            // worked out from these stored bounds and not from the current ones.
            tempImageBound = mainImageView->bounds();
            tempImageCenter = mainImageView->center();
            gridView->setHidden(false);
            break;
        case ui::GestureState::Changed:
            // Bounds of 300 by 200 at a scale of 1.5 become 450 by 300. The transform is
            // untouched, so a rotation made earlier is kept.
            mainImageView->setBounds({0, 0, tempImageBound.width() * pinch.scale(), tempImageBound.height() * pinch.scale()});
            mainImageView->setCenter(tempImageCenter);
            // Keeps the size slider in step with the pinch: the photo's longer side over the same
            // side of the canvas, so a width of 450 on a canvas 390 wide gives about 1.15. A
            // canvas without size is skipped to avoid dividing by zero.
            if (auto b = mainImageView->bounds(), c = viewMain->bounds(); sliderAdjust && c.width() > 0 && c.height() > 0)
                sliderAdjust->setValue(b.height() > b.width() ? b.height() / c.height() : b.width() / c.width());
            break;
        default:
            gridView->setHidden(true);
    }
}

void ImageEditorViewController::handleRotate(ui::GestureRecognizer& gesture) {
    if (selectedRatio == PhotoCanvasRatio::kOwnShapeRow) return;
    auto& rotation = static_cast<ui::RotationGestureRecognizer&>(gesture);
    mainImageView->setTransform(mainImageView->transform().rotated(rotation.rotation()));
    // Without this reset the whole angle since the start would be added again on each event:
    // reports of 10 and then 15 degrees would turn the photo by 25.
    rotation.setRotation(0);
}

// ---- Tool strip

void ImageEditorViewController::buildToolStrip(ui::View& root) {
    auto facts = foundation::Device::current();
    double y = root.bounds().height() - facts.safeAreaInsets.bottom - kToolStripHeight;
    viewBottom = std::make_shared<ui::View>(Rect{0, y, root.bounds().width(), kToolStripHeight});
    viewBottom->setBackgroundColor(kEditorPanelColor);
    root.addSubview(viewBottom);
    collectionVw = makeStrip({0, (kToolStripHeight - kToolCellHeight) / 2, root.bounds().width(), kToolCellHeight},
                             {kToolCellWidth, kToolCellHeight});
    collectionVw->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewBottom->addSubview(collectionVw);
}

std::shared_ptr<ui::CollectionView> ImageEditorViewController::makeStrip(Rect frame, Size itemSize) {
    auto strip = makeEditorStrip(frame, itemSize);
    return strip;
}

void ImageEditorViewController::tapOnBar() {
    AppDelegate::shared()->haptikFeedback();
    // The list is filled before the strip gets its data source, so the first reload already finds
    // the tools.
    arrayEditFeatures = EditFeatures::addDefaultMenusForType(0);
    auto me = self();
    collectionVw->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVw->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collectionVw->reloadData();
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::toolCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    // numberOfItems reports one item more than there are tools, and that last index is the Manage
    // entry. It is not in arrayEditFeatures and must not be used to index it.
    bool entry = size_t(path.item) >= arrayEditFeatures.size();  // the tool-order entry ends the strip
    const auto& item = entry ? *ManageOrderEntry::item() : *arrayEditFeatures[size_t(path.item)];
    std::string title = item.strEditFeatureTitle.value_or("");
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(circular("CircularStd-Book", 12));
    cell->lblTitle->setTextColor(Color::whiteColor());
    auto icon = AppPictures::named(item.strEditFeatureImage.value_or(""), foundation::Device::current().scale);
    // Cells are reused, so a missing icon has to set null; otherwise the picture of the tool shown
    // there before would remain.
    cell->imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::whiteColor());
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    cell->viewImageSuper->setBorderWidth(2);
    cell->viewImageSuper->setBorderColor(kEditorDarkGrey);
    cell->viewImageSuper->setCornerRadius(cell->bounds().width() / 2);
    cell->lblSubTile->setHidden(true);
    bool badge = showsNewBadge(title);
    cell->dotNew->setHidden(!badge);
    if (badge) cell->dotNew->setImage(AppPictures::named("newBadgeSmall", foundation::Device::current().scale));
    cell->setAccessibilityLabel(title);
    // While the photo fills the canvas at its own shape, no background can be seen, so the tool is
    // dimmed and takes no touches. Both properties are written either way because the cell may
    // come back for another tool.
    bool dimmed = title == "Background" && selectedRatio == PhotoCanvasRatio::kOwnShapeRow;
    cell->setAlpha(dimmed ? 0.5 : 1);
    cell->setUserInteractionEnabled(!dimmed);
    return cell;
}

// A tool new since the last version carries a badge until it is first
// used; only after an update, never on a first install.
bool ImageEditorViewController::showsNewBadge(const std::string& title) {
    // Pairs of tool title and the defaults key that records its first use. The dispatch below sets
    // these keys, so a title or key changed in one place must be changed in the other.
    static const std::pair<const char*, const char*> kBadged[] = {
        {"Mosaic", "NewBrush"},     {"Watermark", "WatermarkImageEditor"}, {"Meme", "nsudNewMemeDouble"},
        {"Filter", "NewArtistic"}, {"Bg Eraser", "NewBackgroundsRemove"}, {"Doodle", "NewCustomBrush"},
    };
    auto& defaults = foundation::UserDefaults::standard();
    auto versions = defaults.arrayForKey("VersionInstalled");
    // Fewer than two recorded versions means that the app has not been updated since it was
    // installed.
    if (!versions || versions->size() < 2) return false;
    for (const auto& [tool, key] : kBadged)
        if (title == tool) return !defaults.boolForKey(key);
    return false;
}

// ---- Tool dispatch

void ImageEditorViewController::showOptionsForFeatureAtIndexPath(ui::IndexPath path) {
    // Closes whatever is open before the index is checked, so even a tap that leads nowhere leaves
    // no old panel behind.
    hideAllOption();
    if (path.item < 0 || size_t(path.item) >= arrayEditFeatures.size() || !arrayEditFeatures[size_t(path.item)]) return;
    // Tools are found by title, not by position, because the user can reorder the strip. A title
    // that matches no branch ends in inertTool.
    std::string title = arrayEditFeatures[size_t(path.item)]->strEditFeatureTitle.value_or("");
    auto& defaults = foundation::UserDefaults::standard();
    if (title == "Filter") {
        // The key is stored before the reload, so the redrawn cell asks showsNewBadge again and
        // loses its badge.
        defaults.setBool("NewArtistic", true);
        collectionVw->reloadData();
        titled(title);
        showFilterOption();
    } else if (title == "Background") {
        titled(title);
        showBackgroundOption();
    } else if (title == "Overlay") {
        titled(title);
        showOverlayOption();
    } else if (title == "Adjust") {
        titled(title);
        showEditOption();
    } else if (title == "Rotate" || title == "Size" || title == "Frame") {
        // Tools whose choices open above the strip change the title and hide the title bar buttons
        // through titled; those that open another screen mostly leave the bar alone.
        titled(title);
        if (title == "Rotate") showAdjustOption();
        else if (title == "Size") showRatioOption();
        else showFrameOption();
    } else if (title == "Crop") {
        cropImage();
    } else if (title == "Change") {
        changeImage();
    } else if (title == "Bg Eraser") {
        removeBackground();
    } else if (title == "Mirror") {
        showMirrorScreen();
    } else if (title == "Color Pop") {
        PhotoSplashAnswers::present(*this, "ColorSplashCreatorViewController");
    } else if (title == "Mosaic") {
        PhotoSplashAnswers::present(*this, "BlurSplashCreatorViewController");
    } else if (title == "Eraser") {
        PhotoSplashAnswers::present(*this, "ImageEraserViewController");
    } else if (title == "Retouch") {
        showRetouchScreen();
    } else if (title == "Cutout") {
        showStickerCreator();
    } else if (title == "Sticker") {
        showStickerPicker();
    } else if (title == "Text") {
        titled(title);
        addTextAndShowTextOption();
    } else if (title == "Meme") {
        defaults.setBool("nsudNewMemeDouble", true);
        collectionVw->reloadData();
        showMemeOption();
    } else if (title == "QuickText") {
        setTitleBarButtonsHidden(true);
        addMemeToVideo();
    } else if (title == "Watermark") {
        titled(title);
        watermarkClick();
    } else if (title == "Doodle") {
        defaults.setBool("NewCustomBrush", true);
        collectionVw->reloadData();
        showDrawingScreen();
    } else {
        inertTool(title);
    }
}

void ImageEditorViewController::inertTool(const std::string& title) {
    foundation::logLine("photo editor: the tool \"" + title + "\" is not available yet");
}

// Pushes a screen that takes the photo; one not built yet is only logged.
void ImageEditorViewController::openScreen(const std::string& storyboard, const std::string& identifier) {
    if (!ui::ScreenFactory::isRegistered(storyboard, identifier)) {
        foundation::logLine("photo editor: " + storyboard + "/" + identifier + " is not available yet");
        return;
    }
    auto screen = ui::ScreenFactory::instantiate(storyboard, identifier);
    if (auto* nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

void ImageEditorViewController::titled(const std::string& title) {
    changeTitleTo(title);
    setTitleBarButtonsHidden(true);
}

void ImageEditorViewController::setTitleBarButtonsHidden(bool hidden) {
    // The Compare button is not in this list, so its visibility has to be handled apart from the
    // others.
    for (const auto& button : {btnSave, btnBack, btnHelp, btnResizeMainView}) button->setHidden(hidden);
}

void ImageEditorViewController::changeTitleTo(const std::string& title) { title_.change(lblTitle, title, kPanelAnimation); }

// Background removal: acts on the segmenter's answer for this run only.
void ImageEditorViewController::removeBackground() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool("NewBackgroundsRemove", true);
    defaults.synchronize();
    collectionVw->reloadData();
    // The centre is stored first and set again after the bounds change, so the photo stays where
    // the user put it.
    tempImageCenter = mainImageView->center();
    tempImageBound = mainImageView->bounds();
    ui::ProgressHUD::show("Removing Background..");
    if (subImage) {
        mainImageSize = PhotoCanvasRatio::fitted(subImage->size(), mainImageView->bounds().size);
        mainImageView->setBounds({0, 0, mainImageSize.width, mainImageSize.height});
        mainImageView->setCenter(tempImageCenter);
    }
    // Every start gets a new number. If a second run begins while the first is working, the first
    // answer finds 2 instead of 1 and returns without touching the photo or the progress display,
    // which then belong to the second run.
    uint64_t run = ++removalRun_;
    std::weak_ptr<ImageEditorViewController> weak = self();
    auto finish = [weak, run](graphics::ImagePtr cutOut) {
        auto me = weak.lock();
        if (!me || run != me->removalRun_) return;  // gone, or a later run took over
        ui::ProgressHUD::dismiss();
        // On failure the working copy and the edits stay as they were, and the user only sees the
        // message.
        if (!cutOut || cutOut->pixelWidth() == 0 || cutOut->pixelHeight() == 0) {
            ui::Toast::show(kRemoveFailedText);
            return;
        }
        // The cut-out becomes the working copy before universalImageEdit runs, so the existing
        // edits are applied to it. The photo view is refitted afterwards, since the cut-out may
        // have another shape.
        me->subImage = cutOut;
        me->universalImageEdit();
        me->mainImageSize = PhotoCanvasRatio::fitted(cutOut->size(), me->mainImageView->bounds().size);
        me->mainImageView->setBounds({0, 0, me->mainImageSize.width, me->mainImageSize.height});
        me->mainImageView->setCenter(me->tempImageCenter);
    };
    // Taken now, so the segmenter works on the picture the user saw at the tap even if subImage is
    // replaced during the delay.
    auto picture = subImage;
    // Starting from a later turn of the run loop leaves it free to draw the progress display
    // before the work begins.
    foundation::RunLoop::main().after(kSegmentationDelay, [picture, finish] {
        auto vision = VisionView::shared();
        vision->getImageAfterCropingWithTopCropImage(picture);
        vision->applyFilter(finish);
    });
}

// ---- Help

namespace {

constexpr const char* kHelpTitle = "Editing your photo";
constexpr const char* kHelpText =
    "Slide the strip at the bottom to find a tool and tap it: its choices open above the strip and show on "
    "the photo at once. Hold Compare, at the top, to see the photo as it was. Manage, at the end of the "
    "strip, puts the tools in the order you like. Save when you are done.";

}  // namespace

void ImageEditorViewController::helpClick() {
    auto gotIt = std::make_shared<BottomAction>();
    gotIt->strTitle = "Got it";
    BottomAlertViewController::showAlertWithButtons({gotIt}, std::string(kHelpTitle), std::string(kHelpText), self(),
                                                    AppPictures::named("ImageEditorHelp", foundation::Device::current().scale));
}

// ---- Back prompt

void ImageEditorViewController::backClick() {
    isSave = false;
    AppDelegate::shared()->haptikFeedback();
    std::weak_ptr<ImageEditorViewController> weak = self();
    // The two answers are to save the state as a draft or to leave the screen. Both hold the
    // screen weakly, as the prompt may outlast it.
    showSaveProjectPrompt(
        "If you go back now, your photo edits will be discarded.", "Click on save project to continue later.", self(),
        kDraftWriteDelay,
        [weak] {
            if (auto me = weak.lock()) me->saveCurrentState();
        },
        [weak] {
            if (auto me = weak.lock())
                if (auto* nav = me->navigationController()) nav->popViewController(true);
        });
}

// ---- Collection views

int ImageEditorViewController::numberOfItems(ui::CollectionView& view, int) {
    // The helpers return an empty optional for a strip that is not theirs, so the checks fall
    // through from one group to the next. A strip that nobody claims has no items.
    if (auto count = layerStripCount(view)) return *count;
    // One more than the number of tools, for the Manage entry at the end.
    if (&view == collectionVw.get()) return int(arrayEditFeatures.size()) + 1;
    if (auto count = geometryItemCount(view)) return *count;
    if (&view == collectionVwEdit.get()) return int(AdjustPanelRows::kCount);
    if (&view == collectionVwFilterCategory.get()) return int(arrayFilterCategory.size());
    if (&view == collectionVwFilters.get()) {
        // The chosen category may lie outside the list or be null, for instance while the list is
        // empty; the filter strip then shows nothing.
        if (selectedFilterCategory >= arrayFilterCategory.size() || !arrayFilterCategory[selectedFilterCategory])
            return 0;
        return int(PhotoFilterCategories::itemCount(*arrayFilterCategory[selectedFilterCategory]));
    }
    if (auto count = packStripItemCount(view)) return *count;
    return 0;
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::cellForItem(ui::CollectionView& view,
                                                                               ui::IndexPath path) {
    // Has to assign the strips to the same helpers as numberOfItems does, otherwise a strip would
    // get its count from one helper and its cells from another. Whatever is left over is taken to
    // be the filter strip.
    if (layerStripCount(view)) return layerStripCell(view, path);
    if (&view == collectionVw.get()) return toolCell(view, path);
    if (auto cell = geometryCell(view, path)) return cell;
    if (&view == collectionVwEdit.get()) return editCell(view, path);
    if (&view == collectionVwFilterCategory.get()) return filterCategoryCell(view, path);
    if (auto cell = packStripCell(view, path)) return cell;
    return filterCell(view, path);
}

void ImageEditorViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    AppDelegate::shared()->haptikFeedback();
    // The geometry and layer helpers report whether the tap was theirs; the first to accept it
    // ends the handling.
    if (geometrySelect(view, path)) return;
    if (layerStripSelect(view, path)) return;
    if (&view == collectionVw.get()) {
        // An index equal to the number of tools is the Manage entry, which opens the tool order
        // and must not reach the dispatch.
        if (size_t(path.item) == arrayEditFeatures.size()) return ManageOrderEntry::open(0, *this);
        showOptionsForFeatureAtIndexPath(path);
        // Redraws the strip after the tool has run, since a badge or the dimmed Background cell
        // may have changed.
        collectionVw->reloadData();
    } else if (&view == collectionVwEdit.get()) {
        selectEditRow(size_t(path.item));
    } else if (&view == collectionVwFilterCategory.get()) {
        selectFilterCategory(size_t(path.item));
    } else if (&view == collectionVwFilters.get()) {
        selectFilterItem(size_t(path.item));
    } else {
        packStripSelect(view, path);
    }
}

std::optional<Size> ImageEditorViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                           ui::IndexPath path) {
    // Asked before the fixed sizes below, so a strip of text, meme or watermark cells gets its own
    // size; 50 by 70 is what remains for the filters.
    if (auto size = layerStripItemSize(view, path)) return size;
    if (&view == collectionVw.get() || &view == collectionVwEdit.get() || isGeometryStrip(view))
        return Size{kToolCellWidth, kToolCellHeight};
    if (auto size = packStripItemSize(view, path)) return size;
    if (&view == collectionVwFilterCategory.get()) return Size{90, 50};
    return Size{50, 70};
}

// Tool strips centre their items: max(s, (W - 58 n - s (n - 1)) / 2) on each side.
std::optional<foundation::EdgeInsets> ImageEditorViewController::insetForSection(ui::CollectionView& view,
                                                                                 ui::CollectionViewLayout&, int) {
    // Strips outside this list keep the insets of their own layout.
    if (&view != collectionVw.get() && &view != collectionVwEdit.get() && &view != collectionVwAdjust.get() &&
        &view != collectionVwKeyboardMenu.get() && &view != collectionVwMeme.get())
        return std::nullopt;
    double n = numberOfItems(view, 0);
    // With a spacing of 10 for illustration, 5 items on a screen 390 wide leave (390 - 290 - 40) /
    // 2 = 30 on each side. With 15 items the result is negative, so the spacing itself is used and
    // the strip scrolls.
    double side = std::max(kEditorStripSpacing, (this->view()->bounds().width() - kToolCellWidth * n - kEditorStripSpacing * (n - 1)) / 2);
    return foundation::EdgeInsets{0, side, 0, side};
}

}  // namespace velta
