#pragma once
// The application object's system-facing services: opening addresses and
// other apps, the settings page, the review request, the idle timer, the
// status bar and alternate app icons. Every request is recorded (see
// EventRecorder).
//
// Which other apps count as installed comes from the settings: the array
// "installedApps" of address schemes (e.g. ["instagram", "fb",
// "whatsapp"]). http and https addresses always can be opened: they go to
// the desktop's browser through xdg-open when a desktop session exists;
// mailto addresses go to the desktop's mail program the same way. An
// address of an installed app counts as opened (the app is not started).
// Anything else cannot be opened. Nothing is ever passed to a shell, and
// only well-formed http(s) and mailto addresses reach xdg-open.
//
// The alternate icons the app declares come from the settings array
// "alternateIconNames"; a name not among them is refused (when the key is
// absent every name is accepted). The primary icon ("") always can be set.
// The choice is kept in the container (Library/AlternateIconName, written
// to a new file and renamed into place), so the next start shows it again,
// and the icon observer (the window layer) is told of every change.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace sys {

enum class StatusBarStyle { Default = 0, LightContent = 1, DarkContent = 3 };

class Application {
public:
    using OpenCompletion = std::function<void(bool success)>;
    using IconCompletion = std::function<void(const std::string& error)>;

    static Application& shared();

    // The scheme of an address, lower-cased ("" when it has none).
    static std::string schemeOf(std::string_view url);

    bool canOpenURL(std::string_view url) const;
    // The completion runs on the main queue.
    void openURL(std::string_view url, OpenCompletion completion = nullptr);
    // The system settings page of the app: shown by the opener the window
    // layer installs (see setSettingsPageOpener); without one the request is
    // only recorded.
    void openSettingsPage();
    // Who shows the settings page. The ui layer installs one when a window
    // becomes key; it is called on the main queue.
    void setSettingsPageOpener(std::function<void()> opener);
    // Asks for a rating of the app.
    void requestReview();

    void setIdleTimerDisabled(bool disabled);
    bool isIdleTimerDisabled() const;
    void setStatusBarHidden(bool hidden, bool animated = false);
    bool isStatusBarHidden() const;
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    StatusBarStyle statusBarStyle() const;

    bool supportsAlternateIcons() const { return true; }
    // "" for the primary icon. The completion runs on the main queue with
    // "" on success, else the reason; a refused name changes nothing.
    void setAlternateIconName(const std::string& name, IconCompletion completion = nullptr);
    // The icon in force: the last one set, or the one kept from an earlier run.
    std::string alternateIconName() const;
    // Who shows the icon (the window layer); told on the main queue with the
    // new name after each change.
    void setIconObserver(std::function<void(const std::string& name)> observer);

    // Tests: back to the launch state (the kept icon is read again).
    void reset();

private:
    mutable std::mutex mutex_;
    bool idleTimerDisabled_ = false;
    bool statusBarHidden_ = false;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    mutable std::string alternateIconName_;
    mutable bool iconLoaded_ = false;  // the kept choice has been read
    std::function<void()> settingsPageOpener_;
    std::function<void(const std::string&)> iconObserver_;
};

}  // namespace sys
