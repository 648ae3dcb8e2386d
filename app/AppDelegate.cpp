/*
 * Runs the app's start-up sequence and then acts as the shared object through which other code
 * reaches accounts, settings, media saving and notifications, largely by forwarding to helper
 * classes. Start-up opens the database and tidies the folders before loading defaults and queuing
 * the store screen, then subscribes to life-cycle notifications and replays whatever notification
 * launched the app. Local notifications from launch or from the scheduler meet in one handler,
 * which offers a sheet leading to the scheduled post. Deferred callbacks hold the delegate weakly
 * and do nothing once it is gone.
 */
#include "app/AppDelegate.h"

#include "app/AlbumSaver.h"
#include "app/AppUpdateCheck.h"
#include "app/BottomSheetShowing.h"
#include "app/BuiltInPacks.h"
#include "app/CaptionBadge.h"
#include "app/ColorPalette.h"
#include "app/DocumentFolders.h"
#include "app/FontLoader.h"
#include "app/HapticHelper.h"
#include "app/InstalledPacks.h"
#include "app/LaunchSettings.h"
#include "app/ScheduledPostOpening.h"
#include "app/StorePrefetching.h"
#include "app/UsageReminders.h"
#include "model/DBController.h"
#include "model/DraftArchive.h"
#include "model/User.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/system/Analytics.h"
#include "platform/system/Application.h"
#include "platform/system/FacebookClient.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/system/NotificationScheduler.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

// Returned by reference so that shared and resetShared act on the same pointer. The static inside
// a function is built on first use, which avoids depending on the order in which globals are
// initialised.
std::shared_ptr<AppDelegate>& sharedSlot() {
    static std::shared_ptr<AppDelegate> delegate;
    return delegate;
}

// Seconds. The local notification handler gives up while tabBarController is unset, so the replay
// waits for the home screen to have a chance to appear.
constexpr double kLaunchReplayDelay = 0.5;
// Seconds between choosing to view the post and pushing its screen.
constexpr double kOpenPostDelay = 1.0;

// The launch options as the Facebook client takes them.
foundation::Json launchOptionsJson(const LaunchOptions& options) {
    // A key is present only when its notification is, so an ordinary launch yields an empty object
    // and not null.
    foundation::Json json = foundation::Json::object();
    if (options.localNotification) json["localNotification"] = options.localNotification->userInfo;
    if (options.remoteNotification) json["remoteNotification"] = *options.remoteNotification;
    return json;
}

// One log line per font family: "<family>: (<name>, <name>, ...)".
void logFontFamilies() {
    for (const auto& family : graphics::FontRegistry::shared().families()) {
        std::string names;
        // The separator goes before a name once the text is no longer empty: "A" and "B" become
        // "A, B", with no trailing comma.
        for (const auto& name : family.fontNames) names += (names.empty() ? "" : ", ") + name;
        foundation::logf("%s: (%s)", family.name.c_str(), names.c_str());
    }
}

}  // namespace

// The delegate has to be owned by a shared_ptr, because its methods call weak_from_this. On an
// object made any other way that gives an empty pointer, and the deferred callbacks would silently
// do nothing.
std::shared_ptr<AppDelegate> AppDelegate::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<AppDelegate>();
    return slot;
}

// Drops this reference only: a caller still holding the old delegate keeps it alive, while the
// next call to shared makes a new one with fresh state.
void AppDelegate::resetShared() { sharedSlot().reset(); }

// ---- Start-up

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const LaunchOptions& options) {
    foundation::logf("Documents: %s", foundation::Container::current().documents().c_str());
    setLanguageFromDevice();
    setupSQLiteDatabase();
    launchDocumentDirectoryManagement();
    appManagement();
    setApperence();
    chcekForDefaultItems();
    // Keeps the screen from dimming and locking while the app is in use.
    sys::Application::shared().setIdleTimerDisabled(true);
    sys::FacebookClient::shared().applicationDidFinishLaunching(launchOptionsJson(options));
    logFontFamilies();
    preFetchStoreData();
    // Set before configure so that the analytics start-up already logs at this level.
    sys::Analytics::setLogLevel(sys::AnalyticsLogLevel::Error);
    sys::Analytics::configure();
    reminderNotification();
    indexOfAlbumSelected = 0;
    observeApplicationLifeCycle();

    auto scheduler = sys::NotificationScheduler::shared();
    // Passed weakly, so the scheduler does not become an owner of the delegate.
    scheduler->setDelegate(weak_from_this());
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    if (options.localNotification) {
        // Copied because options is a reference that may no longer be valid when the delayed block
        // runs. The remote payload below is copied for the same reason, and a launch carrying both
        // replays both.
        auto notification = *options.localNotification;
        foundation::RunLoop::main().after(kLaunchReplayDelay, [weak, notification] {
            if (auto self = weak.lock()) self->applicationDidReceiveLocalNotification(notification);
        });
    }
    if (options.remoteNotification) {
        auto payload = *options.remoteNotification;
        foundation::RunLoop::main().after(kLaunchReplayDelay, [weak, payload] {
            if (auto self = weak.lock()) self->applicationDidReceiveRemoteNotification(payload);
        });
    }
    return true;
}

void AppDelegate::setLanguageFromDevice() { LaunchSettings::setLanguageFromDevice(); }

// Packs are recorded again only after a replacement; with other setup results the catalogue is
// left as it was opened.
void AppDelegate::setupSQLiteDatabase() {
    // A damaged catalogue was replaced by a fresh one: the packs on disk go back in.
    if (DBController::initWithDatabase() == DBController::Setup::Replaced) InstalledPacks::recordPacksOnDisk();
}

void AppDelegate::launchDocumentDirectoryManagement() {
    // Drafts saved before each folder kept its own record get one now.
    DraftArchive::writeMissingRecords();
    DocumentFolders::deleteExtraResources();
    DocumentFolders::appDocumentDirectoryManagement();
}

void AppDelegate::appDocumentDirectoryManagement() { DocumentFolders::appDocumentDirectoryManagement(); }

void AppDelegate::appManagement() {
    stickerStoreIndex = 0;
    LaunchSettings::appManagement();
}

// These are app-wide defaults and not settings of existing controls, so they belong in start-up,
// ahead of the sliders and tab items they style.
void AppDelegate::setApperence() {
    ui::ProgressHUD::setDefaultStyle(ui::OverlayStyle::Dark);
    ui::Slider::appearance().minimumTrackTintColor = graphics::Color::whiteColor();
    ui::Slider::appearance().maximumTrackTintColor = graphics::Color::black();
    // The tab titles' font; their colours are the tab bar's tints.
    ui::TabBarItem::appearance().setTitleTextAttributes(graphics::TextAttributes(graphics::Font("CircularStd-Bold", 10)),
                                                        ui::StateNormal);
}

// Assigns the name lists instead of appending to them, so a repeated call does not duplicate
// entries.
void AppDelegate::chcekForDefaultItems() {
    arrayDefaultBorder = BuiltInPacks::borders().names;
    arrayDefaultFilter = BuiltInPacks::filters().names;
    arrayDefaultSticker = BuiltInPacks::stickers().names;
    arrayDefaultOverlay = BuiltInPacks::overlays().names;
    BuiltInPacks::chcekForDefaultItems();
}

void AppDelegate::preFetchStoreData() {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Queued so that building the store screen does not hold up the rest of start-up. The delegate
    // may have been reset by the time the block runs, hence the check.
    foundation::dispatchMain([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Kept in a member so that the screen outlives this block while its data loads. If it
        // cannot be made, or does not offer prefetching, the cast below gives null and the
        // prefetch is skipped.
        self->storeListViewController = ui::ScreenFactory::instantiate("Store", "StoreListViewController");
        if (auto store = std::dynamic_pointer_cast<StorePrefetching>(self->storeListViewController))
            store->prefetchData();
    });
}

void AppDelegate::reminderNotification() { UsageReminders::reminderNotification(); }

void AppDelegate::checkForAppUpdate() { AppUpdateCheck::checkForAppUpdate(); }

void AppDelegate::manageTabBarItemCount(ui::TabBarItem& item) { LaunchSettings::manageTabBarItemCount(item); }

void AppDelegate::loadFont() { FontLoader::loadFont(); }

void AppDelegate::loadTemplateFont() { FontLoader::loadTemplateFont(); }

// ---- Life cycle

void AppDelegate::observeApplicationLifeCycle() {
    // Without this guard a second call would register everything again, and each life-cycle event
    // would run its handler twice.
    if (!lifeCycleObservers_.empty()) return;
    namespace names = foundation::notifications;
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Ties a notification name to a member function. The inner lambda copies the weak pointer and
    // the method, since it lives on in the notification center after this function's locals are
    // gone.
    auto observe = [&](std::string_view name, void (AppDelegate::*method)()) {
        lifeCycleObservers_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
            name, [weak, method](const foundation::Notification&) {
                if (auto self = weak.lock()) (self.get()->*method)();
            }));
    };
    observe(names::kApplicationWillResignActive, &AppDelegate::applicationWillResignActive);
    observe(names::kApplicationDidEnterBackground, &AppDelegate::applicationDidEnterBackground);
    observe(names::kApplicationWillEnterForeground, &AppDelegate::applicationWillEnterForeground);
    observe(names::kApplicationDidBecomeActive, &AppDelegate::applicationDidBecomeActive);
    observe(names::kApplicationWillTerminate, &AppDelegate::applicationWillTerminate);
}

// Zero removes the badge from the app icon, so coming to the front clears it even when no
// notification was tapped.
void AppDelegate::applicationDidBecomeActive() { sys::NotificationScheduler::shared()->setApplicationIconBadgeNumber(0); }

bool AppDelegate::applicationOpenURLOptions(const std::string& url, const foundation::Json& options) {
    // A scheme containing "fb", such as "fb123", goes on to the Facebook client. For other schemes
    // the result is true although nothing is done with the URL.
    if (sys::Application::schemeOf(url).find("fb") == std::string::npos) return true;
    std::string source;
    foundation::Json annotation;
    // Reading a value by key throws on JSON that is not an object, so other options leave the
    // source empty and the annotation null. A source that is not a string is ignored as well.
    if (options.is_object()) {
        if (auto it = options.find(kOpenURLSourceApplication); it != options.end() && it->is_string())
            source = it->get<std::string>();
        annotation = options.value(kOpenURLAnnotation, foundation::Json());
    }
    return sys::FacebookClient::shared().applicationOpenURL(url, source, annotation);
}

// ---- Notifications

void AppDelegate::applicationDidReceiveLocalNotification(const sys::LocalNotification& notification) {
    sys::NotificationScheduler::shared()->setApplicationIconBadgeNumber(0);
    // The badge is cleared for every local notification, but the sheet is offered for post
    // reminders alone.
    if (!UsageReminders::isPostReminder(notification)) return;
    const auto& uid = notification.userInfo["uid"];
    if (!uid.is_string()) return;
    // The sheet is presented from the tab bar controller, so without one there is nothing to show
    // it on and the reminder ends with a log line.
    if (!tabBarController) {
        foundation::logLine("The post reminder has no home screen to show from");
        return;
    }
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    std::string postId = uid.get<std::string>();
    auto viewPost = std::make_shared<BottomAction>();
    viewPost->strTitle = "View Post";
    // Runs whenever the user makes the choice, possibly long after this method has returned, so it
    // owns a copy of the post's identifier and holds the delegate weakly.
    viewPost->myBlock = [weak, postId](const std::string&) {
        if (auto self = weak.lock()) self->viewScheduledPost(postId);
    };
    auto dismiss = std::make_shared<BottomAction>();
    dismiss->strTitle = "Dismiss";
    // A block that does nothing, not an unset one: calling an empty std::function throws.
    dismiss->myBlock = [](const std::string&) {};
    auto sheet = std::dynamic_pointer_cast<BottomSheetShowing>(
        ui::ScreenFactory::instantiate("Tools", "BottomAlertViewController"));
    if (!sheet) {
        foundation::logLine("The post reminder has no bottom sheet to show");
        return;
    }
    sheet->showWithButtons({viewPost, dismiss}, kPostReminderTitle, std::nullopt, tabBarController);
}

void AppDelegate::viewScheduledPost(const std::string& uid) {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    foundation::RunLoop::main().after(kOpenPostDelay, [weak, uid] {
        auto self = weak.lock();
        // Checked again because the home screen may have gone away since the sheet was shown.
        if (!self || !self->tabBarController) return;
        auto screen = ui::ScreenFactory::instantiate("Tools", "NewInstagramPostViewController");
        auto post = std::dynamic_pointer_cast<ScheduledPostOpening>(screen);
        // post and screen are the same object seen through two types: the first takes the
        // identifier, the second is pushed. When the identifier is not accepted, the screen is
        // released without being shown.
        if (!post || !post->setPostWithNotificationId(uid)) return;
        if (auto navigation = self->tabBarController->navigationController())
            navigation->pushViewController(screen, true);
    });
}

void AppDelegate::applicationDidReceiveRemoteNotification(const foundation::Json& payload) {
    openNotification(payload);
}

void AppDelegate::openNotification(const foundation::Json& payload) {
    if (!payload.is_object()) return;
    auto type = payload.find("type");
    // The type must be a JSON integer, and it is checked before the conversion. A payload with 3
    // passes, the string "3" stops here, and 0 or 7 stops at the range test below.
    if (type == payload.end() || !type->is_number_integer()) return;
    auto value = type->get<int64_t>();
    if (value < 1 || value > 6) return;
    // Every type is read and none opens a screen yet.
    (void)payload.value("id", foundation::Json());
}

// Asks for permission and registers for remote notifications once; while the app is registered,
// later calls just log the stored identifier.
void AppDelegate::notification() {
    auto remoteId = foundation::UserDefaults::standard().stringForKey("RemoteInstanceID");
    foundation::logf("Remote Instance ID : %s", remoteId.value_or("(null)").c_str());
    auto scheduler = sys::NotificationScheduler::shared();
    if (scheduler->isRegisteredForRemoteNotifications()) return;
    // The answer is not waited for: registering for remote notifications does not depend on the
    // user allowing alerts.
    scheduler->requestAuthorization([](bool) {});
    scheduler->registerForRemoteNotifications();
}

// The token is a credential: it is handed on, never written to the log.
void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& deviceToken) {
    // Follows the latest callback, so an empty token clears a flag set by an earlier one.
    hasPushToken_ = !deviceToken.empty();
    foundation::logf("Push token received (%zu bytes)", deviceToken.size());
}

void AppDelegate::willPresentNotification(const sys::LocalNotification& notification) {
    applicationDidReceiveLocalNotification(notification);
}

void AppDelegate::didReceiveNotification(const sys::LocalNotification& notification) {
    applicationDidReceiveLocalNotification(notification);
}

// ---- Store

std::optional<std::string> AppDelegate::appTemplateFontURL() const {
    // The lock covers the copy being returned, so a caller gets its own string and is unaffected
    // by a later setAppTemplateFontURL, even from another thread.
    std::lock_guard lock(fontURLMutex_);
    return appTemplateFontURL_;
}

void AppDelegate::setAppTemplateFontURL(std::optional<std::string> url) {
    std::lock_guard lock(fontURLMutex_);
    appTemplateFontURL_ = std::move(url);
}

// A null user asks for the stored account to be removed, so signing out takes this route too. The
// result is false when the store did not accept the change.
bool AppDelegate::setAppUser(const std::shared_ptr<User>& user) {
    if (User::storeUser(user)) return true;
    foundation::logLine(user ? "The account could not be stored" : "The account could not be removed");
    return false;
}

// Goes to the store on each call and keeps no copy in the delegate. The result is null when there
// is no account, which callers have to check.
std::shared_ptr<User> AppDelegate::appUser() const { return User::storedUser(); }

// ---- Services

void AppDelegate::saveMediaToAlbumWithComplection(const Media& media, const std::string& album,
                                                  SaveCompletion completion) {
    AlbumSaver::saveMedia(media, album, std::move(completion));
}

void AppDelegate::createAlbumIfNotAvailable(const std::string& title, std::function<void(const std::string&)> completion) {
    AlbumSaver::createAlbumIfNotAvailable(title, std::move(completion));
}

void AppDelegate::logEvent(const std::string& name) { sys::Analytics::logEvent(name); }

void AppDelegate::haptikFeedback() {
    // A setting that was never stored reads as false, so there is no vibration until it is
    // switched on.
    if (foundation::UserDefaults::standard().boolForKey("VibrateEffect")) HapticHelper::generateFeedback(0);
}

std::optional<std::string> AppDelegate::getJsonStringfromObject(const foundation::Json& object) {
    // A discarded value is what a failed parse leaves behind; it has no JSON text, so it becomes
    // an empty result.
    if (object.is_discarded()) return std::nullopt;
    return foundation::prettyJson(object);
}

std::optional<foundation::Json> AppDelegate::getJsonObjectfromString(const std::optional<std::string>& text) {
    // Missing text counts as an empty list, which keeps it distinct from text that is present but
    // has to be parsed.
    if (!text) return foundation::Json::array();
    return foundation::parseJson(*text);
}

graphics::ImagePtr AppDelegate::roundedCornerImageForText(const std::string& text, const graphics::Font& font) {
    return CaptionBadge::roundedCornerImageForText(text, font);
}

// One pixel at scale 1 is enough, since a single colour can be stretched to whatever size is
// needed. The result is null when no drawing context can be made.
graphics::ImagePtr AppDelegate::imageWithColor(graphics::Color color) {
    auto context = graphics::Context::create({1, 1}, 1);
    if (!context) return nullptr;
    context->setFillColor(color);
    context->fillAll();
    return context->makeImage();
}

std::vector<graphics::Color> AppDelegate::getAllColor() const { return ColorPalette::getAllColor(); }

// Like the two getters below, it reads the defaults on each call, so a changed setting takes
// effect at the next use. A value never stored comes back as 0, which callers must be ready for.
int64_t AppDelegate::imageQuality() const { return foundation::UserDefaults::standard().integerForKey("ImageQuality"); }

int64_t AppDelegate::outputVideoResolution() const {
    return foundation::UserDefaults::standard().integerForKey("OutputVideoResolution");
}

int64_t AppDelegate::videoTransitionType() const {
    return foundation::UserDefaults::standard().integerForKey("VideoTransitionType");
}

}  // namespace velta
