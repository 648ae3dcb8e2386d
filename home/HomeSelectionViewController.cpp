/*
 * Builds the home screen and routes its buttons, either straight to another screen or through the
 * media picker. The picker is told a purpose when presented, and the answer callbacks read it back
 * to choose between photo editor, video chooser and resumed draft. An editor is filled in first
 * and then handed to dismissPicker, which puts it under the closing picker. Videos take one more
 * step: their files are gathered one after another into arrayVideoURLs before the chooser opens.
 * Navigation goes through getTopViewController, which may return null.
 */
#include "home/HomeSelectionViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/StoreSectionChoosing.h"
#include "editors/photo/ImageEditorViewController.h"
#include "home/DraftOpening.h"
#include "home/HomeBannerCollectionViewCell.h"
#include "app/NotBuiltYet.h"
#include "kit/VideoEditorEntry.h"
#include "input/PickedPhoto.h"
#include "input/PickerDismissal.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/SlowMotionExport.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Home", "HomeSelectionViewController", HomeSelectionViewController);

namespace {
constexpr double kTopBar = 50, kBarButton = 44, kBannerHeight = 190, kEntryHeight = 88, kGap = 16;
const graphics::Color kAccent = graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0);

// The static cast is enough because the argument is already a HomeSelectionViewController. The
// object must be owned by a shared_ptr by the time this is called.
std::shared_ptr<HomeSelectionViewController> self(HomeSelectionViewController& home) {
    return std::static_pointer_cast<HomeSelectionViewController>(home.shared_from_this());
}
}  // namespace

// ---- Layout and life cycle

std::shared_ptr<ui::Button> HomeSelectionViewController::makeEntry(const std::string& title, foundation::Rect frame,
                                                                   void (HomeSelectionViewController::*action)()) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleFont(graphics::Font("CircularStd-Bold", 16));
    button->setTitleColor(graphics::Color::white(0.1));
    button->setBackgroundColor(graphics::Color::white(0.95));
    button->setCornerRadius(12);
    // This screen owns the buttons and the buttons own their closures, so a strong pointer here
    // would form a cycle.
    std::weak_ptr<HomeSelectionViewController> weak = self(*this);
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto home = weak.lock()) ((*home).*action)();
    });
    // The button is recorded here but not added to a view; the caller does that. Since loadView
    // makes them in sequence, entryButtons holds Settings, Store and then the six grid entries.
    entryButtons.push_back(button);
    return button;
}

void HomeSelectionViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    // makeEntry appends, so buttons from an earlier load would otherwise stay in front of the new
    // ones.
    entryButtons.clear();

    settingBtn = makeEntry("Settings", {kGap, top, 110, kBarButton}, &HomeSelectionViewController::ssettingAction);
    storeButton = makeEntry("Store", {size.width - kGap - 110, top, 110, kBarButton},
                            &HomeSelectionViewController::proBtnAction);
    // The flexible left margin keeps the button at the right edge when the width changes.
    storeButton->setAutoresizingMask(ui::FlexibleLeftMargin);
    storeButton->setBackgroundColor(kAccent);
    storeButton->setTitleColor(graphics::Color::whiteColor());

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    // Both spacings are zero so that each item starts exactly on a page boundary; any gap would
    // shift later pages further and further off.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    bannerCollectionVw = std::make_shared<ui::CollectionView>(
        foundation::Rect{0, top + kTopBar + 8, size.width, kBannerHeight}, layout);
    bannerCollectionVw->setPagingEnabled(true);
    bannerCollectionVw->setAutoresizingMask(ui::FlexibleWidth);
    root->addSubview(bannerCollectionVw);

    // Titles and actions are matched by position and the loop below runs to 6, so both arrays must
    // change together with that bound.
    const char* titles[] = {"Edit Photo", "Edit Video", "Collage", "Templates", "Drafts", "More Tools"};
    void (HomeSelectionViewController::*actions[])() = {
        &HomeSelectionViewController::editPhotoAction,   &HomeSelectionViewController::editVideoAction,
        &HomeSelectionViewController::editCollageAction, &HomeSelectionViewController::editTemplateAction,
        &HomeSelectionViewController::savedDraftsAction, &HomeSelectionViewController::moreToolsAction};
    // Two columns share what is left after three gaps: at a screen width of 390 each is (390 - 48)
    // / 2 = 171 wide.
    const double width = (size.width - 3 * kGap) / 2;
    const double firstRow = top + kTopBar + 8 + kBannerHeight + 24;
    for (int i = 0; i < 6; ++i) {
        // i % 2 picks the column and i / 2 the row. With a width of 171, entry 3 sits in column 1,
        // row 1: x = 16 + 187 = 203 and y = firstRow + 104.
        foundation::Rect frame{kGap + (i % 2) * (width + kGap), firstRow + (i / 2) * (kEntryHeight + kGap), width,
                               kEntryHeight};
        auto entry = makeEntry(titles[i], frame, actions[i]);
        // The first row, photo and video, gets the accent colours.
        if (i < 2) {
            entry->setBackgroundColor(kAccent);
            entry->setTitleColor(graphics::Color::whiteColor());
        }
        root->addSubview(entry);
    }
    root->addSubview(settingBtn);
    root->addSubview(storeButton);
    setView(root);
}

void HomeSelectionViewController::viewDidLoad() {
    for (const auto& button : {settingBtn, storeButton}) {
        // Half the height makes the ends fully round, 22 for a height of 44, and replaces the
        // radius of 12 from makeEntry.
        button->setCornerRadius(button->bounds().height() / 2);
        button->setClipsToBounds(true);
    }
    auto home = self(*this);
    bannerCollectionVw->registerCellClass<HomeBannerCollectionViewCell>(HomeBannerCollectionViewCell::kIdentifier);
    bannerCollectionVw->setDataSource(home);
    bannerCollectionVw->setDelegate(home);
}

void HomeSelectionViewController::viewWillAppear(bool) {
    // Clears a progress display that may still be up when the user comes back to this screen.
    ui::ProgressHUD::dismiss();
    auto& defaults = foundation::UserDefaults::standard();
    // The stored flag reads the other way round from its key: it is false until home has appeared
    // once and true from then on.
    if (!defaults.boolForKey("isFirstTime")) {
        defaults.setBool("isFirstTime", true);
        defaults.synchronize();
    }
}

// ---- Banner carousel

int HomeSelectionViewController::numberOfItems(ui::CollectionView& view, int) {
    return &view == bannerCollectionVw.get() ? kBannerItems : 0;
}

std::shared_ptr<ui::CollectionViewCell> HomeSelectionViewController::cellForItem(ui::CollectionView& view,
                                                                                 ui::IndexPath path) {
    return view.dequeueReusableCell(HomeBannerCollectionViewCell::kIdentifier, path);
}

std::optional<foundation::Size> HomeSelectionViewController::sizeForItem(ui::CollectionView& view,
                                                                         ui::CollectionViewLayout&, ui::IndexPath) {
    // An item as large as the view gives one banner per page, which the paging relies on.
    return view.bounds().size;
}

// ---- Actions

void HomeSelectionViewController::editPhotoAction() {
    // The six grid entries give haptic feedback here and leave the work to a second method, so
    // that method can also be called without the feedback. Settings and Store go straight to
    // theirs.
    AppDelegate::shared()->haptikFeedback();
    pushToEditPhotoAction();
}
void HomeSelectionViewController::editVideoAction() {
    AppDelegate::shared()->haptikFeedback();
    videoEditorClick();
}
void HomeSelectionViewController::editCollageAction() {
    AppDelegate::shared()->haptikFeedback();
    freeCollage();
}
void HomeSelectionViewController::editTemplateAction() {
    AppDelegate::shared()->haptikFeedback();
    templateView();
}
void HomeSelectionViewController::savedDraftsAction() {
    AppDelegate::shared()->haptikFeedback();
    projectView();
}
void HomeSelectionViewController::moreToolsAction() {
    AppDelegate::shared()->haptikFeedback();
    otherTools();
}
void HomeSelectionViewController::ssettingAction() { settingPage(); }
void HomeSelectionViewController::proBtnAction() { storeView(); }

// The last argument limits the number of picks; 0 leaves the picker's own limit alone.
void HomeSelectionViewController::pushToEditPhotoAction() { presentPicker(1, kImageEditorPurpose, 0); }
void HomeSelectionViewController::videoEditorClick() { presentPicker(2, kVideoEditorPurpose, 10); }
void HomeSelectionViewController::freeCollage() { pushScreen("FreeCollage", "CollageImageSelectionViewController"); }
void HomeSelectionViewController::templateView() { pushScreen("Template", "TemplatesViewController"); }
void HomeSelectionViewController::projectView() { pushScreen("Projects", "ProjectsViewController"); }
void HomeSelectionViewController::otherTools() { pushScreen("Home", "HomeViewController"); }
void HomeSelectionViewController::settingPage() { pushScreen("Settings", "SettingsViewController"); }

void HomeSelectionViewController::storeView() {
    if (ui::ScreenFactory::isRegistered("Store", "StoreViewController")) return pushScreen("Store", "StoreViewController");
    // Until the store home is built, the shared store list stands in for it.
    auto app = AppDelegate::shared();
    // The list is created once and kept on the app delegate, so later visits show the same object
    // in the state it was left in.
    if (!app->storeListViewController)
        app->storeListViewController = ui::ScreenFactory::instantiate("Store", "StoreListViewController");
    auto* navigation = getTopViewController();
    auto list = app->storeListViewController;
    if (!list || !navigation) return;
    // A list no editor pointed anywhere yet opens on the sticker packs.
    if (auto choosing = std::dynamic_pointer_cast<StoreSectionChoosing>(list)) choosing->chooseStickerSectionIfUnset();
    const auto& stack = navigation->viewControllers();
    // Because the list is shared, it may already be on this stack, and a navigation stack must not
    // hold the same controller twice.
    if (std::find(stack.begin(), stack.end(), list) != stack.end()) return;
    navigation->pushViewController(list, true);
}

void HomeSelectionViewController::pushScreen(const char* storyboard, const char* identifier) {
    auto screen = ui::ScreenFactory::instantiate(storyboard, identifier);
    // The factory gives null for a screen it cannot make; the notice names it as
    // storyboard/identifier, for example "Template/TemplatesViewController".
    if (!screen) {
        sayNotBuiltYet("Home", std::string(storyboard) + "/" + identifier);
        return;
    }
    if (auto* navigation = getTopViewController()) navigation->pushViewController(screen, true);
}

void HomeSelectionViewController::presentPicker(int64_t mediaType, const char* purpose, uint64_t maximum) {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    // The picker is the top screen inside the navigation controller. It is the one to configure,
    // while the navigation controller is the one to present.
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    auto* main = getTopViewController();
    // Both are checked before anything is set, so a failure leaves home unchanged.
    if (!picker || !main) {
        foundation::logLine("Home: the media picker is not available");
        return;
    }
    picker->mediaType = mediaType;
    // The purpose travels in accessibilityValue and is compared again in the answer callbacks, so
    // the constants used there must be the ones passed here.
    picker->accessibilityValue = purpose;
    if (maximum) picker->maximumNoOfImages = maximum;
    picker->isForEdit = true;
    picker->isDraftAvailable = true;
    // Home is the one the picker answers to, through the callbacks below. This is set before
    // presenting so that no answer can be missed.
    picker->setDeletage(self(*this));
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    main->present(navigation, true);
}

// ---- Picker answers

void HomeSelectionViewController::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& picker) {
    auto asset = pickedAsset(media);
    // An answer counts only if it fits the request made by pushToEditPhotoAction: a photo asset,
    // media type 1 and the image editor purpose. Anything else is ignored and the picker stays up.
    if (!picker || !asset || picker->mediaType != 1 || picker->accessibilityValue != kImageEditorPurpose) return;
    // A picture that cannot be read opens nothing: the picker stays and says which.
    if (auto picture = PickedPhoto::screenSized(*asset)) openImageEditor(picture, false, picker);
    else PickedPhoto::sayUnreadable(*asset);
}

void HomeSelectionViewController::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image,
                                                                     const Picker& picker) {
    // The image arrives ready made, so there is no asset to resolve and the media type is not
    // checked. It opens as a free photo.
    if (!picker || !image || picker->accessibilityValue != kImageEditorPurpose) return;
    openImageEditor(image, true, picker);
}

void HomeSelectionViewController::openImageEditor(const graphics::ImagePtr& image, bool freePhoto,
                                                  const Picker& picker) {
    auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(
        ui::ScreenFactory::instantiate("Image", "ImageEditorViewController"));
    // Returning here leaves the picker up, so the user can still choose something else or cancel.
    if (!editor) {
        sayNotBuiltYet("Home", "the photo editor");
        return;
    }
    editor->image = image;
    if (freePhoto)
        editor->isFreePhotoEditing = true;
    else
        editor->isForEditImage = false;
    // The editor gets its image and mode first, since this call puts it on the navigation stack.
    dismissPicker(picker, editor);
}

void HomeSelectionViewController::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images,
                                                                    const Picker& picker) {
    // Media type 1 is answered by the single image callbacks above; lists of other types are
    // treated as videos.
    if (!picker || picker->mediaType == 1) return;
    processVideoWithInArray(images, picker);
}

void HomeSelectionViewController::imageSelectionDidCancelByController(const Picker& picker) {
    dismissPicker(picker, nullptr);
}

void HomeSelectionViewController::editingResumeForDraft(const std::shared_ptr<Draft>& draft,
                                                        const std::shared_ptr<ui::ViewController>& controller) {
    auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(controller);
    // If the controller is not the picker, the purpose stays empty, neither branch matches and
    // nothing happens.
    const std::string purpose = picker ? picker->accessibilityValue : "";
    std::shared_ptr<ui::ViewController> editor;
    if (purpose == kVideoEditorPurpose) {
        editor = DraftOpening::videoEditorForDraft(draft);
    } else if (purpose == kImageEditorPurpose) {
        // A missing draft is reported here for images, while the video branch passes it on to
        // DraftOpening unchecked.
        if (!draft) return DraftOpening::reportDamaged(DraftOpening::kLegacyImageKey);
        editor = DraftOpening::imageEditorForDraft(draft);
    }
    // Damaged, or an editor not built yet: the picker stays up.
    if (editor) dismissPicker(controller, editor);
}

// ---- Internal operations

void HomeSelectionViewController::dismissPicker(const std::shared_ptr<ui::ViewController>& picker,
                                                 const std::shared_ptr<ui::ViewController>& controller) {
    // The picker slides away onto the screen: home never shows in between.
    if (controller) return pushUnderMediaPicker(picker, getTopViewController(), controller);
    // With no screen to open, as after a cancel or a failure, the picker simply closes back to
    // home.
    dismissMediaPicker(picker, nullptr);
}

ui::NavigationController* HomeSelectionViewController::getTopViewController() {
    // The navigation controller around the tab bar is preferred, so a pushed screen covers the
    // whole tab bar; home's own one is the fallback. The result is not owned by the caller and can
    // be null.
    if (auto home = AppDelegate::shared()->tabBarController)
        if (auto* navigation = home->navigationController()) return navigation;
    return navigationController();
}

void HomeSelectionViewController::processVideoWithInArray(const std::vector<PickedMedia>& list, const Picker& picker) {
    ui::ProgressHUD::show(kProcessing, true);
    // The size of this array is also the index of the next video to fetch, so it must be empty
    // before gathering starts.
    arrayVideoURLs.clear();
    // gatherNextVideo reads the element at index 0 without a check, so an empty list has to end
    // here.
    if (list.empty()) return failVideoGathering(picker);
    gatherNextVideo(std::make_shared<std::vector<PickedMedia>>(list), picker);
}

void HomeSelectionViewController::gatherNextVideo(std::shared_ptr<std::vector<PickedMedia>> list, Picker picker) {
    std::weak_ptr<HomeSelectionViewController> weak = self(*this);
    // Works through the list one file at a time by calling itself from the completion, which keeps
    // the files in picking order. With three videos the index runs 0, 1, 2 as the array grows, and
    // at size 3 the chooser opens. The closure shares ownership of the list and the picker, so
    // both outlast the wait.
    getVideoUrlFromAsset((*list)[arrayVideoURLs.size()], [weak, list, picker](std::optional<std::filesystem::path> file) {
        auto home = weak.lock();
        // If home is gone by the time a file arrives, the chain simply stops.
        if (!home) return;
        // One failed file ends the whole run; files already gathered do not reach the chooser.
        if (!file) return home->failVideoGathering(picker);
        home->arrayVideoURLs.push_back(*file);
        if (home->arrayVideoURLs.size() < list->size()) return home->gatherNextVideo(list, picker);
        ui::ProgressHUD::dismiss();
        // Without a chooser the toast has said so; the picker goes all the same.
        home->dismissPicker(picker, VideoEditorEntry::chooser(home->arrayVideoURLs));
    });
}

void HomeSelectionViewController::failVideoGathering(const Picker& picker) {
    // The progress display goes first so that it does not cover the toast. The picker closes as
    // well, so a new attempt starts from home.
    ui::ProgressHUD::dismiss();
    ui::Toast::show(kError);
    dismissPicker(picker, nullptr);
}

void HomeSelectionViewController::getVideoUrlFromAsset(const PickedMedia& media, VideoURLCompletion completion) {
    auto file = pickedFile(media);
    // Media that already has a file completes at once, inside this call; the rest goes through the
    // export, which calls back with the file or with no value. Callers must therefore be ready for
    // the completion to run before this method returns.
    if (!file.empty()) return completion(file);
    SlowMotionExport::start(pickedAsset(media), std::move(completion));
}

}  // namespace velta
