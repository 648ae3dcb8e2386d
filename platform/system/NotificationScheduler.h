#pragma once
// Local notifications: scheduled, listed and cancelled by the app, kept in
// the container (Library/Notifications/Notifications.json, replaced
// atomically), and delivered when they come due.
//
// While the app runs, a run-loop timer delivers each notification at its
// fire date (compared with foundation::Date::now(); tests tie that clock to
// the run loop's virtual clock): it moves to the delivered list, sets the
// icon badge when it carries one, and the delegate hears
// willPresentNotification on the main thread. Notifications that came due
// while the app was closed are delivered when the scheduler is first made
// at launch; the latest of them is the one the app counts as opened from
// (launchNotification()), as if the user had tapped it.
//
// A time zone is kept with a notification and reported back; the fire date
// itself is an absolute moment.
//
// Remote notifications do not exist on this system: registering only says
// so in the log, and there is never a device token.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/system/LocalNotification.h"
#include "platform/system/NotificationSchedulerDelegate.h"

namespace sys {

class NotificationScheduler : public std::enable_shared_from_this<NotificationScheduler> {
public:
    using Prompter = std::function<void(std::function<void(bool granted)> answer)>;

    // The scheduler of the current container, made (and launched) on first use.
    static std::shared_ptr<NotificationScheduler> shared();
    // Forgets the shared scheduler: the next shared() launches again from
    // the file, as a restarted app would.
    static void resetShared();
    // A scheduler over `file`, launched now.
    static std::shared_ptr<NotificationScheduler> launch(const std::filesystem::path& file);
    ~NotificationScheduler();

    // The notification the app was opened from, if any.
    std::optional<LocalNotification> launchNotification() const;

    // Adds (or replaces, by identifier) a notification; returns its
    // identifier, "" when it could not be stored.
    std::string schedule(LocalNotification notification);
    // Pending notifications, soonest first.
    std::vector<LocalNotification> pendingNotifications() const;
    void cancel(const std::string& identifier);
    void cancelAll();

    std::vector<LocalNotification> deliveredNotifications() const;
    void removeAllDeliveredNotifications();
    // The user opened a delivered notification (the window's banner, tests):
    // the delegate hears didReceiveNotification. False when unknown.
    bool openDeliveredNotification(const std::string& identifier);

    int applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(int number);

    void setDelegate(std::weak_ptr<NotificationSchedulerDelegate> delegate);

    // Permission to show alerts, badges and sounds: asked once through the
    // prompter (the window host; tests), remembered in the file. The answer
    // runs on a background queue; without a prompter it is "no", not stored.
    static void setPrompter(Prompter prompter);
    void requestAuthorization(std::function<void(bool granted)> completion);
    std::optional<bool> authorization() const;

    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return false; }

private:
    explicit NotificationScheduler(std::filesystem::path file) : file_(std::move(file)) {}
    void load();
    bool save();  // lock held
    std::vector<LocalNotification> takeDue(foundation::Date now);  // lock held
    void deliverDue();
    void arm();

    std::filesystem::path file_;
    mutable std::recursive_mutex mutex_;
    std::vector<LocalNotification> pending_;
    std::vector<LocalNotification> delivered_;
    std::optional<LocalNotification> launchNotification_;
    std::optional<bool> authorization_;
    int badge_ = 0;
    std::weak_ptr<NotificationSchedulerDelegate> delegate_;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace sys
