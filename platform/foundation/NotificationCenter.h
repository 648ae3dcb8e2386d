#pragma once
// Named notifications delivered to registered observers.
//
// post() calls the matching observers synchronously on the posting thread,
// in the order they were added; postOnMain() does the same on a later turn
// of the main run loop. An observer lives as long as the token that
// addObserver() returns: destroying the token, or calling remove() on it,
// unregisters it. Observers may add or remove observers (themselves
// included) while being called: one removed during a post is not called
// after its removal, one added during a post first hears the next post.
//
// userInfo is a small map from keys to std::any; readers ask for the type
// they expect with Notification::value<T>(key) (nullptr when the key is
// absent or holds another type). Geometry travels as foundation::Rect,
// numbers as double or int64_t, text as std::string.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

using UserInfo = std::map<std::string, std::any, std::less<>>;

struct Notification {
    std::string name;
    UserInfo userInfo;
    // Who posted it, for observers that only listen to one sender; compared
    // by address, never dereferenced here.
    const void* sender = nullptr;

    template <typename T>
    const T* value(std::string_view key) const {
        auto it = userInfo.find(key);
        return it == userInfo.end() ? nullptr : std::any_cast<T>(&it->second);
    }
};

using NotificationHandler = std::function<void(const Notification&)>;

class NotificationCenter;

// Keeps one observer registered; move-only.
class [[nodiscard]] ObserverToken {
public:
    ObserverToken() = default;
    ~ObserverToken() { remove(); }
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    // Unregisters the observer (nothing when already removed).
    void remove();
    bool isActive() const;

private:
    friend class NotificationCenter;
    struct Registry;
    struct Entry;
    ObserverToken(std::weak_ptr<Registry> registry, std::shared_ptr<Entry> entry)
        : registry_(std::move(registry)), entry_(std::move(entry)) {}
    std::weak_ptr<Registry> registry_;
    std::shared_ptr<Entry> entry_;
};

class NotificationCenter {
public:
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The app's centre.
    static NotificationCenter& defaultCenter();

    // Observes `name` (every name when empty), from every sender or only
    // from `sender` when given.
    ObserverToken addObserver(std::string_view name, NotificationHandler handler, const void* sender = nullptr);

    void post(std::string_view name, UserInfo userInfo = {}, const void* sender = nullptr);
    // Posts on the main run loop's next turn (safe from any thread). A
    // sender given here must outlive that turn if observers use it.
    void postOnMain(std::string_view name, UserInfo userInfo = {}, const void* sender = nullptr);

    size_t observerCount() const;

private:
    std::shared_ptr<ObserverToken::Registry> registry_;
};

}  // namespace foundation
