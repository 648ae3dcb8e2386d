/*
 * Keeps a list of observers and calls the matching ones when a notification is posted. The centre
 * and its posts in progress own the shared registry, while tokens hold it weakly, so a token may
 * outlive its centre. Each entry is shared by the registry, its token and any post about to call
 * it; its active flag tells such a post that the observer has gone.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/foundation/RunLoop.h"

namespace foundation {

struct ObserverToken::Entry {
    std::string name;  // empty: every name
    const void* sender;
    NotificationHandler handler;
    // Atomic because post() reads it without holding the registry's mutex.
    std::atomic<bool> active{true};

    bool matches(const Notification& n) const {
        return (name.empty() || name == n.name) && (!sender || sender == n.sender);
    }
};

struct ObserverToken::Registry {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;

    void remove(const std::shared_ptr<Entry>& entry) {
        // Cleared before waiting for the mutex, so a post that has already copied this entry skips
        // it. The caller's own reference keeps the handler from being destroyed under the lock.
        entry->active = false;
        std::lock_guard lock(mutex);
        entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
    }

    void post(const Notification& n) {
        // Matches are copied under the lock and called after it is released, so handlers can add,
        // remove or post without deadlocking.
        std::vector<std::shared_ptr<Entry>> matching;
        {
            std::lock_guard lock(mutex);
            for (const auto& e : entries)
                if (e->matches(n)) matching.push_back(e);
        }
        // Entries stay alive through `matching` while their handlers run, so
        // a handler may remove itself; removed ones are skipped.
        for (const auto& e : matching)
            if (e->active) e->handler(n);
    }
};

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), entry_(std::move(other.entry_)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // Unregisters the observer held so far; overwriting the pointers alone would leave it in
        // the registry with no token to remove it.
        remove();
        registry_ = std::move(other.registry_);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void ObserverToken::remove() {
    // Emptying entry_ first makes a repeated call, or the destructor after remove(), do nothing.
    auto entry = std::move(entry_);
    entry_.reset();
    if (!entry) return;
    if (auto registry = registry_.lock()) registry->remove(entry);
    else entry->active = false;
    registry_.reset();
}

bool ObserverToken::isActive() const { return entry_ && entry_->active && !registry_.expired(); }

NotificationCenter::NotificationCenter() : registry_(std::make_shared<ObserverToken::Registry>()) {}

NotificationCenter::~NotificationCenter() {
    std::lock_guard lock(registry_->mutex);
    // A post still running holds the registry beyond this destructor, and the cleared flags stop
    // it from calling further observers.
    for (auto& e : registry_->entries) e->active = false;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter();  // lives for the whole process
    return *center;
}

ObserverToken NotificationCenter::addObserver(std::string_view name, NotificationHandler handler,
                                              const void* sender) {
    auto entry = std::make_shared<ObserverToken::Entry>();
    entry->name = std::string(name);
    entry->sender = sender;
    entry->handler = std::move(handler);
    {
        std::lock_guard lock(registry_->mutex);
        registry_->entries.push_back(entry);
    }
    return ObserverToken(registry_, std::move(entry));
}

void NotificationCenter::post(std::string_view name, UserInfo userInfo, const void* sender) {
    auto registry = registry_;  // a handler may destroy this centre
    registry->post(Notification{std::string(name), std::move(userInfo), sender});
}

void NotificationCenter::postOnMain(std::string_view name, UserInfo userInfo, const void* sender) {
    // Held weakly so that a queued post does not keep the registry alive: if the centre is gone by
    // then, the notification is dropped.
    std::weak_ptr<ObserverToken::Registry> weak = registry_;
    auto notification = std::make_shared<Notification>(Notification{std::string(name), std::move(userInfo), sender});
    RunLoop::main().async([weak, notification] {
        if (auto registry = weak.lock()) registry->post(*notification);
    });
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(registry_->mutex);
    return registry_->entries.size();
}

}  // namespace foundation
