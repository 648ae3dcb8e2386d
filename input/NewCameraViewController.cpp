/*
 * Runs the selfie camera screen: it builds the preview, the option strip and the sliding panels,
 * restores stored choices and turns taps into camera, filter, layout and sticker actions. loadView
 * creates the views, viewDidLoad fills and connects them, and the camera is set up only after a
 * delay, so stillCamera may still be null when a callback runs. One data source and delegate
 * serves the collection views, telling them apart by address. Option choices live in members, are
 * written to the user defaults when they change and come back through setUp. Callbacks that may
 * outlast the screen hold it weakly.
 */
#include "input/NewCameraViewController.h"

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "input/SelfieCamInstructionViewController.h"
#include "input/SelfieLayouts.h"
#include "input/SelfieStickerCatalogue.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/GridView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/media/CaptureDevice.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/system/Application.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Camera", "NewCameraViewController", NewCameraViewController);

namespace {

using foundation::Rect;
using foundation::Size;

constexpr double kBottomHeight = 140;
constexpr double kFilterPanelHeight = 130, kLayoutPanelHeight = 110, kStickerPanelHeight = 210;
constexpr double kPanelDuration = 0.2;
// One number ties the option strip together: it sizes the icon table, gives the item count and
// divides the width in sizeForItem. An option's position is also its case in optionTapped and
// configureOptionCell, so adding or moving one means changing all of these together. A table with
// too few names would hold null pointers at its end, which must not reach std::string.
constexpr int kOptionCount = 8;
const char* const kOptionIcons[kOptionCount] = {"ic1", "ic2", "ic3", "ic4", "ic5", "ic6", "ic7", "flash_auto"};

foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

// A button over the camera's picture: a white sign when it has one (its
// name then only for finding it), else its name in white.
std::shared_ptr<ui::Button> makeButton(Rect frame, const std::string& title, const char* sign = nullptr) {
    auto button = std::make_shared<ui::Button>(frame);
    // A sign whose picture cannot be found falls back to the title as text, so the button does not
    // end up blank.
    auto picture = sign ? AppPictures::named(sign, foundation::Device::current().scale) : nullptr;
    if (picture) {
        button->setImage(picture->withTemplateRendering());
        button->setTintColor(graphics::Color::whiteColor());
        button->setAccessibilityLabel(title);
    } else {
        button->setTitle(title);
        button->setTitleColor(graphics::Color::whiteColor());
    }
    button->setAccessibilityValue(title);
    return button;
}

std::shared_ptr<ui::CollectionView> strip(Rect frame) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(6);
    auto view = std::make_shared<ui::CollectionView>(frame, layout);
    view->setBackgroundColor(graphics::Color::clear());
    view->setShowsHorizontalScrollIndicator(false);
    return view;
}

}  // namespace

// Stops work that could still report back: running downloads, the sticker request and the timer.
// Null entries in downloads_ are skipped because a task handle may be empty. weakSelf must not be
// used in here, as no shared_ptr owns the object any more and shared_from_this would throw.
NewCameraViewController::~NewCameraViewController() {
    for (auto& task : downloads_)
        if (task) task->cancel();
    if (stickerRequest_) stickerRequest_->cancel();
    if (timer) timer->invalidate();
}

// Gives the callbacks a reference that does not keep the controller alive. It works only once a
// shared_ptr owns the controller, so it cannot be called from a constructor.
std::weak_ptr<NewCameraViewController> NewCameraViewController::weakSelf() {
    return std::static_pointer_cast<NewCameraViewController>(shared_from_this());
}

// ---- Layout

void NewCameraViewController::loadView() {
    const Size size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black());
    // The builders below add their views to view(), so the root has to be set before they run.
    // Their order is also the stacking order: the panels come last and therefore slide over the
    // camera picture and the bottom bar.
    setView(root);
    buildCameraArea(size);
    buildBottomBar(size);
    buildPanels(size);
    buildStickerPanel(size);
}

void NewCameraViewController::buildCameraArea(Size size) {
    viewCamera = std::make_shared<ui::View>(Rect{{0, 0}, size});
    viewCamera->setAccessibilityValue("viewCamera");
    view()->addSubview(viewCamera);
    ImgCamera = std::make_shared<ui::View>(viewCamera->bounds());
    ImgCamera->setUserInteractionEnabled(false);
    viewCamera->addSubview(ImgCamera);
    imgPreview = std::make_shared<ui::ImageView>(ImgCamera->bounds());
    imgPreview->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgPreview->setClipsToBounds(true);
    ImgCamera->addSubview(imgPreview);
    gridView = std::make_shared<GridView>(viewCamera->bounds());
    gridView->setUserInteractionEnabled(false);
    gridView->isSymetric = true;
    gridView->numberOfLine = 3;
    gridView->gridColor = graphics::Color::white(1, 0.6);
    viewCamera->addSubview(gridView);
    // The loop runs over the addresses of the members, so each new view is stored in vwLeft,
    // vwRight, vwTop or vwBottom itself. They start with an empty frame and cover nothing until
    // they are given one.
    for (auto* mask : {&vwLeft, &vwRight, &vwTop, &vwBottom}) {
        *mask = std::make_shared<ui::View>(Rect{});
        (*mask)->setBackgroundColor(graphics::Color::black());
        (*mask)->setUserInteractionEnabled(false);
        viewCamera->addSubview(*mask);
    }
    lblNoFace = std::make_shared<ui::Label>(Rect{20, size.height / 2 - 20, size.width - 40, 40});
    lblNoFace->setText("No face found");
    lblNoFace->setTextAlignment(graphics::TextAlignment::Center);
    lblNoFace->setHidden(true);
    viewCamera->addSubview(lblNoFace);

    viewFilterAnimation = std::make_shared<ui::View>(Rect{0, size.height / 2 - 60, size.width, 80});
    viewFilterAnimation->setUserInteractionEnabled(false);
    viewFilterAnimation->setAlpha(0);
    cvFilterAnimation = strip(viewFilterAnimation->bounds());
    cvFilterAnimation->registerCellClass<FilterCollectionViewCell>("cell");
    viewFilterAnimation->addSubview(cvFilterAnimation);
    view()->addSubview(viewFilterAnimation);

    // Only the size matters here: setUp later moves the centres to the left and right edges, so
    // with a width of 400 the sliders cover 0 to 40 and 360 to 400.
    sliderFilterIntesity = std::make_shared<ui::Slider>(Rect{0, 0, 40, size.height * 0.4});
    sliderBeauty = std::make_shared<ui::Slider>(Rect{0, 0, 40, size.height * 0.4});
    for (auto& slider : {sliderFilterIntesity, sliderBeauty}) {
        slider->setVertical(true);
        slider->minimumTrackTintColor = graphics::Color::whiteColor();
        slider->maximumTrackTintColor = graphics::Color::black();
        view()->addSubview(slider);
    }
    sliderFilterIntesity->setAccessibilityValue("sliderFilterIntesity");
    sliderBeauty->setAccessibilityValue("sliderBeauty");

    viewMessage = std::make_shared<ui::View>(Rect{size.width / 2 - 140, size.height * 0.3, 280, 44});
    viewMessage->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.6));
    viewMessage->setCornerRadius(8);
    viewMessage->setUserInteractionEnabled(false);
    lblMessage = std::make_shared<ui::Label>(viewMessage->bounds());
    lblMessage->setTextAlignment(graphics::TextAlignment::Center);
    viewMessage->addSubview(lblMessage);
    view()->addSubview(viewMessage);

    btnBack = makeButton({8, 24, 44, 44}, "Back");
    btnSetting = makeButton({size.width / 2 - 22, 24, 44, 44}, "Settings", "Adjust");
    btnFlash = makeButton({size.width - 104, 24, 44, 44}, "Flash", "flash_auto");
    btnRotate = makeButton({size.width - 52, 24, 44, 44}, "Rotate", "Rotate");
    for (auto& b : {btnBack, btnSetting, btnFlash, btnRotate}) view()->addSubview(b);
    viewOption = std::make_shared<ui::View>(Rect{0, 72, size.width, 50});
    viewOption->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.4));
    collectionViewOptions = strip(viewOption->bounds());
    // The eight options are each an eighth of the width, so they fit exactly only without gaps;
    // the 6 points from strip would add 42. The cast is valid because strip creates a FlowLayout.
    static_cast<ui::FlowLayout&>(*collectionViewOptions->collectionViewLayout()).setMinimumLineSpacing(0);
    collectionViewOptions->registerCellClass<FilterCollectionViewCell>("optionCell");
    viewOption->addSubview(collectionViewOptions);
    view()->addSubview(viewOption);
}

void NewCameraViewController::buildBottomBar(Size size) {
    viewBottomContainer = std::make_shared<ui::View>(Rect{0, size.height - kBottomHeight, size.width, kBottomHeight});
    view()->addSubview(viewBottomContainer);
    viewBottom = std::make_shared<ui::View>(viewBottomContainer->bounds());
    viewBottomContainer->addSubview(viewBottom);
    btnGallary = makeButton({24, 50, 50, 50}, "Gallery");
    viewBtnCaptureBg = std::make_shared<ui::View>(Rect{size.width / 2 - 40, 30, 80, 80});
    viewBtnCaptureBg->setBackgroundColor(graphics::Color::white(1, 0.3));
    btnCapture = std::make_shared<ui::Button>(Rect{size.width / 2 - 34, 36, 68, 68});
    btnCapture->setBackgroundColor(graphics::Color::whiteColor());
    btnCapture->setAccessibilityValue("Capture");
    btnCapture->setAccessibilityLabel("Capture");
    // Covers the same height as the capture button and ignores touches, so a tap on the shown time
    // still reaches the button below it.
    lblCurrentTime = std::make_shared<ui::Label>(Rect{size.width / 2 - 40, 36, 80, 68});
    lblCurrentTime->setTextAlignment(graphics::TextAlignment::Center);
    lblCurrentTime->setNumberOfLines(2);
    lblCurrentTime->setUserInteractionEnabled(false);
    lblCurrentTime->setHidden(true);
    btnShowFilter = makeButton({size.width - 74, 50, 50, 50}, "Filters", "filter");
    btnStickers = makeButton({size.width - 134, 50, 50, 50}, "Stickers");
    for (auto& v : std::vector<ui::ViewPtr>{btnGallary, viewBtnCaptureBg, btnCapture, lblCurrentTime, btnShowFilter,
                                            btnStickers})
        viewBottom->addSubview(v);
}

void NewCameraViewController::buildPanels(Size size) {
    // Starts with its top at the lower edge of the screen and is therefore out of sight; movePanel
    // only changes this y value.
    viewFilter = std::make_shared<ui::View>(Rect{0, size.height, size.width, kFilterPanelHeight});
    viewFilter->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.5));
    btnDownFilter = makeButton({size.width - 50, 0, 44, 36}, "Close Filters");
    btnRandomFilter = makeButton({6, 0, 80, 36}, "Random");
    collectionViewFilter = strip({0, 40, size.width, 74});
    collectionViewFilter->registerCellClass<FilterCollectionViewCell>("filterCell");
    for (auto& v : std::vector<ui::ViewPtr>{btnDownFilter, btnRandomFilter, collectionViewFilter})
        viewFilter->addSubview(v);
    view()->addSubview(viewFilter);

    viewLayout = std::make_shared<ui::View>(Rect{0, size.height, size.width, kLayoutPanelHeight});
    viewLayout->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.5));
    btnDownLayout = makeButton({size.width - 50, 0, 44, 36}, "Close Layouts");
    collectionViewLayout = strip({0, 40, size.width, 62});
    collectionViewLayout->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewLayout->addSubview(btnDownLayout);
    viewLayout->addSubview(collectionViewLayout);
    view()->addSubview(viewLayout);
}

// ---- Load

void NewCameraViewController::viewDidLoad() {
    AppDelegate::shared()->logEvent("Selfie Cam");
    isStickerfFeatureDisable = checkForStickerFeatureAvailability();
    // setUp restores the stored flags first, since the option strip that viewBottomSetup loads
    // draws its icons from them.
    setUp();
    viewStickerSetup();
    viewBottomSetup();
    viewFilterSetup();
    viewLayoutSetup();
    auto weak = weakSelf();
    // The screen can be left before the delay ends. The weak reference then fails to lock and no
    // camera is started for a controller that is gone.
    foundation::RunLoop::main().after(kCameraSetupDelay, [weak] {
        if (auto self = weak.lock()) self->setupCameraSession();
    });
    InstructionViewController::presentIfNeeded(SelfieCamInstructionViewController::kStoryboard,
                                               SelfieCamInstructionViewController::kIdentifier, *this);
    if (!isStickerfFeatureDisable) {
        imaging::FaceDetectorOptions options;
        options.minFaceSize = 0.3;
        options.tracking = true;
        faceDetector = std::make_shared<imaging::FaceDetector>(options);
    }
    observeLifeCycle();
    sys::Application::shared().setStatusBarHidden(true, true);
    ui::ProgressHUD::dismiss();

    // Wraps a member function as a button handler. The controller owns the buttons and they own
    // their handlers, so a strong reference in here would be a cycle that keeps the screen, and
    // the camera with it, alive.
    auto action = [weak](void (NewCameraViewController::*fn)()) {
        return [weak, fn](ui::Control&, ui::ControlEvent) {
            if (auto self = weak.lock()) ((*self).*fn)();
        };
    };
    btnBack->addTarget(ui::TouchUpInside, action(&NewCameraViewController::backClick));
    btnRotate->addTarget(ui::TouchUpInside, action(&NewCameraViewController::rotateClick));
    btnFlash->addTarget(ui::TouchUpInside, action(&NewCameraViewController::flashClick));
    btnSetting->addTarget(ui::TouchUpInside, action(&NewCameraViewController::showHideClick));
    btnShowFilter->addTarget(ui::TouchUpInside, action(&NewCameraViewController::showFilterClick));
    btnDownFilter->addTarget(ui::TouchUpInside, action(&NewCameraViewController::downFilterClick));
    btnDownLayout->addTarget(ui::TouchUpInside, action(&NewCameraViewController::downLayoutClick));
    btnRandomFilter->addTarget(ui::TouchUpInside, action(&NewCameraViewController::randomFilterClick));
    btnCapture->addTarget(ui::TouchUpInside, action(&NewCameraViewController::btnCaptureAction));
    btnStickers->addTarget(ui::TouchUpInside, action(&NewCameraViewController::showStickerView));
    btnDownStickers->addTarget(ui::TouchUpInside, action(&NewCameraViewController::hideStickerView));
    sliderFilterIntesity->onValueChange = [weak](double value, ui::TouchPhase) {
        if (auto self = weak.lock()) self->sliderFilterDirectChange(value);
    };
    sliderBeauty->onValueChange = [weak](double value, ui::TouchPhase) {
        if (auto self = weak.lock()) self->sliderBeautyChange(value);
    };
}

// Brings the screen to its starting state: places the sliders, styles the views and reads back
// what earlier visits stored. The keys must be spelled exactly as in optionTapped, storeVignette
// and storeFocus, odd spellings included, or a stored choice is lost.
void NewCameraViewController::setUp() {
    const Size size = view()->bounds().size;
    sliderFilterIntesity->setCenter({20, size.height / 2});
    sliderBeauty->setCenter({size.width - 20, size.height / 2});
    sliderFilterIntesity->setValue(defaults().floatForKey("SelfieCameraFilterIntensity"));
    sliderBeauty->setValue(0.5);
    timerSecond = 0;
    vignetteCurrentValue = 0;
    blurCurrentValue = 0;
    viewMessage->setHidden(true);
    lblMessage->setFont(graphics::Font("CircularStd-Book", 15));
    lblMessage->setTextColor(graphics::Color::whiteColor());
    btnGallary->setCornerRadius(5);
    btnGallary->setClipsToBounds(true);
    lblNoFace->setFont(graphics::Font("HelveticaNeue-Light", 20));
    lblNoFace->setTextColor(graphics::Color::whiteColor());
    viewBtnCaptureBg->setCornerRadius(viewBtnCaptureBg->bounds().size.height / 2);
    btnCapture->setCornerRadius(btnCapture->bounds().size.height / 2);
    btnCapture->setBorderWidth(4);
    btnCapture->setBorderColor(graphics::Color::white(1, 0.7));
    updateGallary();
    // A negative stored number is raised to 0 before the cast; -1 would otherwise become
    // 18446744073709551615 as a uint64_t.
    selectedIndexFilter = static_cast<uint64_t>(std::max<int64_t>(0, defaults().integerForKey("currentFilterIndex")));
    timerSecond = static_cast<uint64_t>(std::max<int64_t>(0, defaults().integerForKey("currentTime")));
    setupTimerButton();
    flashStatus = 0;
    strFlashImageName = "flash_off";
    isImageGrid = defaults().boolForKey("imageGridStatus");
    gridView->setHidden(!isImageGrid);
    isSaveImageGallery = defaults().boolForKey("saveImageToGalleryStatus");
    isFrontCamera = defaults().boolForKey("IsFrontCameraMode");
    isScreenClick = defaults().boolForKey("screenClickCameraStatus");
    // The vignette was stored as texts in a dictionary. A missing key or an entry that is not a
    // text reads as an empty string, and without the dictionary the step stays at the 0 set above.
    if (auto v = defaults().dictionaryForKey("vigentteValues")) {
        auto read = [&](const char* key) {
            auto it = v->find(key);
            return it != v->end() && it->second.string() ? *it->second.string() : std::string();
        };
        viggeteStart = foundation::floatValue(read("vignetteStart"));
        viggeteEnd = foundation::floatValue(read("vignetteEnd"));
        // The step is held within 0 to 3 whatever was stored, so a stored 7 becomes 3.
        vignetteCurrentValue = std::clamp<long>(foundation::intValue(read("vignetteCurrentValue")), 0, 3);
    }
    if (auto b = defaults().dictionaryForKey("selectiveBlurCurrentValue")) {
        auto read = [&](const char* key) {
            auto it = b->find(key);
            return it != b->end() && it->second.string() ? *it->second.string() : std::string();
        };
        blurCircleRadiusCurrentValue = foundation::floatValue(read("blurCircleRadiusCurrentValue"));
        blurCurrentValue = std::clamp<long>(foundation::intValue(read("blurCurrentValue")), 0, 3);
    }
    viewOption->setHidden(true);
}

void NewCameraViewController::viewBottomSetup() {
    arrayOptions.clear();
    for (const char* icon : kOptionIcons) arrayOptions.push_back(foundation::Json{{"imageBackground", icon}});
    collectionViewOptions->setDataSource(weakSelf());
    collectionViewOptions->setDelegate(weakSelf());
    reloadOptions();
}

void NewCameraViewController::reloadOptions() { collectionViewOptions->reloadData(); }

// ---- Life cycle

void NewCameraViewController::observeLifeCycle() {
    // Stops the camera while the application is inactive and starts it again when it becomes
    // active. Both handlers do nothing while there is no camera, for example before the delayed
    // set-up has run.
    auto weak = weakSelf();
    auto& centre = foundation::NotificationCenter::defaultCenter();
    lifeCycleObservers_.push_back(centre.addObserver(foundation::notifications::kApplicationWillResignActive,
                                                     [weak](const foundation::Notification&) {
                                                         auto self = weak.lock();
                                                         if (!self || !self->stillCamera) return;
                                                         self->stillCamera->pauseCameraCapture();
                                                         self->stillCamera->stopCameraCapture();
                                                     }));
    lifeCycleObservers_.push_back(centre.addObserver(foundation::notifications::kApplicationDidBecomeActive,
                                                     [weak](const foundation::Notification&) {
                                                         auto self = weak.lock();
                                                         if (!self || !self->stillCamera) return;
                                                         self->stillCamera->resumeCameraCapture();
                                                         self->stillCamera->startCameraCapture();
                                                     }));
}

// Runs on each return to the screen, not only the first. The volume observer added here is removed
// in viewWillDisappear, so a volume change acts as the shutter only while the screen is showing.
void NewCameraViewController::viewWillAppear(bool) {
    checkCameraPermission();
    media::AudioSession::sharedInstance().setActive(true);
    auto weak = weakSelf();
    volumeObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::notifications::kAudioSessionOutputVolumeDidChange, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->btnCaptureAction();
        });
    // A set the album refused stays until it is saved or the layout changes.
    if (!unsavedSet_ && !savingSet_) arrayImages.clear();
    setComplete_ = false;
    if (selectedIndexLayout != 0) addThumbForLayout();
}

void NewCameraViewController::viewWillDisappear(bool) { volumeObserver_.remove(); }

void NewCameraViewController::checkCameraPermission() {
    auto weak = weakSelf();
    // The same refusal serves both ways to a denied camera: an earlier answer and the one given
    // just now. It locks the controller only when it runs, as the user's answer can arrive after
    // the screen has gone.
    auto refuse = [weak] {
        auto self = weak.lock();
        if (!self) return;
        auto alert = ui::AlertController::make("Camera Access Required",
                                               "Please allow access to camera by tapping on Allow button.");
        alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Destructive));
        alert->addAction(ui::AlertAction::make("Allow", ui::AlertActionStyle::Default,
                                               [](ui::AlertAction&) { sys::Application::shared().openSettingsPage(); }));
        self->present(alert, true);
    };
    switch (media::CaptureDevice::authorizationStatus()) {
        case media::AuthorizationStatus::NotDetermined:
            media::CaptureDevice::requestAccess([refuse](bool granted) {
                // The answer may arrive on another thread, so the alert goes through the main
                // queue, where views have to be handled.
                if (!granted) foundation::dispatchMain(refuse);
            });
            break;
        case media::AuthorizationStatus::Denied: foundation::dispatchMain(refuse); break;
        default: break;
    }
}

// Gives up the camera and the timer before the pop, so neither keeps working behind the previous
// screen. Resetting the pointer also leaves nothing for the destructor to invalidate a second
// time.
void NewCameraViewController::backClick() {
    releaseCamera();
    if (timer) timer->invalidate();
    timer.reset();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// ---- Options

void NewCameraViewController::optionTapped(int option) {
    // The option's position selects the action. The switches flip their member first, apply it and
    // then store it under the key setUp reads; the vignette and focus steps also reconnect the
    // filter chain. The reload at the end redraws the icons, whose on or off form depends on the
    // members just changed.
    auto& d = defaults();
    switch (option) {
        case 0: showLayoutView(); break;
        case 1:
            isSaveImageGallery = !isSaveImageGallery;
            showMessage(isSaveImageGallery ? "Remaining in camera mode after capture."
                                           : "Going to editing mode after captur.");
            d.setBool("saveImageToGalleryStatus", isSaveImageGallery);
            d.synchronize();
            break;
        case 2:
            isImageGrid = !isImageGrid;
            gridView->setHidden(!isImageGrid);
            d.setBool("imageGridStatus", isImageGrid);
            d.synchronize();
            break;
        case 3: {
            // The step function is asked twice: once with the old step to learn the next one, then
            // with the new step for the start and end that are stored with it. The members change
            // before connectChain, which takes no arguments and so can only see what they hold.
            auto step = SelfieFilterChain::vignetteStep(vignetteCurrentValue);
            vignetteCurrentValue = step.next;
            auto next = SelfieFilterChain::vignetteStep(vignetteCurrentValue);
            viggeteStart = next.start;
            viggeteEnd = next.end;
            showMessage(vignetteCurrentValue ? foundation::stringWithFormat("Vignette %ld", vignetteCurrentValue) : "No Vignette");
            connectChain();
            storeVignette();
            break;
        }
        case 4:
            blurCurrentValue = SelfieFilterChain::nextFocusStep(blurCurrentValue);
            blurCircleRadiusCurrentValue = SelfieFilterChain::focusRadius(blurCurrentValue);
            showMessage(blurCurrentValue ? foundation::stringWithFormat("Focus %ld", blurCurrentValue) : "No Focus");
            connectChain();
            storeFocus();
            break;
        case 5:
            isScreenClick = !isScreenClick;
            if (isScreenClick) showMessage("Touch a screen to capture");
            d.setBool("screenClickCameraStatus", isScreenClick);
            d.synchronize();
            break;
        case 6: timerClick(); break;
        case 7: flashClick(); break;
        default: break;
    }
    reloadOptions();
}

void NewCameraViewController::storeVignette() {
    // Numbers are written as text because setUp reads only string entries back: a start of 0.3 is
    // stored as "0.300000" and step 2 as "2".
    foundation::PropertyList::Dictionary values{
        {"vignetteStart", foundation::stringWithFormat("%f", viggeteStart)},
        {"vignetteEnd", foundation::stringWithFormat("%f", viggeteEnd)},
        {"vignetteCurrentValue", foundation::stringWithFormat("%ld", vignetteCurrentValue)}};
    defaults().setObject("vigentteValues", values);
    defaults().synchronize();
}

void NewCameraViewController::storeFocus() {
    foundation::PropertyList::Dictionary values{
        {"blurCircleRadiusCurrentValue", foundation::stringWithFormat("%f", blurCircleRadiusCurrentValue)},
        {"blurCurrentValue", foundation::stringWithFormat("%ld", blurCurrentValue)}};
    defaults().setObject("selectiveBlurCurrentValue", values);
    defaults().synchronize();
}

// ---- Panels and messages

void NewCameraViewController::movePanel(const std::shared_ptr<ui::View>& panel, bool open,
                                        const std::shared_ptr<ui::View>& bar) {
    // Slides a panel in or out by changing only its y position. On a screen 800 high, a 130 point
    // panel opens at 670 and closes at 800, just below the edge. The bar it covers is hidden at
    // once rather than animated, and comes back when the panel closes.
    const Size size = view()->bounds().size;
    bar->setHidden(open);
    Rect frame = panel->frame();
    frame.origin.y = open ? size.height - frame.size.height : size.height;
    ui::animate(kPanelDuration, [panel, frame] { panel->setFrame(frame); });
}

void NewCameraViewController::showFilterClick() { movePanel(viewFilter, true, viewBottom); }
void NewCameraViewController::downFilterClick() { movePanel(viewFilter, false, viewBottom); }
void NewCameraViewController::showLayoutView() { movePanel(viewLayout, true, viewBottom); }
void NewCameraViewController::downLayoutClick() { movePanel(viewLayout, false, viewBottom); }
// The sticker panel hides the whole bottom container, while the filter and layout panels hide only
// viewBottom inside it.
void NewCameraViewController::showStickerView() { movePanel(viewStickers, true, viewBottomContainer); }
void NewCameraViewController::hideStickerView() { movePanel(viewStickers, false, viewBottomContainer); }

void NewCameraViewController::showHideClick() {
    // Whether to show is read from the hidden flag before anything changes. The strip is made
    // visible with its starting alpha first, since a hidden view would fade unseen; after fading
    // out it is hidden again, which the next call relies on to see it as closed.
    const bool show = viewOption->isHidden();
    btnSetting->setSelected(show);
    viewOption->setHidden(false);
    viewOption->setAlpha(show ? 0 : 1);
    auto option = viewOption;
    ui::animate(0.1, [option, show] { option->setAlpha(show ? 1 : 0); },
                [option, show](bool) { option->setHidden(!show); });
}

void NewCameraViewController::showMessage(const std::string& text) {
    lblMessage->setText(text);
    // Drops the animations of an earlier message, so its fade-out cannot cut this one short.
    viewMessage->removeAllAnimations();
    viewMessage->setHidden(false);
    auto message = viewMessage;
    // Fades in for 0.1 seconds, rests for 0.5 and fades out in 0.1. The view is hidden only when
    // the fade-out ran to its end: an interrupted one means a newer message is on display, and
    // hiding would remove it.
    ui::animate(0.1, 0, ui::BeginFromCurrentState, [message] { message->setAlpha(1); },
                [message](bool) {
                    ui::animate(0.1, 0.5, 0, [message] { message->setAlpha(0); },
                                [message](bool finished) {
                                    if (finished) message->setHidden(true);
                                });
                });
}

// Shows the newest image of the album on the gallery button. The fetch sorts newest first, so the
// front asset is the latest one, and the empty test has to come before front() is used.
void NewCameraViewController::updateGallary() {
    auto button = btnGallary;
    ui::animate(0.1, [button] { button->setTransform(foundation::AffineTransform::scale(0.5, 0.5)); });
    auto library = photos::PhotoLibrary::shared();
    auto album = library ? library->fetchAlbumWithTitle(kAlbumName) : nullptr;
    if (!album) return;
    auto assets = library->fetchAssetsInAssetCollection(*album, photos::FetchOptions::newestFirst(photos::MediaType::Image));
    if (assets.empty()) return;
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    const double scale = foundation::Device::current().scale;
    // The request is sized in pixels: a 50 point button at a scale of 3 asks for 150 by 150.
    // Bounds are used because the transform set above shrinks the frame but not the bounds.
    const Size target{button->bounds().size.width * scale, button->bounds().size.height * scale};
    std::weak_ptr<ui::Button> weakButton = button;
    photos::ImageManager::defaultManager().requestImage(
        *assets.front(), target, photos::ContentMode::AspectFit, options,
        [weakButton](graphics::ImagePtr image, const foundation::UserInfo& info) {
            // A result without a picture or with an error entry is dropped and the button keeps
            // the picture it has. The locked pointer is passed on into the main queue block, so
            // the button lives until the block has run.
            auto shown = weakButton.lock();
            if (!shown || !image || info.count(photos::kImageErrorKey)) return;
            foundation::dispatchMain([shown, image] {
                shown->setImage(image);
                ui::animate(0.2, [shown] { shown->setTransform(foundation::AffineTransform::identity()); });
            });
        });
}

// ---- Collection views

int NewCameraViewController::numberOfItems(ui::CollectionView& cv, int) {
    // The extra entries are fixed ones beside the filters: with 10 filters the filter strip has 12
    // items and the animation strip 11, whose first is "Original". These numbers must match what
    // the cell and selection code expects at each position. The sticker strip is empty while no
    // category is shown.
    const int n = static_cast<int>(filterCount());
    if (&cv == collectionViewOptions.get()) return kOptionCount;
    if (&cv == collectionViewFilter.get()) return n + 2;
    if (&cv == cvFilterAnimation.get()) return n + 1;
    if (&cv == collectionViewLayout.get()) return static_cast<int>(arrayLayouts.size());
    const auto& list = SelfieStickerCatalogue::arraySelfieSticker();
    if (&cv == collectionViewStickerCategory.get()) return static_cast<int>(list.size()) + 1;
    if (&cv == collectionViewSticker.get()) {
        auto category = shownCategory();
        return category ? static_cast<int>(category->templates.size()) : 0;
    }
    return 0;
}

std::optional<Size> NewCameraViewController::sizeForItem(ui::CollectionView& cv, ui::CollectionViewLayout&,
                                                          ui::IndexPath) {
    if (&cv == collectionViewOptions.get()) return Size{view()->bounds().size.width / kOptionCount, 50};
    if (&cv == collectionViewFilter.get()) return Size{50, 70};
    if (&cv == cvFilterAnimation.get()) return cv.bounds().size;
    if (&cv == collectionViewLayout.get()) return Size{58, 58};
    if (&cv == collectionViewStickerCategory.get()) return Size{40, 40};
    if (&cv == collectionViewSticker.get()) return Size{60, 60};
    return Size{0, 0};
}

std::shared_ptr<ui::CollectionViewCell> NewCameraViewController::cellForItem(ui::CollectionView& cv,
                                                                             ui::IndexPath path) {
    if (&cv == collectionViewOptions.get()) {
        auto cell = cv.dequeueReusableCell("optionCell", path);
        configureOptionCell(*cell, path.item);
        return cell;
    }
    if (&cv == collectionViewFilter.get()) {
        auto cell = cv.dequeueReusableCell("filterCell", path);
        configureFilterCell(*cell, static_cast<uint64_t>(path.item));
        return cell;
    }
    if (&cv == cvFilterAnimation.get()) {
        auto cell = cv.dequeueReusableCell("cell", path);
        if (auto c = std::dynamic_pointer_cast<FilterCollectionViewCell>(cell)) {
            // Item 0 stands for no filter, so item 3 shows arrayFilters[2]. An item beyond the
            // list is treated the same way as item 0, which keeps the index valid if the count and
            // the array differ.
            const bool none = path.item == 0 || static_cast<size_t>(path.item) > arrayFilters.size();
            c->imageVw->setHidden(true);
            c->lblTitle->setText(none ? "Original" : filterTitle(arrayFilters[path.item - 1]));
            c->lblTitleImageSelected->setHidden(false);
            c->lblTitleImageSelected->setText(none ? "" : filterLongTitle(arrayFilters[path.item - 1]));
        }
        return cell;
    }
    if (&cv == collectionViewLayout.get()) {
        auto cell = cv.dequeueReusableCell("filterCell", path);
        if (auto c = std::dynamic_pointer_cast<FilterCollectionViewCell>(cell)) {
            const auto& layout = arrayLayouts[path.item];
            const std::string name = layout->strImageName.value_or("");
            c->setAccessibilityValue(name);
            c->setAccessibilityLabel(name);
            c->imageVw->setImage(AppPictures::named(name, {40, 40}, foundation::Device::current().scale));
            c->imageVw->setRenderingMode(ui::ImageRenderingMode::Template);
            c->imageVw->setTintColor(graphics::Color::whiteColor());
            c->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
            c->lblTitle->setText("");
            c->setCornerRadius(c->bounds().size.height / 2);
            c->setBorderWidth(1);
            // Only the chosen layout gets the full white border. The choice is a position in
            // arrayLayouts, so the strip has to be reloaded for the mark to move.
            c->setBorderColor(static_cast<uint64_t>(path.item) == selectedIndexLayout ? graphics::Color::whiteColor()
                                                                                      : graphics::Color::white(1, 0.4));
        }
        return cell;
    }
    auto cell = cv.dequeueReusableCell(&cv == collectionViewSticker.get() ? "cell" : "optionCell", path);
    configureStickerCell(*cell, path);
    return cell;
}

void NewCameraViewController::configureOptionCell(ui::CollectionViewCell& cell, int item) {
    auto* c = dynamic_cast<FilterCollectionViewCell*>(&cell);
    if (!c) return;
    std::string icon = kOptionIcons[item];
    bool on = false;
    switch (item) {
        case 1: on = isSaveImageGallery; break;
        case 2: on = isImageGrid; break;
        case 3: on = vignetteCurrentValue != 0; break;
        case 4: on = blurCurrentValue != 0; break;
        case 5: on = isScreenClick; break;
        case 6: on = timerSecond != 0; break;
        default: break;
    }
    // Options 1 to 6 have an on and an off picture: option 3 with a vignette step of 2 gives
    // "ic4_se", with step 0 "ic4_un". Option 0 only opens a panel and keeps its plain name, and
    // option 7 takes the name held in strFlashImageName.
    if (item >= 1 && item <= 6) icon += on ? "_se" : "_un";
    if (item == 7) icon = strFlashImageName;
    c->setAccessibilityValue(icon);
    c->setAccessibilityLabel(icon);
    c->imageVw->setImage(AppPictures::named(icon, {30, 30}, foundation::Device::current().scale));
    c->lblTitle->setHidden(true);
}

void NewCameraViewController::didSelectItem(ui::CollectionView& cv, ui::IndexPath path) {
    // Handles a tap according to the strip it came from; cvFilterAnimation is not listed, so taps
    // on it do nothing.
    if (&cv == collectionViewOptions.get()) optionTapped(path.item);
    else if (&cv == collectionViewFilter.get()) selectFilterAtPosition(static_cast<uint64_t>(path.item));
    else if (&cv == collectionViewLayout.get()) selectLayout(static_cast<uint64_t>(path.item));
    else if (&cv == collectionViewStickerCategory.get()) {
        if (path.item == 0) {
            // The first entry takes the sticker away and closes the panel. Item -1 matches no
            // position, so no sticker stays selected, and the overlay and the missing-face label
            // are cleared with it.
            hideStickerView();
            selectedIndexPathStickers = {static_cast<int>(selectedIndexStickerCategory), -1};
            selectedTemplate.reset();
            removeStickerViews();
            overlayImage.reset();
            lblNoFace->setHidden(true);
        } else {
            // Category entries begin at 1 because 0 is the clearing entry, so this number is one
            // more than the category's place in the catalogue.
            selectedIndexStickerCategory = static_cast<uint64_t>(path.item);
        }
        collectionViewStickerCategory->reloadData();
        collectionViewSticker->reloadData();
    } else if (&cv == collectionViewSticker.get()) {
        selectStickerAt({static_cast<int>(selectedIndexStickerCategory), path.item});
    }
}

}  // namespace velta
