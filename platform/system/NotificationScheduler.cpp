/*
 * Keeps the pending and delivered notifications of one file and moves each from the first list to
 * the second once its fire date has passed. Changes to the pending list are made under mutex_,
 * saved, and followed by arm(), which sets a single timer for the soonest entry. That timer runs
 * deliverDue(), which takes what is due, saves, tells the delegate and arms again. launch() does a
 * first round of this at start-up, before a delegate can be set.
 */
#include "platform/system/NotificationScheduler.h"

#include <algorithm>
#include <random>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/system/EventRecorder.h"

namespace sys {

namespace fs = std::filesystem;

namespace {

// Guards the three globals below. shared() holds it while launching, which locks the scheduler's
// own mutex_, so the order is this mutex first: taking it with a mutex_ held could deadlock.
std::mutex gSharedMutex;
std::shared_ptr<NotificationScheduler> gShared;
fs::path gSharedFile;
NotificationScheduler::Prompter gPrompter;

fs::path defaultFile() {
    return foundation::Container::current().library() / "Notifications" / "Notifications.json";
}

std::string newIdentifier() {
    // One engine per thread needs no lock. The value is padded to 16 hex digits, so 255 gives
    // 00000000000000FF; with the terminator that takes 17 of the 32 bytes.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    char text[32];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(engine()));
    return text;
}

// Stable, so entries with equal fire dates keep their list order, a newly scheduled one coming
// last.
void sortByFireDate(std::vector<LocalNotification>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireDate < b.fireDate; });
}

foundation::Json listJson(const std::vector<LocalNotification>& list) {
    foundation::Json out = foundation::Json::array();
    for (const auto& n : list) out.push_back(n.toJson());
    return out;
}

std::vector<LocalNotification> listFrom(const foundation::Json& json) {
    std::vector<LocalNotification> out;
    if (!json.is_array()) return out;
    for (const auto& item : json) {
        if (auto n = LocalNotification::fromJson(item)) out.push_back(std::move(*n));
        else foundation::logLine("Notifications: skipped an unreadable stored notification");
    }
    return out;
}

}  // namespace

std::shared_ptr<NotificationScheduler> NotificationScheduler::shared() {
    std::lock_guard lock(gSharedMutex);
    fs::path file = defaultFile();
    // gSharedFile keeps its value after resetShared(), so the null test is what brings a new
    // launch then; the path test does it when the current container changes. Launching under the
    // lock keeps two first callers from each making a scheduler over the same file.
    if (!gShared || gSharedFile != file) {
        gShared = launch(file);
        gSharedFile = file;
    }
    return gShared;
}

void NotificationScheduler::resetShared() {
    // Declared before the lock and so destroyed after it: if this is the last reference, the
    // destructor runs with gSharedMutex already released.
    std::shared_ptr<NotificationScheduler> old;
    std::lock_guard lock(gSharedMutex);
    old = std::move(gShared);
}

std::shared_ptr<NotificationScheduler> NotificationScheduler::launch(const fs::path& file) {
    // std::make_shared cannot reach the private constructor. The shared_ptr must exist before
    // arm() runs, because weak_from_this() is empty without an owner.
    auto scheduler = std::shared_ptr<NotificationScheduler>(new NotificationScheduler(file));
    scheduler->load();
    {
        std::lock_guard lock(scheduler->mutex_);
        auto due = scheduler->takeDue(foundation::Date::now());
        if (!due.empty()) {
            // takeDue() returns entries in date order, so the back is the latest: with 9:00 and
            // 9:30 both missed, 9:30 is kept.
            scheduler->launchNotification_ = due.back();
            scheduler->save();
            EventRecorder::shared().record("launchedFromNotification", {{"identifier", due.back().identifier}});
        }
    }
    scheduler->arm();
    return scheduler;
}

NotificationScheduler::~NotificationScheduler() {
    if (timer_) timer_->invalidate();
}

void NotificationScheduler::load() {
    std::lock_guard lock(mutex_);
    auto text = foundation::readFile(file_);
    if (!text) return;
    auto json = foundation::parseJson(*text);
    if (!json || !json->is_object()) {
        // Keep what cannot be read; never write over it.
        fs::path aside = file_;
        aside += ".corrupt-" + std::to_string(long(foundation::Date::now().unixTime()));
        std::error_code ec;
        fs::rename(file_, aside, ec);
        foundation::logf("Notifications: %s cannot be read; kept as %s", file_.string().c_str(), aside.string().c_str());
        return;
    }
    pending_ = listFrom(json->value("pending", foundation::Json::array()));
    delivered_ = listFrom(json->value("delivered", foundation::Json::array()));
    sortByFireDate(pending_);
    // A missing or wrongly typed value leaves the default: badge 0, and authorization_ unset,
    // which means not asked yet.
    if (auto b = json->find("badge"); b != json->end() && b->is_number_integer()) badge_ = b->get<int>();
    if (auto a = json->find("authorization"); a != json->end() && a->is_boolean()) authorization_ = a->get<bool>();
}

bool NotificationScheduler::save() {
    foundation::Json json = {{"pending", listJson(pending_)}, {"delivered", listJson(delivered_)}, {"badge", badge_}};
    // Left out while unanswered, so that load() can tell "not asked" from a stored no.
    if (authorization_) json["authorization"] = *authorization_;
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    return foundation::writeFileAtomically(file_, foundation::prettyJson(json));
}

std::vector<LocalNotification> NotificationScheduler::takeDue(foundation::Date now) {
    std::vector<LocalNotification> due;
    // With 9:00, 9:30 and 11:00 pending at 9:30, the first two are taken, since a date equal to
    // now counts as due. The stable partition keeps both parts in date order, which arm() and
    // launch() depend on.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const LocalNotification& n) { return n.fireDate <= now; });
    due.assign(pending_.begin(), split);
    pending_.erase(pending_.begin(), split);
    for (const auto& n : due) {
        // The last badge carried wins: 3, none, 5 leaves 5, while 3, none leaves 3.
        if (n.badge) badge_ = *n.badge;
        delivered_.push_back(n);
    }
    return due;
}

void NotificationScheduler::arm() {
    std::lock_guard lock(mutex_);
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (pending_.empty()) return;
    // The front is the soonest because pending_ is kept sorted. An entry already 5 seconds late
    // would give -5, which becomes a wait of 0.
    double wait = std::max(0.0, pending_.front().fireDate.timeIntervalSince(foundation::Date::now()));
    // The scheduler owns the timer, so a strong reference in the callback would form a cycle.
    std::weak_ptr<NotificationScheduler> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().after(wait, [weak] {
        if (auto self = weak.lock()) self->deliverDue();
    });
}

void NotificationScheduler::deliverDue() {
    std::vector<LocalNotification> due;
    std::shared_ptr<NotificationSchedulerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        due = takeDue(foundation::Date::now());
        if (!due.empty() && !save()) foundation::logLine("Notifications: the delivered state could not be stored");
        delegate = delegate_.lock();
    }
    // Runs without the lock, so a slow delegate does not hold up other threads; the local
    // shared_ptr keeps the delegate alive through the loop.
    for (const auto& n : due) {
        EventRecorder::shared().record("notificationDelivered", {{"identifier", n.identifier}, {"body", n.body}});
        if (delegate) delegate->willPresentNotification(n);
    }
    // Sets the timer for the next entry. If nothing was due yet, this waits out the remaining
    // time.
    arm();
}

std::optional<LocalNotification> NotificationScheduler::launchNotification() const {
    std::lock_guard lock(mutex_);
    return launchNotification_;
}

std::string NotificationScheduler::schedule(LocalNotification notification) {
    if (notification.identifier.empty()) notification.identifier = newIdentifier();
    {
        std::lock_guard lock(mutex_);
        // The copy lets a failed save bring back a replaced entry as well as the old order. The
        // running timer is not touched in that case and still fits the list.
        auto old = pending_;
        std::erase_if(pending_, [&](const LocalNotification& n) { return n.identifier == notification.identifier; });
        pending_.push_back(notification);
        sortByFireDate(pending_);
        if (!save()) {
            pending_ = std::move(old);
            foundation::logLine("Notifications: the notification could not be stored");
            return "";
        }
    }
    EventRecorder::shared().record("notificationScheduled", {{"identifier", notification.identifier}});
    arm();
    return notification.identifier;
}

std::vector<LocalNotification> NotificationScheduler::pendingNotifications() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void NotificationScheduler::cancel(const std::string& identifier) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(pending_, [&](const LocalNotification& n) { return n.identifier == identifier; });
        save();
    }
    // The cancelled entry may be the one the timer waits for; with nothing left, arm() only drops
    // the timer.
    arm();
}

void NotificationScheduler::cancelAll() {
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
        save();
    }
    arm();
}

std::vector<LocalNotification> NotificationScheduler::deliveredNotifications() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

void NotificationScheduler::removeAllDeliveredNotifications() {
    std::lock_guard lock(mutex_);
    delivered_.clear();
    save();
}

bool NotificationScheduler::openDeliveredNotification(const std::string& identifier) {
    std::optional<LocalNotification> found;
    std::shared_ptr<NotificationSchedulerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        // No early exit: schedule() replaces only among pending entries, so an identifier can be
        // delivered more than once, and the last one delivered is opened.
        for (const auto& n : delivered_)
            if (n.identifier == identifier) found = n;
        delegate = delegate_.lock();
    }
    if (!found) return false;
    if (delegate) delegate->didReceiveNotification(*found);
    return true;
}

int NotificationScheduler::applicationIconBadgeNumber() const {
    std::lock_guard lock(mutex_);
    return badge_;
}

void NotificationScheduler::setApplicationIconBadgeNumber(int number) {
    {
        std::lock_guard lock(mutex_);
        badge_ = std::max(0, number);
        save();
    }
    EventRecorder::shared().record("iconBadge", {{"number", number}});
}

void NotificationScheduler::setDelegate(std::weak_ptr<NotificationSchedulerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void NotificationScheduler::setPrompter(Prompter prompter) {
    std::lock_guard lock(gSharedMutex);
    gPrompter = std::move(prompter);
}

std::optional<bool> NotificationScheduler::authorization() const {
    std::lock_guard lock(mutex_);
    return authorization_;
}

void NotificationScheduler::requestAuthorization(std::function<void(bool granted)> completion) {
    auto deliver = [completion](bool granted) {
        if (completion) foundation::dispatchBackground([completion, granted] { completion(granted); });
    };
    if (auto known = authorization()) return deliver(*known);
    Prompter prompter;
    {
        std::lock_guard lock(gSharedMutex);
        prompter = gPrompter;
    }
    if (!prompter) {
        foundation::logLine("Notifications: no window to ask for permission in; not allowed for now");
        // authorization_ stays unset, so a later request can still ask once a prompter is
        // installed.
        return deliver(false);
    }
    std::weak_ptr<NotificationScheduler> weak = weak_from_this();
    foundation::dispatchMain([prompter, deliver, weak] {
        prompter([deliver, weak](bool granted) {
            // If the scheduler is gone when the answer comes, nothing is stored, but the caller
            // still gets the answer.
            if (auto self = weak.lock()) {
                std::lock_guard lock(self->mutex_);
                self->authorization_ = granted;
                self->save();
            }
            deliver(granted);
        });
    });
}

void NotificationScheduler::registerForRemoteNotifications() {
    foundation::logLine("Remote notifications are not available on this system: registration is a stub and no device "
                        "token will come");
    EventRecorder::shared().record("remoteNotifications", {{"registered", false}});
}

}  // namespace sys
