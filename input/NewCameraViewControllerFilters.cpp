// The selfie camera's camera and filter chain: set-up, filter choice,
// swipes, random filter, sliders, flash and camera switch.

#include <cctype>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "input/NewCameraViewController.h"
#include "input/SelfiePreviewScaleFilter.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/StoreItem.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/CaptureDevice.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Toast.h"
#include "store/StoreListViewController.h"

namespace velta {

namespace {

foundation::UserDefaults& filterDefaults() { return foundation::UserDefaults::standard(); }

std::string field(const DBController::Row& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

// FILTER/<pack>/<folder>/<number>.<ext>, with the pack and number checked as
// single path components.
std::optional<std::filesystem::path> filterFile(const DBController::Row& entry, const char* folder, const char* ext) {
    auto pack = foundation::safeChildPath(StoragePaths::documents() / "FILTER", field(entry, "Category"));
    if (!pack) return std::nullopt;
    return foundation::safeChildPath(*pack / folder, field(entry, "Filter") + ext);
}

std::string upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

media::CaptureDevicePosition side(bool front) {
    return front ? media::CaptureDevicePosition::Front : media::CaptureDevicePosition::Back;
}

}  // namespace

std::string NewCameraViewController::filterTitle(const DBController::Row& entry) {
    auto pack = field(entry, "Category");
    std::string first = pack.empty() ? std::string() : upper(pack.substr(0, 1));
    return first + field(entry, "Filter");
}

std::string NewCameraViewController::filterLongTitle(const DBController::Row& entry) {
    return upper(field(entry, "Category")) + field(entry, "Filter");
}

graphics::ImagePtr NewCameraViewController::lookupImageForPosition(uint64_t position) const {
    if (position < 1 || position > filterCount()) return nullptr;
    auto file = filterFile(arrayFilters[position - 1], "LUT", ".png");
    if (!file) return nullptr;
    auto decoded = graphics::ImageCodec::decodeFile(*file);
    if (!decoded) foundation::logf("Selfie camera: lookup %s does not load", file->filename().c_str());
    return decoded.image;
}

// ---- Filter list

void NewCameraViewController::viewFilterSetup() {
    arrayFilters = DBController::getAllfilter();
    if (selectedIndexFilter > filterCount() + 1) selectedIndexFilter = 0;
    collectionViewFilter->setDataSource(weakSelf());
    collectionViewFilter->setDelegate(weakSelf());
    cvFilterAnimation->setDataSource(weakSelf());
    cvFilterAnimation->setDelegate(weakSelf());
    collectionViewFilter->reloadData();
    cvFilterAnimation->reloadData();
    sliderFilterIntesity->setHidden(selectedIndexFilter == 0 || selectedIndexFilter > filterCount());
}

void NewCameraViewController::configureFilterCell(ui::CollectionViewCell& cell, uint64_t position) {
    auto* c = dynamic_cast<FilterCollectionViewCell*>(&cell);
    if (!c) return;
    const double scale = foundation::Device::current().scale;
    c->setCornerRadius(5);
    c->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    c->imageVw->setBackgroundColor(graphics::Color::white(0.2));
    std::string title;
    if (position == 0) {
        title = "None";
        c->imageVw->setRenderingMode(ui::ImageRenderingMode::Original);
        c->imageVw->setImage(AppPictures::named("None", {50, 50}, scale));
    } else if (position > filterCount()) {
        title = "Store";
        c->imageVw->setImage(AppPictures::named("tabStore1", {50, 50}, scale));
        c->imageVw->setRenderingMode(ui::ImageRenderingMode::Template);
        c->imageVw->setTintColor(graphics::Color::whiteColor());
    } else {
        const auto& entry = arrayFilters[position - 1];
        title = filterTitle(entry);
        c->imageVw->setRenderingMode(ui::ImageRenderingMode::Original);
        auto thumb = filterFile(entry, "THUMB", ".JPG");
        c->imageVw->setImage(thumb ? graphics::ImageCodec::decodeFile(*thumb).image : nullptr);
    }
    const bool selected = position == selectedIndexFilter;
    c->lblTitle->setText(title);
    c->setAccessibilityValue(title);
    c->setBackgroundColor(selected ? graphics::Color::black() : graphics::Color::whiteColor());
    c->lblTitle->setTextColor(selected ? graphics::Color::whiteColor() : graphics::Color::black());
    c->viewImageSelected->setHidden(!selected || position == 0);
}

// ---- Camera set-up and chain

SelfieChainSettings NewCameraViewController::chainSettings() const {
    SelfieChainSettings s;
    s.vignetteStep = vignetteCurrentValue;
    s.focusStep = blurCurrentValue;
    s.beautyIntensity = sliderBeauty->value();
    s.lookupImage = lookupImage;
    s.lookupIntensity = sliderFilterIntesity->value();
    return s;
}

void NewCameraViewController::connectChain() {
    if (!stillCamera) return;
    chain.connect(stillCamera, filterView_cam, chainSettings());
}

void NewCameraViewController::setupCameraSession() {
    lookupImage = lookupImageForPosition(selectedIndexFilter);
    isFrontCamera = filterDefaults().boolForKey("IsFrontCameraMode");
    stillCamera = imaging::CameraSource::create("high", side(isFrontCamera));
    if (!stillCamera) {
        foundation::logLine("Selfie camera: no camera");
        return;
    }
    stillCamera->setHorizontallyMirrorFrontFacingCamera(true);
    flashStatus = static_cast<uint64_t>(std::clamp<int64_t>(filterDefaults().integerForKey("flashCurrentStatus"), 0, 2));
    setupFlashStatus();
    const auto size = ImgCamera->bounds().size;
    auto fitted = SelfiePreviewScaleFilter::fittedSize(int(size.width), int(size.height), SelfieFilterChain::kPreviewSide);
    filterView_cam = std::make_shared<imaging::ViewTarget>(int(fitted.width), int(fitted.height));
    filterView_cam->setFillMode(imaging::FillMode::AspectFill);
    std::weak_ptr<ui::ImageView> preview = imgPreview;
    filterView_cam->onFrameRendered = [preview](const graphics::ImagePtr& picture) {
        foundation::performOnMain([preview, picture] {
            if (auto view = preview.lock()) view->setImage(picture);
        });
    };
    connectChain();
    auto weak = weakSelf();
    stillCamera->onFrame = [weak](const graphics::ImagePtr& frame, const media::Time&) {
        if (auto self = weak.lock()) self->handleFrame(frame);
    };
    if (!stillCamera->startCameraCapture()) foundation::logf("Selfie camera: %s", stillCamera->error().c_str());
    if (viewCamera->gestureRecognizers().empty()) {
        auto left = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->LeftSwipe();
        });
        left->setDirection(ui::SwipeLeft);
        auto right = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->RightSwipe();
        });
        right->setDirection(ui::SwipeRight);
        auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->tapToCapture();
        });
        for (auto& g : std::vector<std::shared_ptr<ui::GestureRecognizer>>{left, right}) {
            g->setCancelsTouchesInView(false);
            viewCamera->addGestureRecognizer(g);
        }
        viewCamera->addGestureRecognizer(tap);
    }
}

void NewCameraViewController::releaseCamera() {
    chain.disconnect();
    if (!stillCamera) return;
    stillCamera->onFrame = nullptr;
    stillCamera->removeAllTargets();
    stillCamera->stopCameraCapture();
    stillCamera.reset();
}

// ---- Filter choice

void NewCameraViewController::selectFilterAtPosition(uint64_t position) {
    const uint64_t n = filterCount();
    if (position > n + 1) position = 0;
    selectedIndexFilter = position;
    sliderFilterIntesity->setHidden(position == 0 || position > n);
    collectionViewFilter->reloadData();
    collectionViewFilter->scrollToItem({0, int(position)}, ui::ScrollPositionCenteredHorizontally, true);
    lookupImage = nullptr;
    if (position == n + 1) {
        auto app = AppDelegate::shared();
        auto section = StoreItem::sectionOfType(app->arrayStore.value_or(std::vector<std::shared_ptr<StoreItem>>{}), 2);
        if (!app->storeListViewController)
            app->storeListViewController = ui::ScreenFactory::instantiate("Store", "StoreListViewController");
        if (auto store = std::dynamic_pointer_cast<StoreListViewController>(app->storeListViewController)) {
            if (section) store->item = section;
            if (auto* nav = navigationController()) nav->pushViewController(store, true);
        }
    } else {
        lookupImage = lookupImageForPosition(position);
    }
    filterDefaults().setInteger("currentFilterIndex", int64_t(position));
    filterDefaults().synchronize();
    connectChain();
}

void NewCameraViewController::showFilterBanner(uint64_t position, bool wrapped) {
    auto banner = viewFilterAnimation;
    banner->setAlpha(0);
    cvFilterAnimation->scrollToItem({0, int(position)}, ui::ScrollPositionCenteredHorizontally, false);
    ui::animate(wrapped ? 0 : 0.2, [banner] { banner->setAlpha(1); },
                [banner](bool) { ui::animate(1.0, [banner] { banner->setAlpha(0); }); });
}

void NewCameraViewController::RightSwipe() {
    const uint64_t n = filterCount();
    const bool wrapped = selectedIndexFilter == 0;
    const uint64_t next = wrapped ? n : std::min(selectedIndexFilter, n + 1) - 1;
    showFilterBanner(next, wrapped);
    selectFilterAtPosition(next);
}

void NewCameraViewController::LeftSwipe() {
    const uint64_t n = filterCount();
    const bool wrapped = selectedIndexFilter >= n;
    const uint64_t next = wrapped ? 0 : selectedIndexFilter + 1;
    showFilterBanner(next, wrapped);
    selectFilterAtPosition(next);
}

void NewCameraViewController::randomFilterClick() {
    const uint64_t n = filterCount();
    if (n < 2) return;
    selectFilterAtPosition(foundation::Random::shared().next() % (n - 1));
}

void NewCameraViewController::sliderFilterDirectChange(double value) {
    chain.setLookupIntensity(value);
    filterDefaults().setFloat("SelfieCameraFilterIntensity", float(value));
    filterDefaults().synchronize();
}

void NewCameraViewController::sliderBeautyChange(double value) { chain.setBeautyIntensity(value); }

// ---- Flash

void NewCameraViewController::applyFlashMode(media::FlashMode mode, const char* icon) {
    if (stillCamera && stillCamera->captureSession()->input()) stillCamera->captureSession()->input()->setFlashMode(mode);
    strFlashImageName = icon;
    btnFlash->setAccessibilityValue(icon);
    btnFlash->setImage(AppPictures::named(icon, {30, 30}, foundation::Device::current().scale));
}

void NewCameraViewController::setupFlashStatus() {
    bool torch = false;
    for (const auto& device : media::CaptureDevice::devices()) torch = torch || device->hasTorch();
    btnFlash->setHidden(!torch);
    if (torch && !isFrontCamera && flashStatus == 1) applyFlashMode(media::FlashMode::On, "flash_on");
    else if (torch && !isFrontCamera && flashStatus == 0) applyFlashMode(media::FlashMode::Auto, "flash_auto");
    else applyFlashMode(media::FlashMode::Off, "flash_off");
    reloadOptions();
}

void NewCameraViewController::flashClick() {
    if (isFrontCamera) {
        applyFlashMode(media::FlashMode::Off, "flash_off");
        showMessage("Flash not supported during selfies");
    } else {
        flashStatus = flashStatus == 2 ? 0 : flashStatus == 0 ? 1 : 2;
        if (flashStatus == 0) applyFlashMode(media::FlashMode::Auto, "flash_auto");
        else if (flashStatus == 1) applyFlashMode(media::FlashMode::On, "flash_on");
        else applyFlashMode(media::FlashMode::Off, "flash_off");
        filterDefaults().setInteger("flashCurrentStatus", int64_t(flashStatus));
        filterDefaults().synchronize();
    }
    reloadOptions();
}

// ---- Camera switch

void NewCameraViewController::rotateClick() {
    if (!media::CaptureDevice::defaultDevice(media::CaptureDevicePosition::Front)) {
        ui::Toast::show("Front camera not available.");
        return;
    }
    releaseCamera();
    isFrontCamera = !isFrontCamera;
    stillCamera = imaging::CameraSource::create("high", side(isFrontCamera));
    if (isFrontCamera) {
        flashStatus = 2;
        applyFlashMode(media::FlashMode::Off, "flash_off");
        filterDefaults().setInteger("flashCurrentStatus", 2);
    }
    filterDefaults().setBool("IsFrontCameraMode", isFrontCamera);
    filterDefaults().synchronize();
    if (!stillCamera) return;
    stillCamera->setHorizontallyMirrorFrontFacingCamera(true);
    selectFilterAtPosition(selectedIndexFilter);
    auto weak = weakSelf();
    stillCamera->onFrame = [weak](const graphics::ImagePtr& frame, const media::Time&) {
        if (auto self = weak.lock()) self->handleFrame(frame);
    };
    stillCamera->startCameraCapture();
    reloadOptions();
}

}  // namespace velta
