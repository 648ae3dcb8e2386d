#pragma once
// The application's delegate and its one shared object: it runs the start-up
// sequence, hears the application's life cycle and notifications, keeps what
// must outlive a screen (the home screen, the shared store list, the pack
// lists of the back end, the built-in pack names, a few selections) and
// offers the services screens of every kind call: the signed-in account,
// album saving, analytics, the haptic tick, JSON text conversions, the
// caption badge and the export settings.
//
// Everything here runs on the main thread unless a comment says otherwise.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/system/LocalNotification.h"
#include "platform/system/NotificationSchedulerDelegate.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/ViewController.h"

namespace velta {

class StickerClass;
class StoreItem;
class TemplateCategory;
class User;

// What the app was started from.
struct LaunchOptions {
    std::optional<sys::LocalNotification> localNotification;
    std::optional<foundation::Json> remoteNotification;
};

class AppDelegate : public sys::NotificationSchedulerDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // The application's delegate, made on first use.
    static std::shared_ptr<AppDelegate> shared();
    // Tests: forgets the delegate (the next shared() starts a new one).
    static void resetShared();

    virtual ~AppDelegate() = default;

    // ---- Application life cycle
    // The start-up sequence; returns true. It ends by observing the life
    // cycle the window host posts (observeApplicationLifeCycle).
    bool applicationDidFinishLaunchingWithOptions(const LaunchOptions& options);
    virtual void applicationDidBecomeActive();
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
    // Calls the methods above as the default centre hears
    // ApplicationWillResignActive, ApplicationDidEnterBackground,
    // ApplicationWillEnterForeground, ApplicationDidBecomeActive and
    // ApplicationWillTerminate (once, however often it is called).
    void observeApplicationLifeCycle();
    // Addresses with "fb" in their scheme go to the Facebook client's hook,
    // whose answer is returned; any other address: true, nothing done.
    // `options` may carry the opening app's identifier and an annotation.
    static constexpr const char* kOpenURLSourceApplication = "sourceApplication";
    static constexpr const char* kOpenURLAnnotation = "annotation";
    bool applicationOpenURLOptions(const std::string& url, const foundation::Json& options);
    bool tabBarControllerShouldSelectViewController() { return true; }

    // ---- Notifications
    void applicationDidReceiveLocalNotification(const sys::LocalNotification& notification);
    void applicationDidReceiveRemoteNotification(const foundation::Json& payload);
    void openNotification(const foundation::Json& payload);
    // Asks for notification permission and registers for remote notifications.
    void notification();
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<uint8_t>& deviceToken);
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string&) {}
    // Scheduler delegate: a notification came due or was opened.
    void willPresentNotification(const sys::LocalNotification& notification) override;
    void didReceiveNotification(const sys::LocalNotification& notification) override;
    // The title of the bottom sheet a post reminder brings up.
    static constexpr const char* kPostReminderTitle = "It's time to post on Instagram";
    // "View Post" of the post reminder: the scheduled post whose reminder
    // carries `uid`, opened on the home screen's stack 1 s later.
    void viewScheduledPost(const std::string& uid);

    // ---- The app-wide store
    std::shared_ptr<ui::ViewController> tabBarController;         // the home screen
    std::shared_ptr<ui::ViewController> storeListViewController;  // the shared store list
    uint64_t stickerStoreIndex = 0;
    uint64_t indexOfAlbumSelected = 0;
    // Catalogue lists: absent until the back end answered in this run.
    std::optional<std::vector<std::shared_ptr<TemplateCategory>>> arrTemplate;
    std::optional<std::vector<std::shared_ptr<StoreItem>>> arrayStore;
    std::optional<std::vector<std::shared_ptr<StickerClass>>> arrStickers, arrFilters, arrBorders, arrFonts,
        arrOverlay, arrBanner, arrayTrendingMusic;
    std::optional<foundation::Json> arraySelfieSticker;
    std::optional<std::string> selfieStickerBaseURL;
    // The built-in pack names, set at every start-up.
    std::vector<std::string> arrayDefaultBorder, arrayDefaultSticker, arrayDefaultFilter, arrayDefaultOverlay;
    // Base address of template font files (any thread).
    std::optional<std::string> appTemplateFontURL() const;
    void setAppTemplateFontURL(std::optional<std::string> url);

    // ---- The account: stored under "nsudAppUser" (nullptr removes it).
    // False (logged) when the defaults file was not written.
    bool setAppUser(const std::shared_ptr<User>& user);
    std::shared_ptr<User> appUser() const;

    // ---- Album saving. `media` is a picture or a movie file. The completion
    // gets the saved file, the new item's local identifier and the item, or
    // three empty values when nothing was saved; it runs on the main queue.
    using Media = std::variant<graphics::ImagePtr, std::filesystem::path>;
    using SaveCompletion = std::function<void(std::optional<std::filesystem::path> file,
                                              const std::string& localIdentifier, photos::AssetPtr asset)>;
    void saveMediaToAlbumWithComplection(const Media& media, const std::string& album, SaveCompletion completion);
    // The album's local identifier: at once when it exists, else after it
    // was made ("" when that failed).
    void createAlbumIfNotAvailable(const std::string& title, std::function<void(const std::string&)> completion);

    // ---- Small services
    void logEvent(const std::string& name);
    // The selection tick, only while "VibrateEffect" is on.
    void haptikFeedback();
    // Pretty-printed JSON; nothing when the value cannot be written.
    std::optional<std::string> getJsonStringfromObject(const foundation::Json& object);
    // The parsed value; an absent string gives an empty list, text that is
    // not JSON gives nothing.
    std::optional<foundation::Json> getJsonObjectfromString(const std::optional<std::string>& text);
    // The caption badge: the text in white on black at 0.2 alpha with 5 pt
    // insets and corners, 10 pt wider than it needs; nullptr for no text.
    graphics::ImagePtr roundedCornerImageForText(const std::string& text, const graphics::Font& font);
    // A 1 x 1 point picture of the colour.
    graphics::ImagePtr imageWithColor(graphics::Color color);
    std::vector<graphics::Color> getAllColor() const;
    int64_t imageQuality() const;
    int64_t outputVideoResolution() const;
    int64_t videoTransitionType() const;

    // ---- Fonts (also called by the font-pack installers, from any thread)
    void loadFont();
    void loadTemplateFont();

    // Start-up steps, in their order.
    void setLanguageFromDevice();
    void setupSQLiteDatabase();
    // The launch clean-up, then the folders.
    void launchDocumentDirectoryManagement();
    // The folders only: what screens call when they load.
    void appDocumentDirectoryManagement();
    void appManagement();
    void setApperence();
    void chcekForDefaultItems();
    void preFetchStoreData();
    void reminderNotification();

    // Offers a newer version from the store (nothing calls it yet).
    void checkForAppUpdate();
    // The "1" badge on the first start after an update (nothing calls it yet).
    void manageTabBarItemCount(ui::TabBarItem& item);

private:
    mutable std::mutex fontURLMutex_;
    std::optional<std::string> appTemplateFontURL_;
    bool hasPushToken_ = false;
    std::vector<foundation::ObserverToken> lifeCycleObservers_;
};

}  // namespace velta
