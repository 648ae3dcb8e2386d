/*
 * Turns a route into an open screen, either straight away or once the media picker has answered.
 * The route of a presented picker is stored in route_, and the answers read it to choose how the
 * picked media is fetched, converted and put into a new screen. Finished screens go to handOver_,
 * so the owner decides how they appear and what happens to the picker. Delayed and exporting steps
 * hold the launcher weakly and open nothing once it is gone.
 */
#include "home/HomeToolLauncher.h"

#include "editors/photo/ImageEditorViewController.h"
#include "input/NewCameraViewController.h"
#include "input/PickedPhoto.h"
#include "input/PickerDismissal.h"
#include "input/TavorinMediaPickerController.h"
#include "app/NotBuiltYet.h"
#include "kit/SlowMotionExport.h"
#include "kit/ToolScreenInput.h"
#include "kit/VideoEditorEntry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

void logNotBuilt(const std::string& screen) { sayNotBuiltYet("Home", screen); }

// ScreenSize leaves the switch for the last return, which also serves as the fallback for a value
// that matches no case.
graphics::ImagePtr fetch(const photos::Asset& asset, ToolFetch size) {
    switch (size) {
        case ToolFetch::Maximum: return PickedPhoto::maximumSized(asset);
        case ToolFetch::Side1024: return PickedPhoto::fitted(asset, {1024, 1024});
        case ToolFetch::ScreenSize: break;
    }
    return PickedPhoto::screenSized(asset);
}

// SquareFit counts as a picture here, yet it also accepts a movie;
// imageSelectionDidFinishWithImage handles that second case itself.
bool takesPicture(ToolTakes takes) {
    return takes == ToolTakes::Picture || takes == ToolTakes::SeparatePicture || takes == ToolTakes::PhotoEditor ||
           takes == ToolTakes::SquareFit || takes == ToolTakes::BackgroundRemoval;
}

bool takesVideo(ToolTakes takes) { return takes == ToolTakes::Video || takes == ToolTakes::VideoTool; }

}  // namespace

// The constructor is private, so launchers come from here and are owned by a shared_ptr, which
// shared_from_this needs. The launcher takes a copy of navigation before the original is moved
// into the background removal; the other order would leave the launcher an empty function.
std::shared_ptr<HomeToolLauncher> HomeToolLauncher::create(Navigation navigation, HandOver handOver) {
    auto launcher = std::shared_ptr<HomeToolLauncher>(new HomeToolLauncher(navigation, std::move(handOver)));
    launcher->removal_ = std::make_shared<BackgroundRemoval>(std::move(navigation));
    return launcher;
}

HomeToolLauncher::HomeToolLauncher(Navigation navigation, HandOver handOver)
    : navigation_(std::move(navigation)), handOver_(std::move(handOver)) {}

// Checks availability again because the picker answers come here without passing through launch.
// Callers must expect nullptr.
std::shared_ptr<ui::ViewController> HomeToolLauncher::makeScreen(const HomeToolRoute& route) {
    if (!HomeToolRoutes::isAvailable(route)) return nullptr;
    return ui::ScreenFactory::instantiate(route.storyboard, route.identifier);
}

// For a route with a picker, true means only that the picker was presented; its screen is made
// later, from the answer.
bool HomeToolLauncher::launch(const HomeToolRoute& route) {
    if (!HomeToolRoutes::isAvailable(route)) {
        logNotBuilt(HomeToolRoutes::screenName(route));
        return false;
    }
    if (route.hasPicker()) return presentPicker(route);
    auto screen = makeScreen(route);
    if (!screen) return false;
    if (route.identifier != "NewCameraViewController") {
        if (handOver_) handOver_(nullptr, screen);
        return true;
    }
    // The camera dismisses "Loading.." itself once it has loaded.
    ui::ProgressHUD::show("Loading..", true);
    std::weak_ptr<HomeToolLauncher> weak = shared_from_this();
    // Copied out of the route because the delayed closure runs after launch has returned, when the
    // caller's reference may no longer be valid.
    const bool stickers = route.takes == ToolTakes::StickerCamera;
    // The closure owns the screen until it is handed over, but not the launcher. launch has
    // already returned true by then.
    foundation::RunLoop::main().after(0, [weak, screen, stickers] {
        auto me = weak.lock();
        if (!me || !me->handOver_) return;
        me->handOver_(nullptr, screen);
        if (stickers) openStickerStrip(screen);
    });
    return true;
}

void HomeToolLauncher::openStickerStrip(const std::shared_ptr<ui::ViewController>& screen) {
    // Held weakly so that the delay does not prolong the life of a closed camera. If the screen is
    // of another type the pointer is empty and the closure does nothing.
    std::weak_ptr<NewCameraViewController> camera = std::dynamic_pointer_cast<NewCameraViewController>(screen);
    foundation::RunLoop::main().after(kStickerStripDelay, [camera] {
        // Only while the camera is still on a stack.
        if (auto shown = camera.lock(); shown && shown->navigationController()) shown->showStickerView();
    });
}

bool HomeToolLauncher::presentPicker(const HomeToolRoute& route) {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    // The navigation controller is what gets presented, but the settings and the delegate belong
    // to the picker at its top.
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    auto* from = navigation_ ? navigation_() : nullptr;
    if (!picker || !from) {
        foundation::logLine("Home: the media picker is not available");
        return false;
    }
    // Set only after the checks above, so a failed attempt leaves the earlier route as it was, and
    // before presenting, because the picker's answers depend on it.
    route_ = route;
    picker->mediaType = route.mediaType;
    picker->accessibilityValue = route.purpose;
    picker->minimumNoOfImages = route.minimum;
    picker->maximumNoOfImages = route.maximum;
    picker->isForEdit = route.isForEdit;
    picker->isDraftAvailable = route.isDraftAvailable;
    picker->setDeletage(shared_from_this());
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    from->present(navigation, true);
    return true;
}

// ---- Picker answers

void HomeToolLauncher::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& picker) {
    if (!picker || !route_) return;
    if (auto asset = pickedAsset(media)) {
        if (!takesPicture(route_->takes)) return;
        // A picture that cannot be read opens nothing: the picker stays and says which.
        if (auto picture = fetch(*asset, route_->fetch)) takePicture(picture, false, picker);
        else PickedPhoto::sayUnreadable(*asset);
        return;
    }
    // Reached only when the media carries no asset, which is how a SquareFit route gets from its
    // picture branch to the video one.
    if (takesVideo(route_->takes) || route_->takes == ToolTakes::SquareFit) takeVideo(media, picker);
}

// Sends a multiple selection where the route wants it: video lists and the free collage take the
// whole list, Photos passes the assets on unfetched, and the others use only the first item. Three
// items picked for a Video route therefore end as one call with images.front().
void HomeToolLauncher::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images,
                                                         const Picker& picker) {
    if (!picker || !route_ || images.empty()) return;
    if (route_->takes == ToolTakes::VideoList || route_->takes == ToolTakes::VideoEditorList)
        return takeVideoList(images, picker);
    if (route_->takes == ToolTakes::FreeCollage) return gatherPictures(images, picker);
    if (route_->takes != ToolTakes::Photos) return imageSelectionDidFinishWithImage(images.front(), picker);
    std::vector<photos::AssetPtr> assets;
    // Items without an asset are skipped, so the screen may receive fewer entries than were
    // picked, still in pick order.
    for (const auto& media : images)
        if (auto asset = pickedAsset(media)) assets.push_back(asset);
    auto screen = makeScreen(*route_);
    auto input = std::dynamic_pointer_cast<ToolScreenInput>(screen);
    if (!input) return logNotBuilt(HomeToolRoutes::screenName(*route_));
    input->setArrayImages(assets);
    if (handOver_) handOver_(picker, screen);
}

void HomeToolLauncher::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& picker) {
    if (!picker || !route_ || !image || !takesPicture(route_->takes)) return;
    takePicture(image, true, picker);
}

// While route_ stays empty, a video export that finishes late opens nothing: a single video ends
// in failVideo, and a list is dropped by openVideoList.
void HomeToolLauncher::imageSelectionDidCancelByController(const Picker& picker) {
    route_.reset();
    dismissMediaPicker(picker, nullptr);
}

// Needs route_ to be set, which both callers check. freePhoto is true for a ready image from the
// picker and false for one fetched from an asset.
void HomeToolLauncher::takePicture(const graphics::ImagePtr& picture, bool freePhoto, const Picker& picker) {
    const ToolTakes takes = route_->takes;
    // Background removal has no screen to make here; it takes over the picture and the picker is
    // dismissed without a hand-over.
    if (takes == ToolTakes::BackgroundRemoval) {
        removal_->start(picture, false);
        return dismissMediaPicker(picker, nullptr);
    }
    auto screen = makeScreen(*route_);
    // The photo editor is tried first because it is filled through its own fields; other screens
    // must implement ToolScreenInput.
    if (auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(screen)) {
        editor->image = picture;
        if (freePhoto) editor->isFreePhotoEditing = true;
        // A SquareFit asset gives true; a ready image on the same route gives false, because
        // freePhoto is set.
        editor->isForSqaureImage = takes == ToolTakes::SquareFit && !freePhoto;
        if (handOver_) handOver_(picker, editor);
        return;
    }
    auto input = std::dynamic_pointer_cast<ToolScreenInput>(screen);
    if (!input) return logNotBuilt(HomeToolRoutes::screenName(*route_));
    input->setOriginalImage(picture, takes == ToolTakes::SeparatePicture);
    if (handOver_) handOver_(picker, screen);
}

void HomeToolLauncher::takeVideo(const PickedMedia& media, const Picker& picker) {
    ui::ProgressHUD::show(kProcessing, true);
    std::weak_ptr<HomeToolLauncher> weak = shared_from_this();
    // Runs at once when the media already has a file, otherwise when the export answers. It
    // captures the picker so that each outcome can still dismiss it or hand it over.
    auto open = [weak, picker](std::optional<fs::path> file) {
        auto me = weak.lock();
        if (!me) return ui::ProgressHUD::dismiss();
        // route_ is checked again because a cancel may have cleared it while the export was
        // running.
        if (!file || !me->route_) return me->failVideo(picker);
        ui::ProgressHUD::dismiss();
        const HomeToolRoute& route = *me->route_;
        if (route.takes == ToolTakes::SquareFit) {
            // A movie picked for Square Fit opens the video editor on it.
            auto editor = VideoEditorEntry::editor(*file);
            if (!editor) return dismissMediaPicker(picker, nullptr);
            if (me->handOver_) me->handOver_(picker, editor);
            return;
        }
        auto screen = makeScreen(route);
        auto input = std::dynamic_pointer_cast<ToolScreenInput>(screen);
        if (!input) {
            logNotBuilt(HomeToolRoutes::screenName(route));
            return dismissMediaPicker(picker, nullptr);
        }
        input->setMainURL(*file, route.takes == ToolTakes::VideoTool);
        if (me->handOver_) me->handOver_(picker, screen);
    };
    auto file = pickedFile(media);
    if (!file.empty()) return open(file);
    SlowMotionExport::start(pickedAsset(media), open);
}

void HomeToolLauncher::takeVideoList(const std::vector<PickedMedia>& list, const Picker& picker) {
    ui::ProgressHUD::show(kProcessing, true);
    auto files = std::make_shared<std::vector<fs::path>>();
    // A shared copy, since the caller's list may be gone by the time an export answers.
    auto items = std::make_shared<std::vector<PickedMedia>>(list);
    std::weak_ptr<HomeToolLauncher> weak = shared_from_this();
    // Each step is kept alive by the answer it waits for, so nothing is
    // left behind once the last one has run.
    auto next = std::make_shared<std::function<void()>>();
    *next = [weak, files, items, picker, weakNext = std::weak_ptr<std::function<void()>>(next)] {
        auto me = weak.lock();
        if (!me) return ui::ProgressHUD::dismiss();
        // The number of files gathered is also the index of the next item. With three items, sizes
        // 0, 1 and 2 pick items 0, 1 and 2, and size 3 opens the list, so files keep the pick
        // order.
        if (files->size() == items->size()) return me->openVideoList(*files, picker);
        auto gathered = [weak, files, picker, step = weakNext.lock()](std::optional<fs::path> file) {
            auto me = weak.lock();
            if (!me) return ui::ProgressHUD::dismiss();
            // One failure ends the whole list; files gathered so far are not opened.
            if (!file) return me->failVideo(picker);
            files->push_back(*file);
            // Items that already have files are handled by nested calls, one level deeper for
            // each.
            if (step && *step) (*step)();
        };
        auto file = pickedFile((*items)[files->size()]);
        if (!file.empty()) return gathered(file);
        SlowMotionExport::start(pickedAsset((*items)[files->size()]), gathered);
    };
    (*next)();
}

void HomeToolLauncher::openVideoList(const std::vector<fs::path>& files, const Picker& picker) {
    ui::ProgressHUD::dismiss();
    if (!route_) return dismissMediaPicker(picker, nullptr);
    // Without the screen the toast has said so, and the picker goes.
    auto screen = route_->takes == ToolTakes::VideoEditorList ? VideoEditorEntry::editor(files, kSquareRatioRow)
                                                               : VideoEditorEntry::chooser(files);
    if (!screen) return dismissMediaPicker(picker, nullptr);
    if (handOver_) handOver_(picker, screen);
}

// ---- Pictures for the free collage

void HomeToolLauncher::gatherPictures(const std::vector<PickedMedia>& list, const Picker& picker) {
    std::vector<photos::AssetPtr> assets;
    // May store null for an item without an asset; fetchAll passes over those.
    for (const auto& media : list) assets.push_back(pickedAsset(media));
    ui::ProgressHUD::show(kProcessing, true);
    dismissMediaPicker(picker, nullptr);
    std::weak_ptr<HomeToolLauncher> weak = shared_from_this();
    // Assets and route are captured by value, so the gathering does not depend on route_ once the
    // picker is gone.
    foundation::RunLoop::main().after(kGatherDelay, [weak, assets, route = *route_] {
        auto me = weak.lock();
        if (!me) return ui::ProgressHUD::dismiss();
        std::vector<std::string> unreadable;
        auto pictures = fetchAll(assets, route.fetch, unreadable);
        me->openPictures(route, pictures);
        // The pictures that could be read open; the others are named.
        PickedPhoto::sayUnreadable(unreadable);
    });
}

// Keeps the pick order. Null assets are neither returned nor named: five entries with one null and
// one unreadable give three pictures and one name.
std::vector<graphics::ImagePtr> HomeToolLauncher::fetchAll(const std::vector<photos::AssetPtr>& assets,
                                                           ToolFetch size, std::vector<std::string>& unreadable) {
    std::vector<graphics::ImagePtr> pictures;
    for (const auto& asset : assets) {
        if (!asset) continue;
        if (auto picture = fetch(*asset, size)) pictures.push_back(std::move(picture));
        else unreadable.push_back(PickedPhoto::displayName(*asset));
    }
    return pictures;
}

void HomeToolLauncher::openPictures(const HomeToolRoute& route, const std::vector<graphics::ImagePtr>& pictures) {
    if (pictures.empty()) {
        ui::ProgressHUD::dismiss();
        return;  // the caller names what could not be read
    }
    auto screen = makeScreen(route);
    auto input = std::dynamic_pointer_cast<ToolScreenInput>(screen);
    if (!input) {
        ui::ProgressHUD::dismiss();
        return logNotBuilt(HomeToolRoutes::screenName(route));
    }
    input->setImages(pictures, true);
    // The picker is nullptr because gatherPictures has already dismissed it. "Processing.." stays
    // up until the screen has been handed over.
    if (handOver_) handOver_(nullptr, screen);
    ui::ProgressHUD::dismiss();
}

// Shared end for a single video and a list; the picker is dismissed with no screen to follow.
void HomeToolLauncher::failVideo(const Picker& picker) {
    ui::ProgressHUD::dismiss();
    ui::Toast::show(kError);
    dismissMediaPicker(picker, nullptr);
}

}  // namespace velta
