/*
 * Carries out the app's requests to the system, each kept as an event in the shared EventRecorder.
 * An address is first reduced to its lower-cased scheme, which decides whether it goes to the
 * desktop opener, counts as opened by an installed app, or is refused. The state shared between
 * threads is guarded by mutex_, and callbacks are copied or moved out and posted to the main
 * queue, so none of them runs with the mutex held. The alternate icon is also kept in a file, read
 * on first use and written before the state in memory changes.
 */
#include "platform/system/Application.h"

#include <algorithm>
#include <filesystem>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/UrlLauncher.h"

namespace sys {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The caller passes a lower-cased scheme; the entries are lowered here, so "FB" in the setting
// matches "fb". A setting that is no array means nothing is installed, and entries that are not
// strings are skipped.
bool isInstalledScheme(const std::string& scheme) {
    auto apps = foundation::Settings::value("installedApps");
    if (!apps.is_array()) return false;
    for (const auto& app : apps)
        if (app.is_string() && lower(app.get<std::string>()) == scheme) return true;
    return false;
}

// The match is exact, case included. An absent setting accepts every name, while one of a wrong
// type refuses every name.
bool isDeclaredIcon(const std::string& name) {
    auto icons = foundation::Settings::value("alternateIconNames");
    if (icons.is_null()) return true;
    if (!icons.is_array()) return false;
    for (const auto& icon : icons)
        if (icon.is_string() && icon.get<std::string>() == name) return true;
    return false;
}

std::filesystem::path keptIconFile() { return foundation::Container::current().library() / "AlternateIconName"; }

// Keeps the choice for the next start; the primary icon keeps no file.
bool keepIconName(const std::string& name) {
    std::error_code ec;
    // Removing a file that does not exist sets no error, so choosing the primary icon twice still
    // succeeds.
    if (name.empty()) {
        std::filesystem::remove(keptIconFile(), ec);
        return !ec;
    }
    // A failure here is not checked on its own; the result comes from the write that follows.
    std::filesystem::create_directories(keptIconFile().parent_path(), ec);
    return foundation::writeFileAtomically(keptIconFile(), name);
}

// An address the desktop opener may be given: no control characters or
// spaces, and not taken for an option.
bool isSafeForOpener(std::string_view url) {
    if (url.empty() || url.front() == '-') return false;
    // The bytes are compared unsigned: as signed chars, the bytes of UTF-8 text could be negative
    // and would count as control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

void finish(Application::OpenCompletion completion, bool ok) {
    if (completion) foundation::dispatchMain([completion = std::move(completion), ok] { completion(ok); });
}

}  // namespace

Application& Application::shared() {
    static Application application;
    return application;
}

std::string Application::schemeOf(std::string_view url) {
    size_t colon = url.find(':');
    // An address without a colon, or starting with one, has no scheme: "example" and ":80" both
    // give "".
    if (colon == std::string_view::npos || colon == 0) return "";
    std::string_view scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return "";
    // After the leading letter, digits and + - . may follow: "Web+App:x" gives "web+app", while
    // "my app:x" gives "" because of the space.
    for (unsigned char c : scheme)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    return lower(scheme);
}

bool Application::canOpenURL(std::string_view url) const {
    std::string scheme = schemeOf(url);
    bool ok = scheme == "http" || scheme == "https" || (!scheme.empty() && isInstalledScheme(scheme));
    EventRecorder::shared().record("canOpenURL", {{"url", std::string(url)}, {"answer", ok}});
    return ok;
}

void Application::openURL(std::string_view url, OpenCompletion completion) {
    std::string scheme = schemeOf(url);
    bool opened = false;
    std::string how = "refused";
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        if (isSafeForOpener(url) && (scheme == "mailto" || url.find("://") == scheme.size())) {
            opened = UrlLauncher::launch({"xdg-open", std::string(url)});
            how = opened ? "desktop" : "no desktop opener";
        }
    } else if (!scheme.empty() && isInstalledScheme(scheme)) {
        opened = true;
        how = "installed app";
    }
    // Refused addresses are recorded as well, with "by" telling which branch decided. The
    // completion is posted in every case, so a caller hears of a refusal too.
    EventRecorder::shared().record("openURL", {{"url", std::string(url)}, {"opened", opened}, {"by", how}});
    finish(std::move(completion), opened);
}

void Application::openSettingsPage() {
    EventRecorder::shared().record("openSettings");
    std::function<void()> opener;
    {
        // The opener is copied under the lock and posted after it is released, so an opener that
        // calls back into this object cannot deadlock.
        std::lock_guard lock(mutex_);
        opener = settingsPageOpener_;
    }
    if (opener) foundation::dispatchMain(std::move(opener));
}

void Application::setSettingsPageOpener(std::function<void()> opener) {
    std::lock_guard lock(mutex_);
    settingsPageOpener_ = std::move(opener);
}

void Application::requestReview() { EventRecorder::shared().record("requestReview"); }

void Application::setIdleTimerDisabled(bool disabled) {
    {
        std::lock_guard lock(mutex_);
        idleTimerDisabled_ = disabled;
    }
    EventRecorder::shared().record("idleTimer", {{"disabled", disabled}});
}

bool Application::isIdleTimerDisabled() const {
    std::lock_guard lock(mutex_);
    return idleTimerDisabled_;
}

void Application::setStatusBarHidden(bool hidden, bool animated) {
    {
        std::lock_guard lock(mutex_);
        statusBarHidden_ = hidden;
    }
    EventRecorder::shared().record("statusBar", {{"hidden", hidden}, {"animated", animated}});
}

bool Application::isStatusBarHidden() const {
    std::lock_guard lock(mutex_);
    return statusBarHidden_;
}

void Application::setStatusBarStyle(StatusBarStyle style, bool animated) {
    {
        std::lock_guard lock(mutex_);
        statusBarStyle_ = style;
    }
    EventRecorder::shared().record("statusBar", {{"style", int(style)}, {"animated", animated}});
}

StatusBarStyle Application::statusBarStyle() const {
    std::lock_guard lock(mutex_);
    return statusBarStyle_;
}

void Application::setAlternateIconName(const std::string& name, IconCompletion completion) {
    std::string error;
    // The empty name skips the declaration check, since it stands for the primary icon.
    if (!name.empty() && !isDeclaredIcon(name)) error = "The icon " + name + " is not declared by the app";
    // The file is written before the state in memory changes. If the write fails,
    // alternateIconName() keeps its old answer and no observer is told.
    if (error.empty() && !keepIconName(name)) error = "The icon choice could not be kept";
    std::function<void(const std::string&)> observer;
    if (error.empty()) {
        std::lock_guard lock(mutex_);
        alternateIconName_ = name;
        // Marks the choice as loaded, so a later alternateIconName() does not read the file over
        // it.
        iconLoaded_ = true;
        observer = iconObserver_;
    }
    EventRecorder::shared().record("alternateIcon", {{"name", name}, {"error", error}});
    if (observer) foundation::dispatchMain([observer, name] { observer(name); });
    // An empty error means success; the completion is posted after the observer's call.
    if (completion) foundation::dispatchMain([completion = std::move(completion), error] { completion(error); });
}

std::string Application::alternateIconName() const {
    std::lock_guard lock(mutex_);
    // The first call reads the kept file with the mutex held, so concurrent callers wait for the
    // same result. The flag is set even when there is no file, so the read is not repeated until
    // reset().
    if (!iconLoaded_) {
        iconLoaded_ = true;
        auto kept = foundation::readFile(keptIconFile());
        // A kept name the app no longer declares falls back to the primary icon.
        alternateIconName_ = kept && isDeclaredIcon(*kept) ? *kept : "";
    }
    return alternateIconName_;
}

void Application::setIconObserver(std::function<void(const std::string& name)> observer) {
    std::lock_guard lock(mutex_);
    iconObserver_ = std::move(observer);
}

void Application::reset() {
    std::lock_guard lock(mutex_);
    idleTimerDisabled_ = false;
    statusBarHidden_ = false;
    statusBarStyle_ = StatusBarStyle::Default;
    alternateIconName_.clear();
    // Makes the next alternateIconName() read the kept file again; the file itself and the
    // settings page opener stay as they are.
    iconLoaded_ = false;
    iconObserver_ = nullptr;
}

}  // namespace sys
